#pragma once
// The environment of the processes Zevra starts on Linux (Linux sources
// only).

#include <string>
#include <vector>

namespace Platform {

struct ChildEnvironment {
    std::vector<std::string> variables; // "NAME=value", for posix_spawn
    std::string path;                   // PATH as the started process sees it
};

// This process's environment with PATH beginning with toolFolder, without
// gcc's search variables (CompilerVariables.h). PATH stays
// as it is for no folder, a folder that does not exist, and a PATH that
// would grow beyond the longest variable the system passes on.
ChildEnvironment EnvironmentWithToolFolder(const std::string& toolFolder);

} // namespace Platform
