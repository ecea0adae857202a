// The console process on Linux. The command line runs through /bin/sh -c
// inside a terminal emulator found on PATH. Many terminals hand the command
// to a server and return at once, so the end of the command itself is
// watched: the shell in the terminal holds a FIFO open while the command
// runs, writes the command's exit status into it, and the FIFO reports the
// hang-up when the shell ends. Without a display or a terminal the line runs
// without a window as a direct child.
#include "platform/ConsoleProcess.h"

#include "platform/ChildEnvironmentPosix.h"
#include "platform/ProgramSearchPosix.h"
#include "platform/TerminalSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <vector>

namespace Platform {
namespace {

// How long a terminal that returned at once gets to start the shell.
constexpr int kTerminalStartGraceMs = 5000;

// The shell run inside the terminal: $1 is the FIFO, $2 the command line.
// Once it holds the FIFO open it removes it with its folder, so nothing is
// left behind even when the editor is killed; the removal runs beside the
// command and is waited for before the status goes out. The command gets no
// copy of the FIFO, so a program it leaves running in the background does
// not hold the wait. When the command has ended, its exit status goes into the FIFO
// as a decimal line, followed by the system's uptime before and after the
// command (read by the shell itself, so that the time the terminal took to
// open does not count).
// With $3 other than "-", the command's output also goes into the file $3
// (see kKeptRun).
constexpr const char* kTerminalShell =
    "[ -p \"$1\" ] && exec 9<>\"$1\" && { { rm -f \"$1\" && rmdir \"${1%/*}\"; } 2>/dev/null 9>&- & }; "
    "zevra_cleanup=$!; "
    "{ read zevra_t0 zevra_rest </proc/uptime; } 2>/dev/null; "
    "if [ \"$3\" = - ]; then /bin/sh -c \"$2\" 9>&-; zevra_status=$?; else exec 8>&1; "
    "zevra_status=$( { { /bin/sh -c \"$2\" 2>&1 7>&- 8>&- 9>&-; echo $? >&7; } | tee \"$3\" >&8 7>&- 9>&-; } 7>&1 ); "
    "exec 8>&-; fi; "
    "{ read zevra_t1 zevra_rest </proc/uptime; } 2>/dev/null; "
    "[ -n \"$zevra_cleanup\" ] && wait \"$zevra_cleanup\"; "
    "{ echo \"$zevra_status $zevra_t0 $zevra_t1\" >&9; } 2>/dev/null";

// The command $2 with its output kept: standard output and standard error
// go through tee, which shows them where they went before and writes them
// into the file $1 as well; the command's own status comes back through fd 7
// and is the shell's. The command gets none of the shell's extra
// descriptors, and the status is known only once tee has written all.
constexpr const char* kKeptRun =
    "exec 8>&1; zevra_status=$( { { /bin/sh -c \"$2\" 2>&1 7>&- 8>&-; echo $? >&7; } | tee \"$1\" >&8 7>&-; } 7>&1 ); "
    "exec 8>&-; exit \"$zevra_status\"";

// Whether the messages of programs started now come in English: the
// locale's messages are C, POSIX or English, and no other language is asked
// for before English.
bool MessagesInEnglish(const std::vector<std::string>& environment)
{
    auto value = [&environment](const char* name) -> std::string {
        const std::string prefix = std::string(name) + "=";
        for (const std::string& entry : environment) {
            if (entry.rfind(prefix, 0) == 0)
                return entry.substr(prefix.size());
        }
        return {};
    };
    std::string locale = value("LC_ALL");
    if (locale.empty())
        locale = value("LC_MESSAGES");
    if (locale.empty())
        locale = value("LANG");
    if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
        return true; // gettext ignores LANGUAGE in the C locale
    const std::string language = value("LANGUAGE");
    return locale.rfind("en", 0) == 0 && (language.empty() || language.rfind("en", 0) == 0);
}

struct Terminal {
    const char* name;
    const char* runOption; // what precedes the program and its arguments
};

// x-terminal-emulator first: it is the system's chosen terminal.
constexpr Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},
    {"xfce4-terminal", "-x"},      {"mate-terminal", "-x"},  {"qterminal", "-e"},
    {"lxterminal", "-e"},          {"terminator", "-x"},     {"alacritty", "-e"},
    {"xterm", "-e"},               {"urxvt", "-e"},
};

