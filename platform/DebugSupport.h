#pragma once
// What a run under the debugger needs from the system: the debugger itself,
// a private temporary folder for the debug copy, and a stop of the
// processes that run leaves behind.

#include <string>
#include <vector>

namespace Platform {

// The debugger: gdb in the toolchain's folder (toolBinDir, with its
// delimiter, may be empty), else on PATH (Linux). On Windows only a gdb.exe
// in the toolchain's folder counts. Empty when there is none.
std::string FindDebugger(const std::string& toolBinDir);

// A new folder under the system's temporary folder that only this user can
// enter, its name beginning with prefix; throws Routines::ZevraError when
// none can be made.
std::string CreatePrivateTempFolder(const std::string& prefix);

// Removes the folder and everything in it; quietly does nothing on failure.
void RemoveFolderTree(const std::string& folder);

// Ends the processes with these ids at once (ids of 0 or below are left
// alone); the ones already gone are skipped.
void StopProcesses(const std::vector<long long>& ids);

} // namespace Platform
