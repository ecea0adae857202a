// A test run on Windows: CreateProcessW with a console of its own that has
// no window (a program that waits for a key waits, as before a pupil who
// presses nothing), standard input from the test's file, the two outputs on
// two pipes, and a job object that takes the program and everything it
// starts, so that the end of the run stops them all.
#include "platform/TestProcess.h"

#include "base/Errors.h"
#include "platform/ChildEnvironmentWindows.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace Platform {
namespace {

// Anonymous pipes cannot be waited on together with the process, so the run is polled: this is the
// wait on the process in each round and the sleep between the last reads.
constexpr DWORD kPollMs = 5;
constexpr DWORD kPipeBytes = 1 << 20;

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    HANDLE* out() { return &handle_; }
    // Both empty forms are needed: CreateFileW reports failure with INVALID_HANDLE_VALUE,
    // CreateJobObjectW with null.
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void Close()
    {
        if (valid())
            ::CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// Appends what the pipe holds now, without blocking; false once every
// writer has gone.
bool Drain(HANDLE pipe, std::string& into, std::size_t limit, bool& overLimit)
{
    char buffer[1 << 16];
    for (;;) {
        // ReadFile on an empty pipe would block, so the pipe is asked first and just the bytes it
        // holds are read. PeekNamedPipe fails once the writers are gone and the pipe is empty, so
        // what was written before that is still read.
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return false;
        if (available == 0)
            return true;
        DWORD got = 0;
        if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr))
            return false;
        // The surplus is dropped but still read, so the program does not stick on a full pipe:
        // limit 10, 7 held, 5 read adds 3 and sets overLimit.
        const std::size_t room = limit > into.size() ? limit - into.size() : 0;
        into.append(buffer, std::min<std::size_t>(room, got));
        if (got > room)
            overLimit = true;
    }
}

std::string OpenFailure(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "файл не найден";
    case ERROR_ACCESS_DENIED: return "нет доступа";
    case ERROR_SHARING_VIOLATION: return "файл занят другой программой";
    default: return "системная ошибка " + std::to_string(error);
    }
}

} // namespace

TestProcessResult RunTestProcess(const TestProcessOptions& options)
{
    // CreateProcessW is told below to hand over the inheritable handles, so the standard ones are
    // made inheritable and the two read ends are taken out again.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle input(::CreateFileW(Wide(options.inputFile).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!input.valid())
        throw Routines::IoError("Не удалось открыть файл \"" + options.inputFile + "\": " + OpenFailure(::GetLastError()) +
                                ".");
    Handle outputRead, outputWrite, errorsRead, errorsWrite;
    if (!::CreatePipe(outputRead.out(), outputWrite.out(), &inheritable, kPipeBytes) ||
        !::CreatePipe(errorsRead.out(), errorsWrite.out(), &inheritable, kPipeBytes))
        throw Routines::ZevraError("Не удалось запустить \"" + options.program + "\": не удалось создать канал.");
    ::SetHandleInformation(outputRead.get(), HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errorsRead.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = outputWrite.get();
    startup.hStdError = errorsWrite.get();

    // The program's own path, quoted, is the whole command line.
    std::wstring line = L"\"" + Wide(options.program) + L"\"";
    // CreateProcessW may write into the command line, so it gets a writable copy with its own
    // terminator.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    std::wstring environment = EnvironmentWithToolFolder(options.toolFolder);
    const std::wstring folder = Wide(options.workingFolder);

    Handle job(::CreateJobObjectW(nullptr, nullptr));
    if (job.valid()) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        // Closing the job's handle kills what is still in it, which covers a throw during the run
        // too. The second flag lets a crash end the program without a dialog.
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        ::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    // Suspended until it is in the job: a program already running could start another one outside
    // it. An empty environment block means null below, and the program then inherits ours.
    const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | (environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT);
    PROCESS_INFORMATION info{};
    // No error boxes of the system for a program that crashes.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const BOOL created = ::CreateProcessW(Wide(options.program).c_str(), buffer.data(), nullptr, nullptr, TRUE, flags,
                                          environment.empty() ? nullptr : environment.data(),
                                          folder.empty() ? nullptr : folder.c_str(), &startup, &info);
    // Read before SetErrorMode, which might change the last error.
    const DWORD createError = ::GetLastError();
    ::SetErrorMode(oldMode);
    if (!created) {
        const char* reason = createError == ERROR_FILE_NOT_FOUND || createError == ERROR_PATH_NOT_FOUND ? "программа не найдена"
                             : createError == ERROR_ACCESS_DENIED ? "нет прав на запуск"
                             : createError == ERROR_BAD_EXE_FORMAT ? "это не программа Windows"
                                                                   : "системная ошибка";
        throw Routines::ZevraError("Не удалось запустить программу \"" + options.program + "\": " + reason + ".");
    }
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    if (job.valid())
        ::AssignProcessToJobObject(job.get(), process.get());
    // The clock starts just before the program runs, so making the process is not charged to its
    // time limit.
    const ULONGLONG started = ::GetTickCount64();
    ::ResumeThread(thread.get());
    // Our copies of the write ends must go, or PeekNamedPipe would keep succeeding after the
    // program's end and the pipes would not count as closed.
    outputWrite.Close();
    errorsWrite.Close();
    input.Close();

    TestProcessResult result;
    const ULONGLONG deadline = started + static_cast<ULONGLONG>(options.timeLimitMs);
    bool overLimit = false, outputOpen = true, errorsOpen = true, ended = false;
    for (;;) {
        if (outputOpen)
            outputOpen = Drain(outputRead.get(), result.output, options.maxOutputBytes, overLimit);
        if (errorsOpen)
            errorsOpen = Drain(errorsRead.get(), result.errors, options.maxOutputBytes, overLimit);
        // The exit is looked at before the limits, so a program that ends in the round of its
        // deadline counts as ended, not as timed out.
        if (::WaitForSingleObject(process.get(), kPollMs) == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        if (overLimit) {
            result.outputTooLarge = true;
            break;
        }
        if (options.stop != nullptr && options.stop->load()) {
            result.stopped = true;
            break;
        }
        if (::GetTickCount64() >= deadline) {
            result.timedOut = true;
            break;
        }
    }
    result.elapsedMs = static_cast<std::int64_t>(::GetTickCount64() - started);
    // Also done after a normal end, for what the program left running. Without a job the
    // TerminateProcess below reaches the program alone.
    if (job.valid())
        ::TerminateJobObject(job.get(), 1);
    if (!ended)
        ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 5000);
    // The rest of what was written before the end.
    for (int round = 0; round < 100 && (outputOpen || errorsOpen); ++round) {
        // A process outside the job may keep a pipe open, so the rounds are bounded: 100 sleeps of
        // 5 ms, half a second.
        if (outputOpen)
            outputOpen = Drain(outputRead.get(), result.output, options.maxOutputBytes, overLimit);
        if (errorsOpen)
            errorsOpen = Drain(errorsRead.get(), result.errors, options.maxOutputBytes, overLimit);
        if (outputOpen || errorsOpen)
            ::Sleep(kPollMs);
    }
    if (ended && overLimit)
        result.outputTooLarge = true;
    // A code from our own termination is no result, so it is not reported. The DWORD is widened
    // without a sign: 0xC0000005 becomes 3221225477, not a negative number.
    DWORD code = 0;
    if (ended && !result.outputTooLarge && ::GetExitCodeProcess(process.get(), &code))
        result.exitCode = static_cast<std::int64_t>(code);
    return result;
}

} // namespace Platform