struct FoundTerminal {
    std::string path;
    const char* runOption = "";
};

FoundTerminal FindTerminal()
{
    for (const Terminal& candidate : kTerminals) {
        const std::string path = SearchPath(candidate.name);
        if (!path.empty())
            return {path, candidate.runOption};
    }
    return {};
}

std::vector<std::string> TerminalArguments(const FoundTerminal& terminal, std::vector<std::string> command)
{
    std::vector<std::string> arguments{terminal.path};
    if (IsXterm(terminal.path))
        arguments.insert(arguments.end(), XtermOptions().begin(), XtermOptions().end());
    if (*terminal.runOption)
        arguments.emplace_back(terminal.runOption);
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

// A terminal (inTerminal) gets a session of its own and a UTF-8 character
// type; variables is the environment of the started process.
pid_t Spawn(const std::vector<std::string>& arguments, bool inTerminal, const std::vector<std::string>& variables)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = inTerminal ? WithUtf8CharacterType(variables) : variables;
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    if (inTerminal)
        flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);

    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw StartFailure(arguments.front(), ReasonOf(error), error);
    return pid;
}

int OpenPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

// Returns true when the child has ended (and is reaped); exitCode gets its status.
bool Reap(pid_t pid, bool block, int* exitCode = nullptr)
{
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        if (done == pid) {
            if (exitCode) // as a shell reports it: 128 + n for a signal
                *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            return true;
        }
        if (done < 0 && errno == EINTR)
            continue;
        return done < 0; // ECHILD: nothing left to wait for
    }
}

class PosixConsoleProcess final : public ConsoleProcess {
public:
    explicit PosixConsoleProcess(const ConsoleOptions& options) : options_(options) {}

    ~PosixConsoleProcess() override
    {
        ForgetLatest();
        ReapFinished();
        RemoveKept();
    }

    void SetCommandLine(const std::string& commandLine) override { commandLine_ = commandLine; }
    std::string CommandLine() const override { return commandLine_; }
    void SetToolFolder(const std::string& folder) override { toolFolder_ = folder; }

    void Start() override
    {
        ReapFinished();
        environment_ = EnvironmentWithToolFolder(toolFolder_);
        const std::string line = ResolvedLine(commandLine_, options_.programFolder, environment_.path.c_str());
        const FoundTerminal terminal = options_.newWindow ? FindTerminal() : FoundTerminal{};
        ForgetLatest();
        status_.reset();
        seconds_.reset();
        RemoveKept();
        if (keepNext_)
            MakeKeptFile();
        keepNext_ = false;
        closedBeforeReport_ = false;
        if (terminal.path.empty())
            StartWithoutWindow(line);
        else
            StartInTerminal(terminal, line);
    }

    void WaitForEnd() override { Watch(true); }

    bool HasEnded() override { return Watch(false); }

    std::optional<int> ExitStatus() const override { return status_; }
    std::optional<double> RunSeconds() const override { return seconds_; }
    bool ClosedBeforeReport() const override { return closedBeforeReport_; }

    bool LacksTerminal() const override { return options_.newWindow && FindTerminal().path.empty(); }

    bool KeepNextOutput() override
    {
        keepNext_ = MessagesInEnglish(EnvironmentWithToolFolder(toolFolder_).variables);
        return keepNext_;
    }

