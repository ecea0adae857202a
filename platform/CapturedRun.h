#pragma once
// A command line run without a window, its output captured: what the build
// uses to read the compiler's messages. Standard output and standard error
// go into one byte string in the order they came; input is empty. The run
// has a time limit, a limit on the bytes kept, and calls back while it waits
// so that a window can keep painting.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

struct CapturedRunOptions {
    // Linux: searched first for a bare program name, as the console process
    // does; Windows: the system's own search.
    std::string programFolder;
    // Put in front of PATH for the started program when not empty.
    std::string pathPrefix;
    int timeLimitMs = 60000;
    std::size_t maxBytes = std::size_t{1} << 20;
    // Called about every 50 ms while the program runs.
    std::function<void()> whileWaiting;
};

struct CapturedRunResult {
    std::string output;         // at most maxBytes
    std::size_t totalBytes = 0; // everything the program wrote
    bool timedOut = false;      // stopped at the time limit
    std::optional<int> exitCode; // the program's code when it ended by itself
    int signal = 0;             // Linux: the signal that ended it
};

// Starts the line in the current folder with LC_ALL=C (English messages, so
// that they can be recognised) and waits for its end or the time limit; at
// the limit the program and everything it started are stopped. Once the
// program itself has ended, what it started may hold the output open for
// two more seconds at most; then it is stopped, and the program's own code
// is reported. Throws
// Routines::ZevraError when the program cannot be started.
CapturedRunResult RunCaptured(const std::string& commandLine, const CapturedRunOptions& options);

} // namespace Platform
