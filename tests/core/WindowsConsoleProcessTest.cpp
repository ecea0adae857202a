// The console process of the Windows build (ProcessUTF8_1's system side):
// a program started with CreateProcessW in a new console, awaited, found by
// the system's search for a bare name, and a clear failure for a missing one.
// The started program is the stand-in tool, which logs how it was started.

#include "base/Errors.h"
#include "platform/ConsoleProcess.h"
#include "platform/FileSystem.h"
#include "support/WindowsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace WindowsTestSupport;
using ::testing::ElementsAre;

class WindowsConsoleProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder = Platform::CurrentDirectory();
        Platform::ChangeCurrentDirectory(work.Path());
    }
    void TearDown() override { Platform::ChangeCurrentDirectory(savedFolder); }

    std::unique_ptr<Platform::ConsoleProcess> NewProcess()
    {
        return Platform::CreateSystemConsoleProcess(Platform::ConsoleOptions{OwnFolder(), true});
    }

    TempFolder root;
    std::string tools = root.MakeFolder("Компилятор с пробелом");
    TempFolder work{"Работа ученика"};
    std::string log = root / "запуски.log";
    ScopedVariable logVariable{L"ZEVRA_STANDIN_LOG", log};
    std::string savedFolder;
};

TEST_F(WindowsConsoleProcessTest, StartsTheProgramAndWaitsForIt)
{
    CopyStandIn(tools + "\\g++.exe");
    auto process = NewProcess();
    process->WaitForEnd(); // nothing started yet: returns at once
    const std::string line = "\"" + tools + "\\g++.exe\" \"моя программа.cpp\" -o \"моя программа.exe\"";
    process->SetCommandLine(line);
    EXPECT_EQ(process->CommandLine(), line);

    process->Start();
    process->WaitForEnd();

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "g++.exe");
    EXPECT_EQ(starts[0].line, line);
    EXPECT_THAT(starts[0].arguments, ElementsAre("моя программа.cpp", "-o", "моя программа.exe"));
    EXPECT_EQ(starts[0].folder, work.Path());
    EXPECT_TRUE(Exists(work / "моя программа.exe")); // written before the wait ended
}

TEST_F(WindowsConsoleProcessTest, ExitStatusOfTheAwaitedProgramIsReported)
{
    CopyStandIn(tools + "\\g++.exe");
    auto process = NewProcess();
    EXPECT_EQ(process->ExitStatus(), std::nullopt);
    process->SetCommandLine("\"" + tools + "\\g++.exe\" a.cpp -o a.exe");
    process->Start();
    process->WaitForEnd();
    EXPECT_EQ(process->ExitStatus(), 0);
    {
        ScopedVariable fail{L"ZEVRA_STANDIN_FAIL", "a.cpp:1:1: error: expected ';' before 'x'"};
        process->Start();
        process->WaitForEnd();
    }
    EXPECT_EQ(process->ExitStatus(), 1);
    EXPECT_FALSE(process->LacksTerminal());
}

TEST_F(WindowsConsoleProcessTest, WaitsForTheLatestOfSeveralStarts)
{
    CopyStandIn(tools + "\\strip.exe");
    CopyStandIn(tools + "\\upx.exe");
    auto process = NewProcess();
    process->SetCommandLine("\"" + tools + "\\strip.exe\" first.exe");
    process->Start();
    process->WaitForEnd();
    process->SetCommandLine("\"" + tools + "\\upx.exe\" first.exe");
    process->Start();
    process->WaitForEnd();

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].program, "strip.exe");
    EXPECT_EQ(starts[1].program, "upx.exe");
}

TEST_F(WindowsConsoleProcessTest, MissingProgramFailsNamingTheProgram)
{
    auto process = NewProcess();
    const std::string program = tools + "\\нет такой программы.exe";
    process->SetCommandLine("\"" + program + "\" a.cpp");
    try {
        process->Start();
        FAIL() << "a missing program was started";
    } catch (const Routines::ZevraError& error) {
        EXPECT_EQ(std::string(error.what()), "Не удалось запустить программу \"" + program + "\": программа не найдена.");
    }
    process->WaitForEnd(); // a failed start leaves nothing to wait for

    process->SetCommandLine("");
    EXPECT_THROW(process->Start(), Routines::ZevraError);
}

// The system's search for a bare name looks in the starting program's own
// folder before the current folder: that is how "upx" beside zevra.exe is found.
TEST_F(WindowsConsoleProcessTest, BareNameIsFoundInTheProgramsOwnFolderFirst)
{
    const std::string besideProgram = OwnFolder() + "zevra-bare-name-probe.exe";
    const std::string inCurrentFolder = work / "zevra-bare-name-probe.exe";
    CopyStandIn(besideProgram);
    CopyStandIn(inCurrentFolder);
    ScopedVariable ownLogs{L"ZEVRA_STANDIN_LOG", ""}; // each copy logs beside itself

    auto process = NewProcess();
    process->SetCommandLine("zevra-bare-name-probe first.exe");
    process->Start();
    process->WaitForEnd();

    const std::vector<StandInStart> besideStarts = ReadStandInLog(besideProgram + ".log");
    const bool currentStarted = Exists(inCurrentFolder + ".log");
    ::DeleteFileW(Wide(besideProgram).c_str());
    ::DeleteFileW(Wide(besideProgram + ".log").c_str());
    ASSERT_EQ(besideStarts.size(), 1u);
    EXPECT_THAT(besideStarts[0].arguments, ElementsAre("first.exe"));
    EXPECT_FALSE(currentStarted);
}

} // namespace
