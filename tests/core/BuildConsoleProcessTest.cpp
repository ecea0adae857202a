// The console process, for real. Linux: without a window, and in terminals
// faked by small scripts on PATH, one that runs the command itself and one
// that hands it on and returns at once. Windows: a new console, a batch file
// run by cmd.exe in a Cyrillic folder.
#include "platform/ConsoleProcess.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifdef _WIN32

namespace {

namespace fs = std::filesystem;

class BuildConsoleProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDir = fs::current_path();
        // One folder per test: the tests run in parallel processes.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::temp_directory_path() / fs::u8path("zevra-console-" + test) / fs::u8path("Мои программы");
        fs::remove_all(root.parent_path());
        fs::create_directories(root);
        fs::current_path(root);
    }
    void TearDown() override
    {
        fs::current_path(savedDir);
        fs::remove_all(root.parent_path());
    }
    fs::path root;
    fs::path savedDir;
};

TEST_F(BuildConsoleProcessTest, BatchFileRunsInANewConsoleAndIsAwaited)
{
    std::ofstream(root / "run.bat") << "echo off\r\necho done> marker.txt\r\n";
    auto process = Platform::CreateSystemConsoleProcess({});
    process->WaitForEnd(); // nothing started yet
    process->SetCommandLine("run.bat");
    process->Start();
    process->WaitForEnd();
    EXPECT_TRUE(fs::exists(root / "marker.txt"));
}

TEST_F(BuildConsoleProcessTest, StartFailsForAnEmptyLineAndAMissingProgram)
{
    auto process = Platform::CreateSystemConsoleProcess({});
    for (const char* line : {"", "  ", "zevra-no-such-tool.exe x.c", "\"C:\\no such dir\\g++\" a.c"}) {
        SCOPED_TRACE(line);
        process->SetCommandLine(line);
        EXPECT_THROW(process->Start(), Routines::ZevraError);
    }
}

} // namespace

#else

#include "core/CommandLines.h"
#include "core/Quoting.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BuildConsoleProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("zevra-console-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "program");
        fs::create_directories(root / "work dir");
        savedDir = fs::current_path();
        fs::current_path(root / "work dir");
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", ((root / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::current_path(savedDir);
        fs::remove_all(root);
    }

    void WriteScript(const fs::path& path, const std::string& text)
    {
        std::ofstream(path) << text;
        fs::permissions(path, fs::perms::owner_all);
    }

    std::unique_ptr<Platform::ConsoleProcess> Process(bool newWindow)
    {
        return Platform::CreateSystemConsoleProcess({(root / "program").string() + "/", newWindow});
    }

    std::string Q(const fs::path& path) { return Routines::QuoteForSh(path.string()); }

    fs::path root;
    fs::path savedDir;
    std::string savedPath;
};

TEST_F(BuildConsoleProcessTest, WithoutWindowTheLineRunsThroughShInTheCurrentFolder)
{
    auto process = Process(false);
    process->SetCommandLine("printf '%s' \"$PWD\" > 'out file'; echo second >> 'out file'");
    process->Start();
    process->WaitForEnd();
    std::ifstream in(root / "work dir" / "out file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, (root / "work dir").string() + "second\n");
    process->WaitForEnd(); // ended already: returns at once
}

TEST_F(BuildConsoleProcessTest, WaitWithNothingStartedReturnsAtOnce)
{
    auto process = Process(false);
    process->WaitForEnd();
}

TEST_F(BuildConsoleProcessTest, StartFailsForAnEmptyLineAndAMissingProgram)
{
    auto process = Process(false);
    for (const char* line : {"", "   ", "zevra-no-such-tool x.c", "./missing.exe", "'/no/such dir/g++' a.c"}) {
        SCOPED_TRACE(line);
        process->SetCommandLine(line);
        EXPECT_THROW(process->Start(), Routines::ZevraError);
    }
}

TEST_F(BuildConsoleProcessTest, ProgramFolderIsSearchedBeforePath)
{
    WriteScript(root / "bin" / "zevra-tool", "#!/bin/sh\necho path > result\n");
    auto process = Process(false);
    process->SetCommandLine("zevra-tool");
    process->Start();
    process->WaitForEnd();
    EXPECT_TRUE(fs::exists(root / "work dir" / "result"));
    fs::remove(root / "work dir" / "result");

    WriteScript(root / "program" / "zevra-tool", "#!/bin/sh\necho \"program $1\" > result\n");
    process->SetCommandLine("zevra-tool 'a b'");
    process->Start();
    process->WaitForEnd();
    std::ifstream in(root / "work dir" / "result");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "program a b");
}

TEST_F(BuildConsoleProcessTest, HostileSourceNameRunsNoSecondCommand)
{
    WriteScript(root / "program" / "gcc", "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done > args\n");
    auto process = Process(false);
    const std::string name = "x;touch pwned;'$(touch pwned2)&%P%.c";
    process->SetCommandLine(Routines::CompileLine("", Routines::DocumentKind::C, name, "x", Routines::CommandSyntax::PosixShell));
    process->Start();
    process->WaitForEnd();
    EXPECT_FALSE(fs::exists(root / "work dir" / "pwned"));
    EXPECT_FALSE(fs::exists(root / "work dir" / "pwned2"));
    std::ifstream in(root / "work dir" / "args");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "[-w][" + name + "][-o][x.exe][-finput-charset=cp866]");
}

TEST_F(BuildConsoleProcessTest, TerminalThatRunsTheCommandIsAwaited)
{
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\n[ \"$1\" = -e ] || exit 3\nshift\nexec \"$@\"\n");
    auto process = Process(true);
    process->SetCommandLine("echo done > marker");
    process->Start();
    process->WaitForEnd();
    EXPECT_TRUE(fs::exists(root / "work dir" / "marker"));
}

TEST_F(BuildConsoleProcessTest, TerminalThatReturnsAtOnceStillWaitsForTheCommand)
{
    // The fake terminal hands the command to a background shell that waits
    // at a gate, and exits. The gate opens only after the terminal is gone,
    // so a wait that ended with the terminal would miss the marker.
    const fs::path alive = root / "alive";
    const fs::path gate = root / "gate";
    ASSERT_EQ(::mkfifo(alive.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    WriteScript(root / "bin" / "x-terminal-emulator",
                "#!/bin/sh\nexec 7>" + Q(alive) + "\nshift\n( exec 7>&-; read x < " + Q(gate) +
                    "; exec \"$@\" ) </dev/null >/dev/null 2>&1 &\nexit 0\n");

    std::thread opener([&] {
        const int fd = ::open(alive.c_str(), O_RDONLY);
        char byte;
        while (::read(fd, &byte, 1) > 0) {
        }
        ::close(fd); // the terminal has exited
        std::ofstream(gate) << "go\n";
    });
    auto process = Process(true);
    process->SetCommandLine("echo done > marker");
    process->Start();
    process->WaitForEnd();
    opener.join();
    EXPECT_TRUE(fs::exists(root / "work dir" / "marker"));
}

TEST_F(BuildConsoleProcessTest, FailingTerminalEndsTheWait)
{
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\nexit 1\n");
    auto process = Process(true);
    process->SetCommandLine("echo never > marker");
    process->Start();
    process->WaitForEnd();
    EXPECT_FALSE(fs::exists(root / "work dir" / "marker"));
}

} // namespace
#endif
