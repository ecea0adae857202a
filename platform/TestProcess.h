#pragma once
// One run of a program on one test: no console window, standard input from
// the test's file, standard output and standard error captured apart, a
// time limit and a limit on the output. The program and everything it
// started are stopped at the end of the run: a session and process group of
// its own on Linux, a job object on Windows.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

struct TestProcessOptions {
    std::string program;       // full path of the program
    std::string inputFile;     // its standard input
    std::string workingFolder; // its current folder
    std::string toolFolder;    // put in front of PATH when not empty (the toolchain's runtime)
    int timeLimitMs = 2000;
    std::size_t maxOutputBytes = std::size_t{16} << 20; // each of the two outputs
    const std::atomic<bool>* stop = nullptr;            // set from another thread: stop now
};

struct TestProcessResult {
    std::string output; // standard output, at most maxOutputBytes
    std::string errors; // standard error, at most maxOutputBytes
    bool timedOut = false;
    bool outputTooLarge = false; // stopped when an output went past its limit
    bool stopped = false;        // stopped on request
    // How it ended by itself: the exit code (on Windows also a status such
    // as 0xC0000005), or the signal on Linux.
    std::optional<std::int64_t> exitCode;
    int signal = 0;
    std::int64_t elapsedMs = 0;
    // At the time limit the program (or a program it started) had the
    // terminal open: it waited for a key. Linux only.
    bool waitedForKey = false;
};

// Throws Routines::IoError when the input file cannot be opened and
// Routines::ZevraError when the program cannot be started.
TestProcessResult RunTestProcess(const TestProcessOptions& options);

} // namespace Platform
