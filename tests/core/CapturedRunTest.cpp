// The captured run that reads a failed compiler's messages: both outputs in
// order, the exit code, the time limit, the byte limit, bytes that are not
// text, a program killed by a signal, and the window's callback.
#include "platform/CapturedRun.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder as the working directory, so relative names and anything a shell
// command writes stay inside it. SetUp and TearDown run around each test, and the old working
// directory is put back before the folder is deleted.
class CapturedRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders. An earlier process may have had the same id, so leftovers are removed before
        // the folder is made.
        root = fs::temp_directory_path() / ("zevra-captured-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Папка с инструментами");
        // Must be read before the change to root on the next line, or TearDown would return to the
        // folder it is about to delete.
        savedDir = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override
    {
        // Leave root first: a process whose working directory has been deleted gets an error when
        // the next SetUp asks for the current path.
        fs::current_path(savedDir);
        fs::remove_all(root);
    }
    fs::path root;
    fs::path savedDir;
};

TEST_F(CapturedRunTest, BothOutputsExitCodeAndEnglishMessages)
{
    int calls = 0;
    Platform::CapturedRunOptions options;
    // The callback holds calls by reference, so the counter has to outlive the run.
    options.whileWaiting = [&calls] { ++calls; };
    const Platform::CapturedRunResult run =
        Platform::RunCaptured("echo out; echo err >&2; echo \"$LC_ALL\"; read x && echo got; exit 3", options);
    // With nothing on its input, "read x" fails at once and "echo got" is skipped. The third line,
    // C, is the LC_ALL value the program sees. The err line between the other two shows that both
    // outputs share one stream in the order written.
    EXPECT_EQ(run.output, "out\nerr\nC\n"); // input is empty
    EXPECT_EQ(run.totalBytes, run.output.size());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    // Even a program that ends at once must give the callback one call.
    EXPECT_GE(calls, 1);
}

TEST_F(CapturedRunTest, ProgramFolderAndPathPrefixAreSearched)
{
    const fs::path tools = root / "Папка с инструментами";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and started.
    std::ofstream(tools / "zevra-probe") << "#!/bin/sh\necho probe \"$1\"\n";
    fs::permissions(tools / "zevra-probe", fs::perms::owner_all);
    Platform::CapturedRunOptions options;
    options.programFolder = tools.string() + "/";
    // The quoted argument has to arrive as one word: the script prints only $1, so a split at the
    // blank would give "probe a".
    EXPECT_EQ(Platform::RunCaptured("zevra-probe 'a b'", options).output, "probe a b\n");

    // The toolchain's folder comes first on the program's PATH (its own
    // helpers and libraries are found there).
    Platform::CapturedRunOptions onPath;
    onPath.pathPrefix = tools.string() + "/";
    EXPECT_EQ(Platform::RunCaptured("zevra-probe x", options).exitCode, 0);
    // rfind with position 0 matches only at the start, so the prefix must be the first PATH entry,
    // followed by the separator. The prefix is kept as given, with its closing slash.
    EXPECT_EQ(Platform::RunCaptured("echo \"$PATH\"", onPath).output.rfind(onPath.pathPrefix + ":", 0), 0u);
    // With no folder given the probe cannot be found, and a command of blanks names no program.
    // Both are reported by an exception, not by a result with an exit code.
    EXPECT_THROW(Platform::RunCaptured("zevra-probe x", {}), Routines::ZevraError);
    EXPECT_THROW(Platform::RunCaptured("  ", {}), Routines::ZevraError);
}

// The captured compiler gets no search variable of another toolchain.
TEST_F(CapturedRunTest, CompilerRunsWithoutGccsSearchVariables)
{
    const char* const names[] = {"GCC_EXEC_PREFIX", "COMPILER_PATH", "LIBRARY_PATH", "CPATH", "C_INCLUDE_PATH",
                                 "CPLUS_INCLUDE_PATH"};
    for (const char* name : names)
        ::setenv(name, "/other/toolchain", 1);
    const std::string output = Platform::RunCaptured("env", {}).output;
    for (const char* name : names) {
        EXPECT_EQ(("\n" + output).find("\n" + std::string(name) + "="), std::string::npos) << name;
        EXPECT_STREQ(std::getenv(name), "/other/toolchain");
        ::unsetenv(name);
    }
    EXPECT_NE(output.find("PATH="), std::string::npos);
}

TEST_F(CapturedRunTest, HangingProgramIsStoppedWithEverythingItStarted)
{
    Platform::CapturedRunOptions options;
    options.timeLimitMs = 300;
    const auto start = std::chrono::steady_clock::now();
    // The child keeps the pipe open as well: both must go.
    const Platform::CapturedRunResult run = Platform::RunCaptured("echo begun; sleep 60 & sleep 60", options);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(run.timedOut);
    // A run stopped by the time limit has no exit code, but what was printed before the stop is
    // kept.
    EXPECT_FALSE(run.exitCode.has_value());
    EXPECT_EQ(run.output, "begun\n");
    // The bound lies far above the 300 ms limit, to allow for a slow machine, and well below the
    // 60 seconds that waiting for either sleep would take.
    EXPECT_LT(took, std::chrono::seconds(20));
}

