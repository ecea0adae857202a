/*
 * Looks for gdb at the given prefix before falling back to SearchPath, and ends processes with
 * SIGKILL.
 */
#include "platform/DebugSupport.h"

#include "base/Errors.h"
#include "platform/ProgramSearchPosix.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include <unistd.h>

namespace Platform {

std::string FindDebugger(const std::string& toolBinDir)
{
    if (!toolBinDir.empty() && IsExecutableFile(toolBinDir + "gdb"))
        return toolBinDir + "gdb";
    return SearchPath("gdb");
}

void StopProcesses(const std::vector<long long>& ids)
{
    for (const long long id : ids) {
        // kill reads 0 and negative ids as process groups, -1 as every permitted process.
        if (id > 0)
            ::kill(static_cast<pid_t>(id), SIGKILL);
    }
}

} // namespace Platform
