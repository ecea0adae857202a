// Programs named like cmd.exe's own commands, run by run.bat and
// compile_run.bat under the real cmd.exe: for every name that cmd keeps for
// itself the pupil's program runs (the stand-in tool, copied under that
// name, logs its start). Without the folder in front, cmd ran its own
// command instead ("echo.exe" printed "exe", "cls.exe" cleared the console).

#include "core/build/BatchFiles.h"
#include "platform/ConsoleProcess.h"
#include "platform/FileSystem.h"
#include "support/WindowsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace WindowsTestSupport;
using Routines::CommandSyntax;
using ::testing::ElementsAre;

// Every internal command of Windows' cmd.exe and of Wine's, and a few of the
// forms in which a name still begins with one.
const char* const kNames[] = {
    "assoc", "break", "call", "cd", "chdir", "choice", "cls", "color", "copy", "ctty",
    "date", "del", "dir", "dpath", "echo", "endlocal", "erase", "exit", "for", "ftype",
    "goto", "help", "if", "keys", "label", "md", "mkdir", "mklink", "more", "move",
    "path", "pause", "popd", "prompt", "pushd", "rd", "rem", "ren", "rename", "rmdir",
    "set", "setlocal", "shift", "start", "time", "title", "type", "ver", "verify", "vol",
    "ECHO", "Cls", "echo.1", "cd+2", "dir[3]", "set=4", "rem 5", "title;6",
};

class WindowsBatchRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder = Platform::CurrentDirectory();
        Platform::ChangeCurrentDirectory(work.Path());
    }
    void TearDown() override { Platform::ChangeCurrentDirectory(savedFolder); }

    // The batch file written into the pupil's folder and run by cmd.exe to its end.
    std::vector<std::string> RunBatch(const std::string& fileName, const std::vector<std::string>& rows)
    {
        WriteBytes(work / fileName, Routines::BatchFileBytes(rows, CommandSyntax::CmdBatch));
        auto process = Platform::CreateSystemConsoleProcess(Platform::ConsoleOptions{OwnFolder(), true});
        process->SetCommandLine(fileName);
        process->Start();
        process->WaitForEnd();
        std::vector<std::string> programs;
        for (const StandInStart& start : ReadStandInLog(log))
            programs.push_back(start.program);
        return programs;
    }

    TempFolder root;
    std::string tools = root.MakeFolder("Компилятор");
    TempFolder work{"Работа ученика"};
    std::string log = root / "запуски.log";
    ScopedVariable logVariable{L"ZEVRA_STANDIN_LOG", log};
    std::string savedFolder;
};

class WindowsBatchOwnCommandsTest : public WindowsBatchRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowsBatchOwnCommandsTest, RunBatRunsThePupilsProgram)
{
    const std::string name = GetParam();
    CopyStandIn(work / (name + ".exe"));
    EXPECT_THAT(RunBatch("run.bat", Routines::RunBatRows(name, CommandSyntax::CmdBatch)), ElementsAre(name + ".exe"));
}

TEST_P(WindowsBatchOwnCommandsTest, CompileRunBatCompilesAndRunsThePupilsProgram)
{
    const std::string name = GetParam();
    CopyStandIn(tools + "\\g++.exe");
    Routines::CompileRunRows rows;
    rows.kind = Routines::DocumentKind::Cpp;
    rows.toolBinDir = tools + "\\";
    rows.sourceName = name + ".cpp";
    rows.baseName = name;
    EXPECT_THAT(RunBatch("compile_run.bat", Routines::CompileRunBatRows(rows, CommandSyntax::CmdBatch)),
                ElementsAre("g++.exe", "g++.exe", name + ".exe"));
}

INSTANTIATE_TEST_SUITE_P(CmdNames, WindowsBatchOwnCommandsTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char c : std::string(info.param))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The fault itself, so that the table above is known to test something: the
// bare row is cmd's own command, and the program never starts.
TEST_F(WindowsBatchRunTest, BareRowsAreCmdsOwnCommands)
{
    for (const std::string name : {"echo", "rem", "cls", "cd"}) {
        SCOPED_TRACE(name);
        CopyStandIn(work / (name + ".exe"));
        std::vector<std::string> rows = Routines::RunBatRows(name, CommandSyntax::CmdBatch);
        ASSERT_EQ(rows[5], ".\\" + name + ".exe");
        rows[5] = name + ".exe";
        EXPECT_THAT(RunBatch("run.bat", rows), ::testing::IsEmpty());
    }
}

} // namespace