    std::optional<KeptOutput> TakeKeptOutput(std::size_t maxBytes) override
    {
        if (kept_.empty() || latest_.pid >= 0 || !status_)
            return std::nullopt;
        std::optional<KeptOutput> output;
        const int fd = ::open(kept_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            output.emplace();
            struct stat info {};
            if (::fstat(fd, &info) == 0 && info.st_size > 0)
                output->totalBytes = static_cast<std::size_t>(info.st_size);
            output->text.resize(std::min(output->totalBytes, maxBytes));
            std::size_t got = 0;
            while (got < output->text.size()) {
                const ssize_t n = ::read(fd, output->text.data() + got, output->text.size() - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            output->text.resize(got);
            ::close(fd);
        }
        RemoveKept();
        return output;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Waits for the latest process (block) or only looks; true once it has
    // ended, and then its status and time are kept.
    bool Watch(bool block)
    {
        if (latest_.pid < 0)
            return true;
        if (latest_.fifo < 0) {
            int exitCode = 0;
            if (!Reap(latest_.pid, block, &exitCode))
                return false;
            status_ = exitCode;
            seconds_ = std::chrono::duration<double>(Clock::now() - latest_.started).count();
            latest_.pid = -1;
            return true;
        }
        if (!WaitForTerminalCommand(block ? -1 : 0))
            return false;
        ReadReport();
        ForgetLatest();
        return true;
    }

    struct Latest {
        pid_t pid = -1;     // the shell, or the terminal
        int pidFd = -1;     // the terminal's pid descriptor, when the kernel has them
        int fifo = -1;      // read end of the FIFO (terminal only)
        bool terminalEnded = false;
        std::string folder;   // temporary folder holding the FIFO
        std::string reported; // what the shell wrote into the FIFO
        Clock::time_point started = Clock::now();
        // While a terminal that returned at once gets its time to start the shell.
        std::optional<Clock::time_point> graceEnd;
        bool hungUp = false; // the shell let go of the FIFO
    };


    void StartWithoutWindow(const std::string& line)
    {
        if (!kept_.empty())
            latest_.pid = Spawn({"/bin/sh", "-c", kKeptRun, "zevra", kept_, line}, false, environment_.variables);
        else
            latest_.pid = Spawn({"/bin/sh", "-c", line}, false, environment_.variables);
    }

    // The file that keeps the next command's output, when one was asked for
    // and can be made.
    void MakeKeptFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = JoinPath(tmp && *tmp ? tmp : "/tmp", "zevra-output-XXXXXX");
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return;
        ::close(fd);
        kept_ = pattern;
    }

    void RemoveKept()
    {
        if (!kept_.empty())
            ::unlink(kept_.c_str());
        kept_.clear();
    }

    void StartInTerminal(const FoundTerminal& terminal, const std::string& line)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = JoinPath(tmp && *tmp ? tmp : "/tmp", "zevra-console-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            // No place for the FIFO: the console still opens, without a wait.
            latest_.pid = Spawn(TerminalArguments(terminal, {"/bin/sh", "-c", line}), true, environment_.variables);
            unreaped_.push_back(latest_.pid);
            latest_.pid = -1;
            return;
        }
        latest_.folder = pattern;
        const std::string fifoPath = JoinPath(latest_.folder, "end");
        if (::mkfifo(fifoPath.c_str(), 0600) == 0)
            latest_.fifo = ::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        try {
            latest_.pid = Spawn(TerminalArguments(terminal, {"/bin/sh", "-c", kTerminalShell, "zevra", fifoPath, line,
                                                             kept_.empty() ? std::string("-") : kept_}),
                                true, environment_.variables);
        } catch (...) {
            ForgetLatest();
            throw;
        }
        if (latest_.fifo < 0) {
            unreaped_.push_back(latest_.pid);
            latest_.pid = -1;
            RemoveFolder();
            return;
        }
        latest_.pidFd = OpenPidFd(latest_.pid);
    }

    // Until the shell in the terminal has closed the FIFO, or budgetMs has
    // passed (-1: no limit); true when the command has ended. When the
    // terminal process ends first and no shell holds the FIFO, the terminal
    // either handed the command to a server (the shell comes soon) or failed.
    bool WaitForTerminalCommand(int budgetMs)
    {
        const Clock::time_point budgetEnd = Clock::now() + std::chrono::milliseconds(budgetMs < 0 ? 0 : budgetMs);
        for (;;) {
            pollfd fds[2] = {{latest_.fifo, POLLIN, 0}, {latest_.pidFd, POLLIN, 0}};
            const bool watchTerminal = !latest_.terminalEnded;
            const nfds_t count = watchTerminal && latest_.pidFd >= 0 ? 2 : 1;
            int wait = -1;
            if (latest_.graceEnd)
                wait = MillisecondsUntil(*latest_.graceEnd);
            if (watchTerminal && latest_.pidFd < 0)
                wait = 100; // no pid descriptors: look at the terminal now and then
            if (budgetMs >= 0) {
                const int left = MillisecondsUntil(budgetEnd);
                wait = wait < 0 ? left : std::min(wait, left);
            }
            const int ready = ::poll(fds, count, wait);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return true;
            if (fds[0].revents & (POLLIN | POLLHUP))
                ReadFifo();
            if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                // A hang-up comes only after a shell has held the FIFO.
                latest_.hungUp = (fds[0].revents & POLLHUP) != 0;
                return true;
            }
            if (watchTerminal) {
                int exitCode = 0;
                if (Reap(latest_.pid, false, &exitCode)) {
                    latest_.terminalEnded = true;
                    if (ShellHoldsFifo())
                        latest_.graceEnd.reset();
                    else if (exitCode != 0)
                        return true; // the terminal failed, the command never ran
                    else
                        latest_.graceEnd = Clock::now() + std::chrono::milliseconds(kTerminalStartGraceMs);
                    continue;
                }
            }
            if (ready == 0 && latest_.graceEnd && Clock::now() >= *latest_.graceEnd) {
                if (!ShellHoldsFifo())
                    return true; // no shell came
                latest_.graceEnd.reset();
                continue;
            }
            if (budgetMs >= 0 && Clock::now() >= budgetEnd)
                return false;
        }
    }

