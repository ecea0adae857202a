#include "platform/DebugSupport.h"

#include "base/Errors.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

#include <filesystem>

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

std::string CreatePrivateTempFolder(const std::string& prefix)
{
    // The user's own temporary folder, which other users cannot enter.
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        throw Routines::ZevraError("Не удалось найти временную папку.");
    const std::wstring base(buffer, length);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            base + Wide(prefix) + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64() + attempt);
        if (::CreateDirectoryW(name.c_str(), nullptr))
            return Utf8(name);
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw Routines::ZevraError("Не удалось создать временную папку в «" + Utf8(base) + "».");
}

void RemoveFolderTree(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Wide(folder)), ignored);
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
