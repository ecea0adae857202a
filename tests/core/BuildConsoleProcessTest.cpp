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
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"", "Не удалось запустить программу: командная строка пуста."},
        {"  ", "Не удалось запустить программу: командная строка пуста."},
        {"zevra-no-such-tool.exe x.c", "Не удалось запустить программу \"zevra-no-such-tool.exe\": программа не найдена."},
        {"\"C:\\no such dir\\g++\" a.c", "Не удалось запустить программу \"C:\\no such dir\\g++\": программа не найдена."},
    };
    auto process = Platform::CreateSystemConsoleProcess({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        process->SetCommandLine(c.line);
        try {
            process->Start();
            ADD_FAILURE() << "started";
        } catch (const Routines::ZevraError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

} // namespace

#else

#include "core/build/BuildReport.h"
#include "core/build/CommandLines.h"
#include "core/build/Quoting.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

TEST_F(BuildConsoleProcessTest, WaitWithNothingStartedReturnsAtOnceAndLeavesOtherChildrenAlone)
{
    // A child of the test's own that has ended but is not yet collected: a
    // wait that took any child instead of its own would collect it.
    const pid_t own = ::fork();
    if (own == 0)
        ::_exit(7);
    ASSERT_GT(own, 0);
    siginfo_t ended{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(own), &ended, WEXITED | WNOWAIT), 0);

    auto process = Process(false);
    process->WaitForEnd();

    int status = 0;
    ASSERT_EQ(::waitpid(own, &status, WNOHANG), own) << "the wait collected a child it did not start";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(BuildConsoleProcessTest, StartFailsForAnEmptyLineAndAMissingProgram)
{
    std::ofstream(root / "program" / "not-runnable") << "#!/bin/sh\n";
    fs::permissions(root / "program" / "not-runnable", fs::perms::owner_read | fs::perms::owner_write);
    const std::string notRunnable = (root / "program" / "not-runnable").string();
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"", "Не удалось запустить программу: командная строка пуста."},
        {"   ", "Не удалось запустить программу: командная строка пуста."},
        {"zevra-no-such-tool x.c", "Не удалось запустить программу \"zevra-no-such-tool\": программа не найдена."},
        {"./missing.exe", "Не удалось запустить программу \"./missing.exe\": программа не найдена."},
        {"'/no/such dir/g++' a.c", "Не удалось запустить программу \"/no/such dir/g++\": программа не найдена."},
        {Q(notRunnable) + " a.c", "Не удалось запустить программу \"" + notRunnable + "\": нет прав на запуск."},
    };
    auto process = Process(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        process->SetCommandLine(c.line);
        try {
            process->Start();
            ADD_FAILURE() << "started";
        } catch (const Routines::ZevraError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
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

// The toolchain's folder comes first on the started command's PATH, and a
// bare name there is found; Zevra's own PATH stays as it is.
TEST_F(BuildConsoleProcessTest, ToolFolderComesFirstOnTheCommandsPath)
{
    fs::create_directories(root / "tools");
    WriteScript(root / "tools" / "zevra-runtime-tool", "#!/bin/sh\nprintf '%s' \"$PATH\" > path\n");
    const std::string ownPath = std::getenv("PATH");
    const std::string tools = (root / "tools").string();
    auto process = Process(false);
    auto childPath = [&](const std::string& folder, const std::string& line) {
        process->SetToolFolder(folder);
        process->SetCommandLine(line);
        process->Start();
        process->WaitForEnd();
        std::ifstream in(root / "work dir" / "path");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string printPath = "printf '%s' \"$PATH\" > path";

    EXPECT_EQ(childPath(tools + "/", "zevra-runtime-tool"), tools + ":" + ownPath);
    EXPECT_EQ(childPath((root / "no such folder").string() + "/", printPath), ownPath);
    EXPECT_EQ(childPath("", printPath), ownPath);
    EXPECT_EQ(std::getenv("PATH"), ownPath);

    // Already on PATH: moved to the front, not doubled.
    ::setenv("PATH", (ownPath + ":" + tools + "/").c_str(), 1);
    EXPECT_EQ(childPath(tools, printPath), tools + ":" + ownPath);

    // A PATH as long as the system passes on: the command starts with it as it is.
    std::string longPath = ownPath;
    while (longPath.size() < 131060)
        longPath += ":/zevra/folder" + std::to_string(longPath.size());
    longPath.resize(131060); // with "PATH=" and its NUL just below the 128 KiB a variable may have
    ::setenv("PATH", longPath.c_str(), 1);
    EXPECT_TRUE(childPath(tools, printPath) == longPath); // a long text, not printed
}

// gcc's search variables, which another toolchain may have set, reach no
// started command; Zevra itself keeps them, and so does every other variable.
TEST_F(BuildConsoleProcessTest, CommandsStartWithoutGccsSearchVariables)
{
    const std::vector<std::string> names = {"GCC_EXEC_PREFIX", "COMPILER_PATH", "LIBRARY_PATH", "CPATH",
                                            "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH"};
    for (const std::string& name : names)
        ::setenv(name.c_str(), "/other/toolchain", 1);
    ::setenv("ZEVRA_KEPT_VARIABLE", "kept", 1);
    auto process = Process(false);
    for (const std::string folder : {std::string(), (root / "bin").string()}) {
        SCOPED_TRACE("tool folder \"" + folder + "\"");
        process->SetToolFolder(folder);
        process->SetCommandLine("env > variables");
        process->Start();
        process->WaitForEnd();
        std::ifstream in(root / "work dir" / "variables");
        const std::string variables((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& name : names)
            EXPECT_EQ(("\n" + variables).find("\n" + name + "="), std::string::npos) << name;
        EXPECT_NE(variables.find("ZEVRA_KEPT_VARIABLE=kept"), std::string::npos);
    }
    for (const std::string& name : names) {
        EXPECT_STREQ(std::getenv(name.c_str()), "/other/toolchain");
        ::unsetenv(name.c_str());
    }
    ::unsetenv("ZEVRA_KEPT_VARIABLE");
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

// With the real g++: a source "@rsp.cpp" beside a file "rsp.cpp" full of
// options is never read as a response file whose -wrapper would run a
// command; "@solo.cpp" and "-x.cpp" are built like any other source.
TEST_F(BuildConsoleProcessTest, RealCompilerReadsANameWithADashAsASource)
{
    if (::access("/usr/bin/g++", X_OK) != 0)
        GTEST_SKIP() << "g++ is not installed";
    const fs::path work = root / "work dir";
    std::ofstream(work / "rsp.cpp") << "-wrapper '/bin/sh,-c,touch PWNED'\n";
    for (const char* source : {"@rsp.cpp", "@solo.cpp", "-x.cpp"})
        std::ofstream(work / source) << "int main() { return 0; }\n";
    auto process = Process(false);
    const auto compile = [&](const std::string& source, const std::string& base) {
        process->SetCommandLine(
            Routines::CompileLine("", Routines::DocumentKind::Cpp, source, base, Routines::CommandSyntax::PosixShell));
        process->Start();
        process->WaitForEnd();
    };
    // A source beginning with "@" gets no compile line at all.
    EXPECT_THROW(compile("@rsp.cpp", "@rsp"), Routines::BuildProblem);
    EXPECT_FALSE(fs::exists(work / "PWNED"));
    compile("-x.cpp", "-x");
    EXPECT_TRUE(fs::exists(work / "-x.exe"));
}

TEST_F(BuildConsoleProcessTest, TerminalThatRunsTheCommandIsAwaitedAndLeavesNothingBehind)
{
    // The fake terminal notes the status FIFO it was given: /bin/sh -c SHELL zevra FIFO LINE.
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\n[ \"$1\" = -e ] || exit 3\nshift\nprintf %s \"$5\" > " +
                                                          Q(root / "fifo") + "\nexec \"$@\"\n");
    auto process = Process(true);
    process->SetCommandLine("echo done > marker");
    process->Start();
    process->WaitForEnd();
    EXPECT_TRUE(fs::exists(root / "work dir" / "marker"));
    std::ifstream noted(root / "fifo");
    const fs::path fifo((std::istreambuf_iterator<char>(noted)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(fifo.empty());
    // Removed with its folder by the time the status has come.
    EXPECT_FALSE(fs::exists(fifo)) << fifo;
    EXPECT_FALSE(fs::exists(fifo.parent_path())) << fifo.parent_path();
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

// xterm, here behind x-terminal-emulator, gets a TrueType font with Cyrillic
// and a larger window, and the terminal a UTF-8 character type when the
// locale has none; the command still runs and is awaited.
TEST_F(BuildConsoleProcessTest, XtermGetsAReadableFontAndAUtf8CharacterType)
{
    WriteScript(root / "bin" / "xterm",
                "#!/bin/sh\nprintf '[%s]' \"$@\" > " + Q(root / "arguments") + "\necho \"$LC_CTYPE\" > " +
                    Q(root / "ctype") + "\nwhile [ \"$1\" != -e ]; do shift; done\nshift\nexec \"$@\"\n");
    fs::create_symlink(root / "bin" / "xterm", root / "bin" / "x-terminal-emulator");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? value : "");
        ::unsetenv(name);
    }
    auto process = Process(true);
    process->SetCommandLine("echo done > marker");
    process->Start();
    process->WaitForEnd();
    EXPECT_EQ(std::getenv("LC_CTYPE"), nullptr); // the editor's own environment stays as it was
    for (const auto& [name, value] : saved) {
        if (!value.empty())
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    EXPECT_TRUE(fs::exists(root / "work dir" / "marker"));
    std::ifstream arguments(root / "arguments");
    std::string text;
    std::getline(arguments, text);
    EXPECT_TRUE(text.starts_with("[-fa][DejaVu Sans Mono][-fs][12][-geometry][100x30][-e][/bin/sh][-c]")) << text;
    std::ifstream ctype(root / "ctype");
    std::getline(ctype, text);
    EXPECT_EQ(text, "C.UTF-8");
}

TEST_F(BuildConsoleProcessTest, WithoutWindowTheCommandsStatusIsReported)
{
    auto process = Process(false);
    EXPECT_EQ(process->ExitStatus(), std::nullopt); // nothing awaited yet
    struct Case {
        const char* line;
        int status;
    };
    for (const Case& c : {Case{"sh -c 'exit 3'", 3}, Case{"true", 0}, Case{"sh -c 'kill -9 $$'", 137}}) {
        SCOPED_TRACE(c.line);
        process->SetCommandLine(c.line);
        process->Start();
        process->WaitForEnd();
        EXPECT_EQ(process->ExitStatus(), c.status);
    }
}

TEST_F(BuildConsoleProcessTest, TerminalReportsTheCommandsStatusNotItsOwn)
{
    // A terminal that always ends well, whatever its command did.
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\nshift\n\"$@\"\nexit 0\n");
    auto process = Process(true);
    for (const char* line : {"sh -c 'exit 5'", "true"}) {
        SCOPED_TRACE(line);
        process->SetCommandLine(line);
        process->Start();
        process->WaitForEnd();
        EXPECT_EQ(process->ExitStatus(), std::string(line) == "true" ? 0 : 5);
    }
    // A terminal that hands the command on and returns at once.
    WriteScript(root / "bin" / "x-terminal-emulator",
                "#!/bin/sh\nshift\n( exec \"$@\" ) </dev/null >/dev/null 2>&1 &\nexit 0\n");
    process->SetCommandLine("sh -c 'exit 7'");
    process->Start();
    process->WaitForEnd();
    EXPECT_EQ(process->ExitStatus(), 7);
}

TEST_F(BuildConsoleProcessTest, TerminalClosedBeforeTheCommandEndedLeavesTheStatusUnknown)
{
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\nshift\nexec \"$@\"\n");
    auto process = Process(true);
    process->SetCommandLine("kill -9 $PPID; sleep 1");
    process->Start();
    process->WaitForEnd();
    EXPECT_EQ(process->ExitStatus(), std::nullopt);
}

// A look at the latest process never blocks: while the command waits at a
// gate it has not ended; once it has, the look counts as the wait, with the
// status and the run time the shell in the terminal measured.
TEST_F(BuildConsoleProcessTest, LookingWhetherTheCommandEndedDoesNotWait)
{
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\nshift\nexec \"$@\"\n");
    const fs::path gate = root / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    WriteScript(root / "bin" / "zevra-gated", "#!/bin/sh\nread x < " + Q(gate) + "\nexit 4\n");
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "no window");
        auto process = Process(terminal);
        EXPECT_TRUE(process->HasEnded()); // nothing started
        process->SetCommandLine("zevra-gated");
        process->Start();
        EXPECT_FALSE(process->HasEnded());
        EXPECT_FALSE(process->HasEnded());
        EXPECT_EQ(process->ExitStatus(), std::nullopt);
        std::ofstream(gate) << "go\n";
        while (!process->HasEnded()) {
        }
        EXPECT_EQ(process->ExitStatus(), 4);
        ASSERT_TRUE(process->RunSeconds().has_value());
        EXPECT_GE(*process->RunSeconds(), 0.0);
        EXPECT_LT(*process->RunSeconds(), 300.0);
        EXPECT_FALSE(process->ClosedBeforeReport());
        process->WaitForEnd(); // already seen: returns at once
        EXPECT_EQ(process->ExitStatus(), 4);
    }
}

TEST_F(BuildConsoleProcessTest, ATerminalClosedWhileTheCommandRanIsTold)
{
    // The shell in the terminal is killed, as closing the window does.
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\nshift\nexec \"$@\"\n");
    auto process = Process(true);
    process->SetCommandLine("kill -9 $PPID; sleep 1");
    process->Start();
    process->WaitForEnd();
    EXPECT_EQ(process->ExitStatus(), std::nullopt);
    EXPECT_TRUE(process->ClosedBeforeReport());
    // A command that ended by itself was not closed.
    process->SetCommandLine("true");
    process->Start();
    process->WaitForEnd();
    EXPECT_FALSE(process->ClosedBeforeReport());
    // A terminal that fails before any shell runs leaves nothing to tell.
    WriteScript(root / "bin" / "x-terminal-emulator", "#!/bin/sh\nexit 3\n");
    process->SetCommandLine("true");
    process->Start();
    process->WaitForEnd();
    EXPECT_FALSE(process->ClosedBeforeReport());
}

TEST_F(BuildConsoleProcessTest, NoTerminalOnPathIsToldWhenWindowsAreWanted)
{
    ::setenv("PATH", (root / "bin").c_str(), 1);
    EXPECT_TRUE(Process(true)->LacksTerminal());
    EXPECT_FALSE(Process(false)->LacksTerminal()); // no display: running without a window is meant
    WriteScript(root / "bin" / "xterm", "#!/bin/sh\nexit 0\n");
    EXPECT_FALSE(Process(true)->LacksTerminal());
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

// A kept output is what the console showed, in its order, with the
// command's own status; the console still shows it. In a locale whose
// messages are not English nothing is kept, so the build reads a captured
// run instead.
TEST_F(BuildConsoleProcessTest, KeptOutputIsWhatTheConsoleShowedWithTheSameStatus)
{
    const char* savedAll = std::getenv("LC_ALL");
    const std::string saved = savedAll ? savedAll : "";
    ::setenv("LC_ALL", "C", 1);
    // A terminal whose screen is a file.
    WriteScript(root / "bin" / "x-terminal-emulator",
                "#!/bin/sh\nshift\nexec \"$@\" >" + Q(root / "screen") + " 2>&1\n");
    const std::string line = "printf 'out\\n'; printf 'err\\n' >&2; printf 'more'; exit 3";
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "no window");
        auto process = Process(terminal);
        EXPECT_EQ(process->TakeKeptOutput(1000), std::nullopt); // nothing run
        process->SetCommandLine(line);
        ASSERT_TRUE(process->KeepNextOutput());
        process->Start();
        process->WaitForEnd();
        EXPECT_EQ(process->ExitStatus(), 3);
        const auto kept = process->TakeKeptOutput(1000);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->text, "out\nerr\nmore");
        EXPECT_EQ(kept->totalBytes, 12u);
        if (terminal) {
            std::ifstream in(root / "screen");
            const std::string screen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(screen, "out\nerr\nmore");
        }
        EXPECT_EQ(process->TakeKeptOutput(1000), std::nullopt); // taken once
        // Only the start after the request keeps; a cut copy counts it all.
        process->SetCommandLine("printf abcdef");
        ASSERT_TRUE(process->KeepNextOutput());
        process->Start();
        process->WaitForEnd();
        const auto cut = process->TakeKeptOutput(4);
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->text, "abcd");
        EXPECT_EQ(cut->totalBytes, 6u);
        process->Start();
        process->WaitForEnd();
        EXPECT_EQ(process->TakeKeptOutput(1000), std::nullopt);
    }
    for (const char* other : {"ru_RU.UTF-8", "de_DE"}) {
        ::setenv("LC_ALL", other, 1);
        EXPECT_FALSE(Process(false)->KeepNextOutput()) << other;
    }
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_TRUE(Process(false)->KeepNextOutput());
    if (savedAll)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
#endif
