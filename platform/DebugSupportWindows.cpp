#include "platform/DebugSupport.h"

#include <windows.h>


namespace Platform {

std::string FindDebugger(const std::string& toolBinDir)
{
    // The debug run's console script and the debugger's report are built
    // for gdb on Linux; the Windows toolchain has no gdb.exe yet, so no row
    // offers the search here and the crash rows explain the code alone.
    (void)toolBinDir;
    return {};
}

void StopProcesses(const std::vector<long long>& ids)
{
    for (const long long id : ids) {
        if (id <= 0)
            continue;
        const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id));
        if (process == nullptr)
            continue;
        ::TerminateProcess(process, 1);
        ::CloseHandle(process);
    }
}

} // namespace Platform
