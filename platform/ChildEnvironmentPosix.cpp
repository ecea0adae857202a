#include "platform/ChildEnvironmentPosix.h"

#include "platform/CompilerVariables.h"
#include "platform/PathFront.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace Platform {
namespace {

// The longest "NAME=value" string that execve passes on, with its NUL
// (MAX_ARG_STRLEN: 32 pages).
constexpr std::size_t kLongestVariable = 32 * 4096;

std::string WithoutTrailingSlashes(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The folder's absolute path, or empty when it is no folder.
std::string ExistingFolder(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    if (folder.front() == '/')
        return WithoutTrailingSlashes(folder);
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) == nullptr)
        return {};
    return WithoutTrailingSlashes(std::string(current) + "/" + folder);
}

} // namespace

ChildEnvironment EnvironmentWithToolFolder(const std::string& toolFolder)
{
    ChildEnvironment environment;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        if (!IsCompilerVariable(text.substr(0, text.find('=')), false))
            environment.variables.emplace_back(text);
    }
    const char* ownPath = std::getenv("PATH");
    environment.path = ownPath ? ownPath : "";
    // Without PATH the shell searches its own default list: it stays so.
    if (ownPath == nullptr || toolFolder.empty())
        return environment;

    const std::string folder = ExistingFolder(toolFolder);
    // A folder whose name holds ":" cannot be a PATH entry.
    if (folder.empty() || folder.find(':') != std::string::npos)
        return environment;
    const std::string newPath = PathWithFolderFirst(environment.path, folder, ':', [](const std::string& a, const std::string& b) {
        return WithoutTrailingSlashes(a) == WithoutTrailingSlashes(b);
    });
    if (newPath == environment.path || std::string("PATH=").size() + newPath.size() + 1 > kLongestVariable)
        return environment;

    environment.path = newPath;
    for (std::string& variable : environment.variables) {
        if (variable.rfind("PATH=", 0) == 0)
            variable = "PATH=" + newPath;
    }
    return environment;
}

} // namespace Platform
