#include "platform/DebugSupport.h"

#include "base/Errors.h"
#include "platform/WideTextWindows.h"

#include <windows.h>


namespace Platform {

std::string FindDebugger(const std::string& toolBinDir)
{
    if (toolBinDir.empty())
        return {};
    const std::string path = toolBinDir + "gdb.exe";
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return path;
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
