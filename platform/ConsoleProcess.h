#pragma once
// A child process in a console window of its own: set a whole command line,
// start it, wait for the end of the latest process started. Starting never
// waits; nothing is redirected; the child inherits the current folder and
// the environment, with the toolchain's folder in front of PATH.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class ConsoleProcess {
public:
    virtual ~ConsoleProcess() = default;

    virtual void SetCommandLine(const std::string& commandLine) = 0;
    virtual std::string CommandLine() const = 0;

    // Starts the current command line and makes it the latest process.
    // Throws Routines::ZevraError when the line is empty or the program
    // cannot be started.
    virtual void Start() = 0;

    // Blocks until the latest process has ended; returns at once when it
    // already has or when nothing was started.
    virtual void WaitForEnd() = 0;

    // The exit status of the latest process once a wait has seen it end: its
    // exit code (on Linux the status of the command run inside the terminal,
    // not of the terminal; 128 + n when signal n ended it). Empty while it
    // is unknown: nothing awaited yet, or the terminal closed before the
    // command could report.
    virtual std::optional<int> ExitStatus() const { return std::nullopt; }

    // Looks, without blocking, whether the latest process has ended; when it
    // has, this counts as the wait that saw it end (ExitStatus is known).
    // True as well when nothing was started.
    virtual bool HasEnded() { return true; }

    // How long the latest command ran, in seconds, once a wait or a look has
    // seen it end; empty while unknown.
    virtual std::optional<double> RunSeconds() const { return std::nullopt; }

    // True when the latest command's console was closed (or the shell in it
    // killed) while the command ran, so that it could not report a status.
    virtual bool ClosedBeforeReport() const { return false; }

    // Asks the next Start to keep a copy of what its command writes (standard
    // output and standard error, in the order they come) while the console
    // still shows it; true when this console can. Only where the copy reads
    // as a captured run would: on Linux, with the messages of the C or an
    // English locale.
    virtual bool KeepNextOutput() { return false; }

    // The copy of what the latest command wrote, once a wait has seen it end,
    // when it was kept: at most maxBytes of it, and how many bytes it wrote.
    struct KeptOutput {
        std::string text;
        std::size_t totalBytes = 0;
    };
    virtual std::optional<KeptOutput> TakeKeptOutput(std::size_t maxBytes)
    {
        (void)maxBytes;
        return std::nullopt;
    }

    // True when programs are to get a window of their own but none can be
    // opened: on Linux a display without any terminal program on PATH.
    virtual bool LacksTerminal() const { return false; }

    // The toolchain's folder, put in front of PATH for every process started
    // from now on, so that the programs it built find its runtime libraries
    // (Zevra's own environment stays as it is). Empty, or a folder that does
    // not exist: PATH stays as it is.
    virtual void SetToolFolder(const std::string& folder) { (void)folder; }
};

struct ConsoleOptions {
    // Searched first for a bare program name (Linux; on Windows the system's
    // search already begins with the program's own folder).
    std::string programFolder;
    // False: start the command without a window (Linux, no display).
    bool newWindow = true;
};

// The system's console process: CreateProcessW with a new console on
// Windows; on Linux the line runs through /bin/sh -c in a terminal emulator
// found on PATH, or without a window when there is none.
std::unique_ptr<ConsoleProcess> CreateSystemConsoleProcess(const ConsoleOptions& options);

} // namespace Platform
