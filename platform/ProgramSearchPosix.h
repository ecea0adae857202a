#pragma once
// How the Linux build finds the program of a sh command line: the program's
// own folder first, then PATH. Shared by the console process and the
// captured run (Posix sources only).

#include "platform/StartFailure.h"

#include <string>

namespace Platform {

bool IsExecutableFile(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);

// The full path of a bare name found on the PATH list given (this process's
// PATH when none is given), or empty.
std::string SearchPath(const std::string& name, const char* pathList = nullptr);

// The reason of a failed start from posix_spawn's errno.
StartFailureReason ReasonOf(int error);

// Checks that the line's program exists, as starting it directly would, and
// names a bare program of programFolder by its full path, so that the folder
// is searched before PATH (pathList: the started process's PATH, when it
// differs from this process's). Throws the start failure otherwise.
std::string ResolvedLine(const std::string& commandLine, const std::string& programFolder,
                         const char* pathList = nullptr);

} // namespace Platform
