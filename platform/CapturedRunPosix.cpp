// The captured run on Linux: /bin/sh -c with both outputs on one pipe, in a
// process group of its own so that the time limit stops the compiler's
// children too.
#include "platform/CapturedRun.h"

#include "platform/CompilerVariables.h"

#include "platform/ProgramSearchPosix.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace Platform {
namespace {

// The longest single wait for output; it sets how often the time limit is checked and whileWaiting
// is called.
constexpr int kPollMs = 50;
// After the line's own end: how long the output may still come from children
// that hold the pipe, before they are stopped.
constexpr auto kDrain = std::chrono::milliseconds(2000);

// Owns both ends of the pipe and closes them on every way out, exceptions included. Copying is
// forbidden because two owners would close the same descriptor twice.
class Pipe {
public:
    Pipe()
    {
        // Close-on-exec keeps these two descriptors out of the started program. Only the copies
        // made for its standard outputs survive there.
        if (::pipe2(fds_, O_CLOEXEC) != 0)
            throw StartFailure("/bin/sh", ReasonOf(errno), errno);
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int Read() const { return fds_[0]; }
    int Write() const { return fds_[1]; }
    void CloseRead() { Close(fds_[0]); }
    void CloseWrite() { Close(fds_[1]); }

private:
    static void Close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        // The -1 makes a second close harmless: RunCaptured closes the write end early, and the
        // destructor closes it again.
        fd = -1;
    }
    int fds_[2] = {-1, -1};
};

// The editor's environment with LC_ALL=C and the PATH prefix, without gcc's
// search variables.
std::vector<std::string> Environment(const std::string& pathPrefix)
{
    std::vector<std::string> result;
    std::string path;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // An inherited LC_ALL is dropped so that the one added below is the only entry of that
        // name.
        if (text.rfind("LC_ALL=", 0) == 0 || text.rfind("LANGUAGE=", 0) == 0 ||
            IsCompilerVariable(std::string_view(text).substr(0, text.find('=')), false))
            continue;
        if (text.rfind("PATH=", 0) == 0) {
            path = text.substr(5);
            continue;
        }
        result.push_back(text);
    }
    result.push_back("LC_ALL=C");
    // Prefix "/a" and PATH "/b" give "/a:/b". With no old PATH the colon is left out, since an
    // empty element would mean the current folder.
    if (!pathPrefix.empty())
        path = path.empty() ? pathPrefix : pathPrefix + ":" + path;
    if (!path.empty())
        result.push_back("PATH=" + path);
    return result;
}

pid_t SpawnCaptured(const std::string& line, int output, const std::vector<std::string>& environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both outputs become copies of the same pipe end, which keeps their bytes in the order they
    // were written. The copies do not inherit close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals would pass through exec, so the child gets an empty mask and
    // default handling whatever the editor has set.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Group 0 makes the child the leader of a new group numbered by its own pid. RunCaptured
    // relies on this when it signals -pid.
    posix_spawnattr_setpgroup(&attributes, 0);

    // These pointers lead into the strings of environment, which must stay unchanged until
    // posix_spawn returns.
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};

    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted here.
    const int error = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw StartFailure("/bin/sh", ReasonOf(error), error);
    return pid;
}

} // namespace

CapturedRunResult RunCaptured(const std::string& commandLine, const CapturedRunOptions& options)
{
    const std::string line = ResolvedLine(commandLine, options.programFolder);
    Pipe pipe;
    const pid_t pid = SpawnCaptured(line, pipe.Write(), Environment(options.pathPrefix));
    // While this process held a write end, read would never report the end of the output.
    pipe.CloseWrite();

    CapturedRunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeLimitMs);
    bool pipeOpen = true;
    bool ended = false;
    std::chrono::steady_clock::time_point drainUntil;
    int status = 0;
    char buffer[1 << 16];
    // The closing of the pipe and the end of the shell can come in either order, and the loop
    // normally waits for both.
    while (pipeOpen || !ended) {
        if (ended && std::chrono::steady_clock::now() >= drainUntil) {
            ::kill(-pid, SIGKILL); // what the line left running still holds the pipe
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        if (pipeOpen) {
            pollfd fd{pipe.Read(), POLLIN, 0};
            const int ready = ::poll(&fd, 1, kPollMs);
            // A hang-up also makes poll return a positive number; read then gives 0, which closes
            // the pipe's part of the loop.
            if (ready > 0) {
                const ssize_t n = ::read(pipe.Read(), buffer, sizeof buffer);
                if (n > 0) {
                    const std::size_t got = static_cast<std::size_t>(n);
                    // Reading goes on past maxBytes so that the program does not block on a full
                    // pipe. With a limit of 100, 90 bytes kept and 30 arriving, 10 are appended
                    // and totalBytes becomes 120.
                    result.totalBytes += got;
                    if (result.output.size() < options.maxBytes)
                        result.output.append(buffer, std::min(got, options.maxBytes - result.output.size()));
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    pipeOpen = false;
                }
            }
        } else {
            ::poll(nullptr, 0, kPollMs);
        }
        if (!ended) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            // ECHILD means there is no child left to wait for, so it counts as the end as well.
            ended = done == pid || (done < 0 && errno == ECHILD);
            if (ended)
                drainUntil = std::chrono::steady_clock::now() + kDrain;
        }
        if (options.whileWaiting)
            options.whileWaiting();
    }
    if (!ended) {
        ::kill(-pid, SIGKILL); // the shell and whatever it started
        // After SIGKILL the blocking wait is short and collects the child, so no zombie remains;
        // an interrupted wait is repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // After a timeout neither code nor signal is reported, because the SIGKILL came from here.
    if (!result.timedOut) {
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace Platform
