#pragma once
// What a run under the debugger needs from the system besides the file
// work of TestFiles.h (its private temporary folder): the debugger itself,
// and a stop of the processes that run leaves behind.

#include <string>
#include <vector>

namespace Platform {

// The debugger: gdb in the toolchain's folder (toolBinDir, with its
// delimiter, may be empty), else on PATH. Linux only: on Windows it is
// always empty for now. Empty when there is none.
std::string FindDebugger(const std::string& toolBinDir);

// Ends the processes with these ids at once (ids of 0 or below are left
// alone); the ones already gone are skipped.
void StopProcesses(const std::vector<long long>& ids);

} // namespace Platform
