#include "platform/DebugSupport.h"

#include "base/Errors.h"
#include "platform/ProgramSearchPosix.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/types.h>

#include <unistd.h>

namespace Platform {

std::string FindDebugger(const std::string& toolBinDir)
{
    if (!toolBinDir.empty() && IsExecutableFile(toolBinDir + "gdb"))
        return toolBinDir + "gdb";
    return SearchPath("gdb");
}

std::string CreatePrivateTempFolder(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = JoinPath(tmp && *tmp ? tmp : "/tmp", prefix + "XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) // mode 0700
        throw Routines::ZevraError("Не удалось создать временную папку в «" + std::string(tmp && *tmp ? tmp : "/tmp") +
                                   "»: " + std::strerror(errno) + ".");
    return pattern;
}

void RemoveFolderTree(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void StopProcesses(const std::vector<long long>& ids)
{
    for (const long long id : ids) {
        if (id > 0)
            ::kill(static_cast<pid_t>(id), SIGKILL);
    }
}

} // namespace Platform
