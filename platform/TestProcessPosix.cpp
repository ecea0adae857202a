// A test run on Linux. The program starts in a session of its own whose
// controlling terminal is a pseudo-terminal that no one types into: a
// program that reads the keyboard (/dev/tty) waits, as it would in front of
// a pupil who presses nothing, instead of reading Zevra's own terminal.
// The session's process group is stopped as a whole.
#include "platform/TestProcess.h"

#include "base/Errors.h"
#include "platform/ChildEnvironmentPosix.h"
#include "platform/ProgramSearchPosix.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Platform {
namespace {

// The longest sleep of one poll call. The exit, the stop request and the deadline are looked at
// once a round, so a silent program is stopped roughly this much late.
constexpr int kPollMs = 10;

// Owns one descriptor and closes it at the end of its scope, so a throw on the way leaks nothing.
// Copying is off because two owners would close the same number twice, the second time perhaps a
// descriptor opened since.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int* out() { return &fd_; }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct PipePair {
    Fd read, write;
    PipePair()
    {
        int fds[2];
        // Close-on-exec keeps both ends out of the program; the copies that dup2 makes in the
        // child lose the flag and stay open. The read end alone is made non-blocking, so Drain can
        // empty it without hanging while the program still meets an ordinary pipe.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw StartFailure("pipe", ReasonOf(errno), errno);
        *read.out() = fds[0];
        *write.out() = fds[1];
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    }
};

std::string ReasonText(int error)
{
    switch (error) {
    case ENOENT: return "файл не найден";
    case EACCES:
    case EPERM: return "нет доступа";
    case EISDIR: return "это папка, а не файл";
    default: return std::strerror(error);
    }
}

// The terminal that no one types into; its name for the child to open.
struct QuietTerminal {
    Fd master;
    std::string slaveName;
    QuietTerminal()
    {
        *master.out() = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The other side cannot be opened before grantpt and unlockpt. A failure here is not an
        // error of the run: the master goes back to -1, the name stays empty, and RunTestProcess
        // then leaves the terminal out.
        if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
            master.Close();
            return;
        }
        char name[128];
        if (::ptsname_r(master.get(), name, sizeof name) != 0) {
            master.Close();
            return;
        }
        slaveName = name;
        ::fcntl(master.get(), F_SETFL, O_NONBLOCK);
    }
};

// Whether a process of the group has the terminal open.
bool GroupHasTerminalOpen(pid_t group, const std::string& slaveName)
{
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return false;
    bool found = false;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name stands in brackets and may hold blanks and brackets itself, so the
        // fields are counted from the last one: in "71 (a) b) S 1 70" the text after it reads S,
        // 1, 70, and 70 is the group.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long parent = 0, pgrp = 0;
        fields >> state >> parent >> pgrp;
        if (pgrp != group)
            continue;
        const std::string fdFolder = "/proc/" + std::string(entry->d_name) + "/fd";
        DIR* fds = ::opendir(fdFolder.c_str());
        if (fds == nullptr)
            continue;
        while (dirent* fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            char target[256];
            const ssize_t n = ::readlink((fdFolder + "/" + fd->d_name).c_str(), target, sizeof target - 1);
            if (n <= 0)
                continue;
            target[n] = '\0';
            // Our descriptor 3 of the terminal is closed before the program
            // runs, so an open terminal is one the program opened itself.
            if (std::strcmp(target, "/dev/tty") == 0 || target == slaveName)
                found = true;
        }
        ::closedir(fds);
        if (found)
            break;
    }
    ::closedir(proc);
    return found;
}

// Appends what fd holds now; false once it is closed.
bool Drain(int fd, std::string* into, std::size_t limit, bool& overLimit)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (into != nullptr) {
                // With a limit of 10 and 7 bytes held, a read of 5 adds 3 and sets overLimit;
                // reaching the limit exactly does not. The surplus is read and dropped, so the
                // pipe keeps emptying.
                const std::size_t room = limit > into->size() ? limit - into->size() : 0;
                into->append(buffer, std::min(room, static_cast<std::size_t>(n)));
                if (static_cast<std::size_t>(n) > room)
                    overLimit = true;
            }
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

} // namespace