// The compiler ends at once but leaves a child that holds the output pipe
// (here one that waits for a writer on a FIFO that never comes): the run
// reports the compiler's own end and its output, not a timeout.
TEST_F(CapturedRunTest, ChildHoldingTheOutputDoesNotHoldTheRun)
{
    ASSERT_EQ(::mkfifo((root / "gate").c_str(), 0600), 0);
    Platform::CapturedRunOptions options;
    options.timeLimitMs = 30000;
    const Platform::CapturedRunResult run =
        Platform::RunCaptured("echo 'prog.cpp:1: error: x'; (cat gate > /dev/null; echo late) & exit 1", options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "prog.cpp:1: error: x\n");
    // Should the child still be there, the gate lets it go.
    const int gate = ::open((root / "gate").c_str(), O_WRONLY | O_NONBLOCK);
    if (gate >= 0)
        ::close(gate);
}

TEST_F(CapturedRunTest, MegabytesAreCutAtTheLimitAndCounted)
{
    Platform::CapturedRunOptions options;
    options.maxBytes = 100000;
    const Platform::CapturedRunResult run =
        Platform::RunCaptured("head -c 5000000 /dev/zero | tr '\\0' x; exit 1", options);
    // The first 100000 bytes are kept while the count goes on to 5000000, so reading continues
    // past the limit and the program can still finish with its own exit code.
    EXPECT_EQ(run.output.size(), 100000u);
    EXPECT_EQ(run.totalBytes, 5000000u);
    EXPECT_EQ(run.exitCode, 1);
}

TEST_F(CapturedRunTest, BytesThatAreNotTextArriveAsTheyAre)
{
    const Platform::CapturedRunResult run = Platform::RunCaptured("printf 'a\\377\\000\\256b'", {});
    // The length 5 is given because the text holds a NUL byte, at which a plain literal would end.
    // The literal is split before b, since b is a hex digit and would be read as part of \xAE.
    EXPECT_EQ(run.output, std::string("a\xFF\0\xAE" "b", 5));
}

TEST_F(CapturedRunTest, KilledProgramReportsItsSignal)
{
    // $$ is the shell's own process id, so the shell that was started kills itself after its echo.
    const Platform::CapturedRunResult run = Platform::RunCaptured("echo before; kill -9 $$", {});
    EXPECT_EQ(run.output, "before\n");
    EXPECT_FALSE(run.exitCode.has_value());
    EXPECT_EQ(run.signal, 9);
}

} // namespace

#else

#include "support/WindowsTestSupport.h"

namespace {

using namespace WindowsTestSupport;

// The stand-in tool told to fail: it prints the message and exits 1.
TEST(CapturedRunTest, StandInThatFailsIsCapturedWithItsCode)
{
    TempFolder tools{"Инструменты ученика"};
    CopyStandIn(tools / "g++.exe");
    ScopedVariable log{L"ZEVRA_STANDIN_LOG", tools / "запуски.log"};
    ScopedVariable fail{L"ZEVRA_STANDIN_FAIL", "a.cpp:3:5: error: 'x' was not declared in this scope"};
    Platform::CapturedRunOptions options;
    int calls = 0;
    options.whileWaiting = [&calls] { ++calls; };
    // The path is in quotes because the folder's name holds a blank.
    const Platform::CapturedRunResult run =
        Platform::RunCaptured("\"" + (tools / "g++.exe") + "\" a.cpp -o a.exe", options);
    EXPECT_EQ(run.exitCode, 1);
    // Looks for the message inside the output, so other text around it does not matter.
    EXPECT_NE(run.output.find("a.cpp:3:5: error: 'x' was not declared in this scope"), std::string::npos) << run.output;
    EXPECT_FALSE(run.timedOut);
    EXPECT_GE(calls, 1);
}

// The captured compiler gets no search variable of another toolchain.
TEST(CapturedRunTest, CompilerRunsWithoutGccsSearchVariables)
{
    TempFolder tools{"Инструменты ученика"};
    CopyStandIn(tools / "g++.exe");
    ScopedVariable log{L"ZEVRA_STANDIN_LOG", tools / "запуски.log"};
    ScopedVariable exec{L"GCC_EXEC_PREFIX", "C:\\Другой MinGW\\"};
    ScopedVariable include{L"Cpath", "C:\\Другой MinGW\\include"};
    ScopedVariable library{L"LIBRARY_PATH", "C:\\Другой MinGW\\lib"};
    Platform::RunCaptured("\"" + (tools / "g++.exe") + "\" a.cpp", {});
    const std::vector<StandInStart> starts = ReadStandInLog(tools / "запуски.log");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].variables.empty()) << starts[0].variables.front();
}

// The compiler ends at once but leaves a child that holds the output pipe
// (here the stand-in, told to stay until a file appears that never does):
// the run reports the compiler's own end and output, not a timeout, and the
// child is stopped with it.
TEST(CapturedRunTest, ChildHoldingTheOutputDoesNotHoldTheRun)
{
    TempFolder tools{"Инструменты ученика"};
    CopyStandIn(tools / "helper.exe");
    ScopedVariable log{L"ZEVRA_STANDIN_LOG", tools / "запуски.log"};
    ScopedVariable stay{L"ZEVRA_STANDIN_STAY", tools / "never"};
    Platform::CapturedRunOptions options;
    options.timeLimitMs = 30000;
    const Platform::CapturedRunResult run = Platform::RunCaptured(
        "cmd.exe /c \"start /b \"\" \"" + (tools / "helper.exe") + "\" & echo a.cpp:1:1: error: x & exit 1\"", options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("a.cpp:1:1: error: x"), std::string::npos) << run.output;
}

TEST(CapturedRunTest, MissingProgramCannotBeStarted)
{
    // A program that cannot be started is an exception, as is an empty command line.
    EXPECT_THROW(Platform::RunCaptured("\"C:\\no such folder\\g++.exe\" a.cpp", {}), Routines::ZevraError);
    EXPECT_THROW(Platform::RunCaptured("", {}), Routines::ZevraError);
}

} // namespace

#endif