    static int MillisecondsUntil(Clock::time_point end)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        return left < 0 ? 0 : static_cast<int>(left);
    }

    // Keeps what the shell wrote (its status line).
    void ReadFifo()
    {
        char buffer[64];
        ssize_t n = 0;
        while ((n = ::read(latest_.fifo, buffer, sizeof buffer)) > 0) {
            if (latest_.reported.size() < 64)
                latest_.reported.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // A shell holds the FIFO while reading it finds no data and no end; data
    // means a shell was there too (it is kept).
    bool ShellHoldsFifo()
    {
        char byte;
        const ssize_t n = ::read(latest_.fifo, &byte, 1);
        if (n > 0) {
            latest_.reported.push_back(byte);
            ReadFifo();
            return true;
        }
        return n < 0 && errno == EAGAIN;
    }

    // The status line the shell wrote, when it wrote a whole one: the status,
    // then the uptimes before and after the command when /proc had them.
    void ReadReport()
    {
        const std::string& text = latest_.reported;
        closedBeforeReport_ = latest_.hungUp && (text.size() < 2 || text.back() != '\n');
        if (text.size() < 2 || text.back() != '\n')
            return;
        std::size_t i = 0;
        int value = 0;
        for (; i + 1 < text.size() && text[i] != ' '; ++i) {
            if (text[i] < '0' || text[i] > '9' || value > 1000)
                return;
            value = value * 10 + (text[i] - '0');
        }
        if (i == 0)
            return;
        status_ = value;
        double before = 0;
        double after = 0;
        if (std::sscanf(text.c_str() + i, " %lf %lf", &before, &after) == 2 && after >= before)
            seconds_ = after - before;
    }

    void RemoveFolder()
    {
        if (latest_.folder.empty())
            return;
        ::unlink(JoinPath(latest_.folder, "end").c_str());
        ::rmdir(latest_.folder.c_str());
        latest_.folder.clear();
    }

    void ForgetLatest()
    {
        if (latest_.pid >= 0 && !latest_.terminalEnded)
            unreaped_.push_back(latest_.pid);
        if (latest_.fifo >= 0)
            ::close(latest_.fifo);
        if (latest_.pidFd >= 0)
            ::close(latest_.pidFd);
        RemoveFolder();
        latest_ = Latest{};
    }

    void ReapFinished()
    {
        std::vector<pid_t> running;
        for (const pid_t pid : unreaped_) {
            if (!Reap(pid, false))
                running.push_back(pid);
        }
        unreaped_.swap(running);
    }

    ConsoleOptions options_;
    std::string commandLine_;
    bool keepNext_ = false;
    std::string kept_; // the file that keeps the latest command's output
    std::string toolFolder_;
    ChildEnvironment environment_; // of the latest start
    Latest latest_;
    std::optional<int> status_;
    std::optional<double> seconds_;
    bool closedBeforeReport_ = false;
    std::vector<pid_t> unreaped_;
};

} // namespace

std::unique_ptr<ConsoleProcess> CreateSystemConsoleProcess(const ConsoleOptions& options)
{
    return std::make_unique<PosixConsoleProcess>(options);
}

} // namespace Platform
