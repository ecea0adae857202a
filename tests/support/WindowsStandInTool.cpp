// A stand-in for the MinGW tools and for the produced program in the
// Windows tests: copied under the names g++.exe, gcc.exe, strip.exe, upx.exe,
// it records how it was started and does what the build needs of it.
//
// Each start appends one record to the log file named by the variable
// ZEVRA_STANDIN_LOG (or <own path>.log), UTF-8:
//   program=<own file name>
//   folder=<current folder>
//   line=<the whole command line>
//   arg=<one line per argument, as the C runtime splits them>
//   end
// With "-o NAME" it copies itself to NAME, so that the produced program
// exists and can be started in turn. The exit code is 0.

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                          nullptr);
    return text;
}

std::wstring OwnPath()
{
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

std::wstring CurrentFolder()
{
    std::wstring folder(32768, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    folder.resize(length);
    return folder;
}

std::wstring LogPath(const std::wstring& ownPath)
{
    std::wstring value(32768, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"ZEVRA_STANDIN_LOG", value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 || length >= value.size())
        return ownPath + L".log";
    value.resize(length);
    return value;
}

void Append(const std::wstring& logPath, const std::string& record)
{
    // Several stand-ins may start one after the other; each appends whole.
    HANDLE file = ::CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

int main()
{
    const std::wstring ownPath = OwnPath();
    const std::wstring line = ::GetCommandLineW();
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(line.c_str(), &count);

    std::string record = "program=" + Utf8(ownPath.substr(ownPath.find_last_of(L"\\/") + 1)) + "\n";
    record += "folder=" + Utf8(CurrentFolder()) + "\n";
    record += "line=" + Utf8(line) + "\n";
    for (int i = 1; i < count; ++i)
        record += "arg=" + Utf8(arguments[i]) + "\n";
    record += "end\n";
    Append(LogPath(ownPath), record);

    for (int i = 1; i + 1 < count; ++i) {
        if (std::wstring(arguments[i]) == L"-o")
            ::CopyFileW(ownPath.c_str(), arguments[i + 1], FALSE);
    }
    ::LocalFree(arguments);
    return 0;
}
