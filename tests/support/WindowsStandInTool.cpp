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
//   path=<its PATH>
//   variable=<NAME=value> (one line for each of gcc's search variables set)
//   runtime=<what the test runtime DLL says> (only the build that imports it)
//   end
// With "-o NAME" it copies itself to NAME, so that the produced program
// exists and can be started in turn; when ZEVRA_STANDIN_PRODUCT names a
// file, that file is copied instead (a program that imports a DLL). With
// ZEVRA_STANDIN_WAIT_EVENT it waits until the named event is set (at most a
// minute) before it ends. The exit code is 0.
//
// Told to fail (the variable ZEVRA_STANDIN_FAIL holds a message), it prints
// the message to standard error, writes no program and exits with 1. Told to
// stay (ZEVRA_STANDIN_STAY names a file), it keeps running until that file
// exists, as a pupil's program whose window is still open.

#include <windows.h>

#include <shellapi.h>

#include <string>

#ifdef ZEVRA_STANDIN_WITH_RUNTIME
extern "C" __declspec(dllimport) const char* ZevraTestRuntimeName();
#endif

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

std::wstring Variable(const wchar_t* name)
{
    std::wstring value(32768, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

std::wstring LogPath(const std::wstring& ownPath)
{
    const std::wstring value = Variable(L"ZEVRA_STANDIN_LOG");
    return value.empty() ? ownPath + L".log" : value;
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
    record += "path=" + Utf8(Variable(L"PATH")) + "\n";
    for (const wchar_t* name : {L"GCC_EXEC_PREFIX", L"COMPILER_PATH", L"LIBRARY_PATH", L"CPATH", L"C_INCLUDE_PATH",
                                L"CPLUS_INCLUDE_PATH"}) {
        const std::wstring value = Variable(name);
        if (!value.empty())
            record += "variable=" + Utf8(name) + "=" + Utf8(value) + "\n";
    }
#ifdef ZEVRA_STANDIN_WITH_RUNTIME
    record += std::string("runtime=") + ZevraTestRuntimeName() + "\n";
#endif
    record += "end\n";
    Append(LogPath(ownPath), record);

    const std::wstring failure = Variable(L"ZEVRA_STANDIN_FAIL");
    if (!failure.empty()) {
        const std::string message = Utf8(failure) + "\n";
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()), &written,
                    nullptr);
        ::LocalFree(arguments);
        return 1;
    }
    const std::wstring stay = Variable(L"ZEVRA_STANDIN_STAY");
    if (!stay.empty()) {
        while (::GetFileAttributesW(stay.c_str()) == INVALID_FILE_ATTRIBUTES)
            ::Sleep(20);
    }

    const std::wstring product = Variable(L"ZEVRA_STANDIN_PRODUCT");
    for (int i = 1; i + 1 < count; ++i) {
        if (std::wstring(arguments[i]) == L"-o")
            ::CopyFileW(product.empty() ? ownPath.c_str() : product.c_str(), arguments[i + 1], FALSE);
    }
    const std::wstring waitEvent = Variable(L"ZEVRA_STANDIN_WAIT_EVENT");
    if (!waitEvent.empty()) {
        if (HANDLE event = ::OpenEventW(SYNCHRONIZE, FALSE, waitEvent.c_str())) {
            ::WaitForSingleObject(event, 60000); // a test that never sets it fails, but ends
            ::CloseHandle(event);
        }
    }
    ::LocalFree(arguments);
    return 0;
}
