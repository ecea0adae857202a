// The console process on Windows: CreateProcessW with a new console. The
// command line goes to the system unchanged (as UTF-16), so a bare program
// name is found by the system's own search. A batch file is run by the
// system's cmd.exe.
#include "platform/ConsoleProcess.h"

#include "platform/ChildEnvironmentWindows.h"
#include "platform/StartFailure.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Only sorts the error into a reason; Start passes the raw code along as well, so SystemError
// loses no detail.
StartFailureReason ReasonOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return StartFailureReason::NotFound;
    case ERROR_ACCESS_DENIED: return StartFailureReason::NoPermission;
    case ERROR_BAD_EXE_FORMAT: return StartFailureReason::NotAProgram;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return StartFailureReason::NoMemory;
    default: return StartFailureReason::SystemError;
    }
}

// The program part of a command line: up to the first blank, or the quoted text.
std::wstring ProgramPart(const std::wstring& line)
{
    std::size_t start = line.find_first_not_of(L" \t");
    if (start == std::wstring::npos)
        return {};
    if (line[start] == L'"') {
        const std::size_t close = line.find(L'"', start + 1);
        // An unclosed quote takes the rest of the line. For "C:\my dir\run.bat" 5 the quotes stand
        // at 0 and 18, so 17 characters are taken.
        return line.substr(start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
    }
    const std::size_t stop = line.find_first_of(L" \t", start);
    return line.substr(start, stop == std::wstring::npos ? std::wstring::npos : stop - start);
}

bool IsBatchFile(const std::wstring& program)
{
    if (program.size() < 4)
        return false;
    std::wstring extension = program.substr(program.size() - 4);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    return extension == L".bat" || extension == L".cmd";
}

std::wstring SystemCmd()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // On success the length excludes the final null; a buffer that is too small gives the needed
    // size instead, so a value of MAX_PATH or more means folder holds no usable path.
    if (length == 0 || length >= MAX_PATH)
        return L"cmd.exe";
    return std::wstring(folder, length) + L"\\cmd.exe";
}

class WindowsConsoleProcess final : public ConsoleProcess {
public:
    explicit WindowsConsoleProcess(const ConsoleOptions&) {}
    // Closes the handle only; a process still running goes on without this object.
    ~WindowsConsoleProcess() override { CloseLatest(); }

    void SetCommandLine(const std::string& commandLine) override { commandLine_ = commandLine; }
    std::string CommandLine() const override { return commandLine_; }
    void SetToolFolder(const std::string& folder) override { toolFolder_ = folder; }

    void Start() override
    {
        const std::wstring line = Wide(commandLine_);
        const std::wstring program = ProgramPart(line);
        // Also reached for a line of blanks or one starting with an empty pair of quotes. The
        // previous process and its results are still untouched here.
        if (program.empty())
            throw EmptyCommandLineFailure();

        std::wstring application;
        std::wstring text = line;
        if (IsBatchFile(program)) {
            // cmd.exe /c with the whole line in one more pair of quotes,
            // which cmd takes off again.
            application = SystemCmd();
            // For example, run.bat "a b" becomes cmd.exe /c "run.bat "a b"".
            text = L"cmd.exe /c \"" + line + L"\"";
        }
        // CreateProcessW may write into the command line it is given, so it gets a modifiable,
        // null-terminated copy.
        std::vector<wchar_t> buffer(text.begin(), text.end());
        buffer.push_back(L'\0');

        std::wstring environment = EnvironmentWithToolFolder(toolFolder_);
        // An empty block means the child inherits this process's environment; otherwise the flag
        // tells the system that the block is UTF-16.
        const DWORD flags = CREATE_NEW_CONSOLE | (environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT);

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), buffer.data(), nullptr, nullptr,
                              FALSE, flags, environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                              &info)) {
            // Read before any other call, since building the failure could overwrite the thread's
            // last error.
            const DWORD error = ::GetLastError();
            throw StartFailure(Utf8(program), ReasonOf(error), error);
        }
        ::CloseHandle(info.hThread);
        // The earlier process is let go only now that the new one runs, so a failed start keeps
        // its handle, status and time.
        CloseLatest();
        latest_ = info.hProcess;
        status_.reset();
        seconds_.reset();
    }

    void WaitForEnd() override { Watch(INFINITE); }

    // A zero timeout makes Watch a poll that returns at once.
    bool HasEnded() override { return Watch(0); }

    std::optional<int> ExitStatus() const override { return status_; }
    std::optional<double> RunSeconds() const override { return seconds_; }

private:
    // True once the latest process has ended; its code and run time are kept.
    bool Watch(DWORD milliseconds)
    {
        // With nothing started there is nothing to wait for, which counts as ended.
        if (latest_ == nullptr)
            return true;
        const DWORD result = ::WaitForSingleObject(latest_, milliseconds);
        if (result == WAIT_TIMEOUT)
            return false;
        // A failed wait also counts as ended, so a polling caller does not loop forever; no status
        // or time is recorded.
        if (result != WAIT_OBJECT_0)
            return true;
        DWORD code = 0;
        // Codes above INT_MAX turn negative: 0xC0000005 is kept as -1073741819.
        if (::GetExitCodeProcess(latest_, &code))
            status_ = static_cast<int>(code);
        FILETIME created{}, exited{}, kernel{}, user{};
        if (::GetProcessTimes(latest_, &created, &exited, &kernel, &user)) {
            const auto ticks = [](const FILETIME& time) {
                return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
            };
            // The difference is unsigned and would wrap if the clock had been set back during the
            // run; then no time is given. 25,000,000 ticks make 2.5 seconds.
            if (ticks(exited) >= ticks(created))
                seconds_ = static_cast<double>(ticks(exited) - ticks(created)) / 1e7; // 100 ns ticks
        }
        return true;
    }

    void CloseLatest()
    {
        if (latest_ != nullptr)
            ::CloseHandle(latest_);
        latest_ = nullptr;
    }

    std::string commandLine_;
    std::string toolFolder_;
    // Owned; while it stays open, the exit code and times can be read even after the process has
    // ended.
    HANDLE latest_ = nullptr;
    std::optional<int> status_;
    std::optional<double> seconds_;
};

} // namespace

std::unique_ptr<ConsoleProcess> CreateSystemConsoleProcess(const ConsoleOptions& options)
{
    return std::make_unique<WindowsConsoleProcess>(options);
}

} // namespace Platform
