// The captured run on Windows: CreateProcessW without a window, both outputs
// on one pipe, in a job object so that the time limit stops the compiler's
// children too.
#include "platform/CapturedRun.h"

#include "base/Errors.h"
#include "platform/ChildEnvironmentWindows.h"
#include "platform/CompilerVariables.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace Platform {
namespace {

// The pause between two looks at the pipe, and so roughly the interval of whileWaiting.
constexpr DWORD kPollMs = 50;
constexpr DWORD kDrainMs = 2000; // after the end, for children that still hold the pipe

// Closes a kernel handle at the end of its scope, also when an exception leaves RunCaptured. Both
// null and INVALID_HANDLE_VALUE count as no handle, since CreateJobObjectW fails with the first
// and CreateFileW with the second.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // Lets a system call store a handle directly. Use it only on an empty object: a handle already
    // held would be overwritten without being closed.
    HANDLE* out() { return &handle_; }
    void Close()
    {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

std::wstring Variable(const wchar_t* name)
{
    std::wstring value(32768, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    // On success the returned length excludes the terminator and is below the buffer size. A
    // missing variable gives 0 and a short buffer gives the size needed, so both end as an empty
    // string.
    value.resize(length < value.size() ? length : 0);
    return value;
}

// The editor's environment block with LC_ALL=C and the PATH prefix, without
// gcc's search variables, TMP and TEMP in a form the compiler can read.
std::vector<wchar_t> Environment(const std::string& pathPrefix)
{
    std::vector<wchar_t> block;
    wchar_t* strings = ::GetEnvironmentStringsW();
    std::wstring path = Variable(L"PATH");
    // The block is a row of zero-terminated strings ended by an empty one, hence the step of
    // length plus one.
    for (const wchar_t* entry = strings; entry && *entry; entry += wcslen(entry) + 1) {
        const std::wstring text = entry;
        // The search starts at 1 because Windows keeps entries such as "=C:=C:\work", whose name
        // itself begins with an equals sign.
        std::wstring upper = text.substr(0, text.find(L'=', 1));
        // Variable names ignore case on Windows, so "Path" must be recognised as PATH.
        std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
        if (upper == L"LC_ALL" || upper == L"LANGUAGE" || upper == L"PATH" ||
            IsCompilerVariable(std::wstring_view(upper), true))
            continue;
        const std::wstring passed = WithReachableTemporaryFolder(text);
        block.insert(block.end(), passed.begin(), passed.end());
        block.push_back(L'\0');
    }
    if (strings)
        ::FreeEnvironmentStringsW(strings);
    // Prefix "C:\a" and PATH "C:\b" give "C:\a;C:\b"; with no old PATH there is no separator.
    if (!pathPrefix.empty())
        path = Wide(pathPrefix) + (path.empty() ? L"" : L";" + path);
    for (const std::wstring& extra : {std::wstring(L"LC_ALL=C"), L"PATH=" + path}) {
        block.insert(block.end(), extra.begin(), extra.end());
        block.push_back(L'\0');
    }
    // Each string already has its own zero; this additional one ends the whole block.
    block.push_back(L'\0');
    return block;
}

// Appends what the pipe holds now, without blocking; false once it is closed.
bool ReadAvailable(HANDLE pipe, CapturedRunResult& result, std::size_t maxBytes)
{
    char buffer[1 << 16];
    for (;;) {
        DWORD available = 0;
        // ReadFile alone would wait for data and hold up the time limit and whileWaiting. Peeking
        // first, and then asking for no more than is available, keeps the call from blocking.
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return false; // broken: every writer has gone
        if (available == 0)
            return true;
        DWORD got = 0;
        if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr))
            return false;
        // Bytes beyond maxBytes are still read and counted, so the program does not stall on a
        // full pipe.
        result.totalBytes += got;
        if (result.output.size() < maxBytes)
            result.output.append(buffer, std::min<std::size_t>(got, maxBytes - result.output.size()));
    }
}

} // namespace

CapturedRunResult RunCaptured(const std::string& commandLine, const CapturedRunOptions& options)
{
    if (commandLine.find_first_not_of(" \t") == std::string::npos)
        throw Routines::ZevraError("Не удалось запустить программу: командная строка пуста.");

    // The child can use only inheritable handles. CreatePipe applies this to both ends, so the
    // read end has the flag removed again right after.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!::CreatePipe(readEnd.out(), writeEnd.out(), &inheritable, 0))
        throw Routines::ZevraError("Не удалось запустить \"" + commandLine + "\": не удалось создать канал.");
    ::SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                               0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();

    std::wstring line = Wide(commandLine);
    // CreateProcessW may write into its command line, so it gets a modifiable copy with a
    // terminator.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    std::vector<wchar_t> environment = Environment(options.pathPrefix);

    // The job is optional: if it cannot be created the run goes on, and each later use tests for
    // null. With the limit set here, closing the last job handle also ends the processes in it,
    // even when whileWaiting throws.
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    if (job.get() != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    PROCESS_INFORMATION info{};
    // The program starts suspended so that it joins the job before running any code; what it
    // starts afterwards then belongs to the job too. Handle inheritance must be on for the pipe
    // and NUL to reach it.
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE,
                          CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                          &startup, &info)) {
        // Read at once, before the calls that build the message can change the last error.
        const DWORD error = ::GetLastError();
        const char* reason = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "программа не найдена"
                             : error == ERROR_ACCESS_DENIED                                  ? "нет прав на запуск"
                                                                                              : "системная ошибка";
        throw Routines::ZevraError("Не удалось запустить \"" + commandLine + "\": " + reason + ".");
    }
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    if (job.get() != nullptr)
        ::AssignProcessToJobObject(job.get(), process.get());
    ::ResumeThread(thread.get());
    writeEnd.Close(); // the child's copies are the only writers now
    input.Close();

    CapturedRunResult result;
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(options.timeLimitMs);
    bool ended = false;
    ULONGLONG drainUntil = 0;
    for (;;) {
        // Reading comes before the test for the end, so output written just before the program
        // exited is still collected on the following turn.
        const bool open = ReadAvailable(readEnd.get(), result, options.maxBytes);
        if (ended && (!open || ::GetTickCount64() >= drainUntil))
            break;
        if (::GetTickCount64() >= deadline) {
            result.timedOut = true;
            break;
        }
        // This wait is also the loop's pause and returns early when the program ends. An ended
        // process stays signalled, so from then on Sleep provides the pause.
        if (!ended && ::WaitForSingleObject(process.get(), kPollMs) == WAIT_OBJECT_0) {
            ended = true;
            drainUntil = ::GetTickCount64() + kDrainMs;
        } else if (ended) {
            ::Sleep(kPollMs);
        }
        if (options.whileWaiting)
            options.whileWaiting();
    }
    // Reached after a normal end as well as a timeout, so nothing started by the program outlives
    // the run while it is in the job.
    if (job.get() != nullptr)
        ::TerminateJobObject(job.get(), 1);
    // Stops the program itself when there is no job to do it.
    if (!ended)
        ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 5000);
    DWORD code = 0;
    // After a timeout the code would be the 1 passed to the terminating calls, so it is not
    // reported. STILL_ACTIVE is what a process that has not ended yet returns.
    if (!result.timedOut && ::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE)
        result.exitCode = static_cast<int>(code);
    return result;
}

} // namespace Platform