TestProcessResult RunTestProcess(const TestProcessOptions& options)
{
    Fd input(::open(options.inputFile.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        throw Routines::IoError("Не удалось открыть файл \"" + options.inputFile + "\": " + ReasonText(errno) + ".");
    if (!IsExecutableFile(options.program))
        throw StartFailure(options.program, ReasonOf(ENOENT), ENOENT);

    PipePair output, errors;
    QuietTerminal terminal;
    const ChildEnvironment environment = EnvironmentWithToolFolder(options.toolFolder);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.write.get(), STDERR_FILENO);
    // The session is made before these actions, so opening the terminal
    // makes it the controlling one; the descriptor itself is closed again
    // (after the copies above, since our own descriptors may be 3).
    if (!terminal.slaveName.empty()) {
        posix_spawn_file_actions_addopen(&actions, 3, terminal.slaveName.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_addclose(&actions, 3);
    }
    // The change of folder happens in the child, before the program's path is looked up, so a
    // relative path would be taken from the working folder.
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // An ignored or blocked signal would outlive exec, so both are reset. The new session makes
    // the child's pid its group's number as well, which kill(-pid) and GroupHasTerminalOpen rely
    // on.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);

    std::vector<char*> envp;
    for (const std::string& entry : environment.variables)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const char* argv[] = {options.program.c_str(), nullptr};

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, options.program.c_str(), &actions, &attributes, const_cast<char**>(argv),
                                    envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw StartFailure(options.program, ReasonOf(error), error);
    // While our own copies of the write ends are open, read would not report the end of the output
    // even after the program is gone.
    output.write.Close();
    errors.write.Close();
    input.Close();

    TestProcessResult result;
    const auto deadline = started + std::chrono::milliseconds(options.timeLimitMs);
    bool outputOpen = true, errorsOpen = true, ended = false;
    int status = 0;
    bool overLimit = false;
    while (!ended) {
        pollfd fds[3];
        nfds_t count = 0;
        if (outputOpen)
            fds[count++] = {output.read.get(), POLLIN, 0};
        if (errorsOpen)
            fds[count++] = {errors.read.get(), POLLIN, 0};
        if (terminal.master.get() >= 0)
            fds[count++] = {terminal.master.get(), POLLIN, 0};
        ::poll(fds, count, kPollMs);
        if (outputOpen)
            outputOpen = Drain(output.read.get(), &result.output, options.maxOutputBytes, overLimit);
        if (errorsOpen)
            errorsOpen = Drain(errors.read.get(), &result.errors, options.maxOutputBytes, overLimit);
        // If nobody read this side, the terminal's buffer would fill and a program writing to its
        // terminal would block there.
        if (terminal.master.get() >= 0) {
            bool ignored = false;
            Drain(terminal.master.get(), nullptr, 0, ignored); // what the program wrote to its terminal
        }

        siginfo_t info{};
        // WNOWAIT leaves the ended program unreaped, so its number cannot pass to another process
        // before the group is killed below. With nothing ended the call still returns 0 and si_pid
        // stays 0. Asked before the limits, so a program that ends in the round of its deadline
        // counts as ended.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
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
        if (std::chrono::steady_clock::now() >= deadline) {
            // The question about the terminal comes before the kill: a killed process has no open
            // descriptors left to find.
            result.timedOut = true;
            if (!terminal.slaveName.empty())
                result.waitedForKey = GroupHasTerminalOpen(pid, terminal.slaveName);
            break;
        }
    }
    result.elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Whatever the program started goes with it; then the rest of what it wrote.
    ::kill(-pid, SIGKILL);
    if (!ended)
        ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A process that moved to a group of its own escapes the kill and may hold a pipe open. The
    // rounds are counted for that reason: 100 waits of up to 10 ms, about a second in all.
    for (int round = 0; round < 100 && (outputOpen || errorsOpen); ++round) {
        pollfd fds[2];
        nfds_t count = 0;
        if (outputOpen)
            fds[count++] = {output.read.get(), POLLIN, 0};
        if (errorsOpen)
            fds[count++] = {errors.read.get(), POLLIN, 0};
        ::poll(fds, count, kPollMs);
        if (outputOpen)
            outputOpen = Drain(output.read.get(), &result.output, options.maxOutputBytes, overLimit);
        if (errorsOpen)
            errorsOpen = Drain(errors.read.get(), &result.errors, options.maxOutputBytes, overLimit);
    }
    // The loop can leave on the exit before the last bytes are read; a limit passed in them still
    // counts.
    if (ended && overLimit)
        result.outputTooLarge = true;
    // After a stop of our own the status would show our SIGKILL, so neither field is set.
    // Otherwise exit(3) gives exitCode 3, a return of -1 gives 255, as 8 bits are kept, and
    // abort() gives no code but signal 6.
    if (ended && !result.outputTooLarge) {
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace Platform
