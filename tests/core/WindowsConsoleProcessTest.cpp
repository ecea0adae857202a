// The console process of the Windows build (ProcessUTF8_1's system side):
// a program started with CreateProcessW in a new console, awaited, found by
// the system's search for a bare name, and a clear failure for a missing one.
// The started program is the stand-in tool, which logs how it was started.
// The toolchain's folder comes first on the started program's PATH.

#include "base/Errors.h"
#include "platform/ConsoleProcess.h"
#include "platform/FileSystem.h"
#include "support/WindowsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace WindowsTestSupport;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string OwnVariable(const wchar_t* name)
{
    std::wstring value(32768, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return Utf8(value);
}

// The system's error boxes stay shut for this process and the programs it
// starts (a program whose DLL is missing would otherwise show one).
class QuietErrors {
public:
    QuietErrors() : old_(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX)) {}
    ~QuietErrors() { ::SetErrorMode(old_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    UINT old_;
};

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

// PATH of the started program for a PATH of Zevra and a tool folder. "@"
// stands for the tool folder, "~" for a folder that does not exist.
struct PathCase {
    const char* name;
    const char* ownPath;
    const char* toolFolder;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowsToolFolderPathTest : public WindowsConsoleProcessTest, public ::testing::WithParamInterface<PathCase> {
protected:
    std::string Expand(const std::string& text) const
    {
        std::string result;
        for (const char c : text) {
            if (c == '@')
                result += tools;
            else if (c == '~')
                result += root / "нет такой папки";
            else
                result += c;
        }
        return result;
    }
};

TEST_P(WindowsToolFolderPathTest, StartedProgramGetsTheToolFolderFirstAndZevraKeepsItsPath)
{
    const PathCase& c = GetParam();
    CopyStandIn(tools + "\\g++.exe");
    const std::string ownPath = Expand(c.ownPath);
    ScopedVariable path{L"PATH", ownPath};
    auto process = NewProcess();
    process->SetToolFolder(Expand(c.toolFolder));
    process->SetCommandLine("\"" + tools + "\\g++.exe\" a.cpp");
    process->Start();
    process->WaitForEnd();

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].path, Expand(c.expected));
    EXPECT_EQ(OwnVariable(L"PATH"), ownPath);
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowsToolFolderPathTest, ::testing::Values(
    PathCase{"PutInFront", "C:\\windows\\system32;C:\\windows", "@\\", "@;C:\\windows\\system32;C:\\windows"},
    PathCase{"NotDoubled", "C:\\windows;@\\;C:\\x", "@", "@;C:\\windows;C:\\x"},
    PathCase{"AlreadyFirst", "@;C:\\windows", "@\\", "@;C:\\windows"},
    PathCase{"MissingFolder", "C:\\windows", "~\\", "C:\\windows"},
    PathCase{"NoFolder", "C:\\windows", "", "C:\\windows"},
    PathCase{"NoPath", "", "@\\", "@"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// gcc's search variables that another toolchain may have set reach no
// started program, with or without a tool folder; Zevra keeps its own.
TEST_F(WindowsConsoleProcessTest, StartedProgramGetsNoneOfGccsSearchVariables)
{
    CopyStandIn(tools + "\\g++.exe");
    const wchar_t* const names[] = {L"GCC_EXEC_PREFIX", L"COMPILER_PATH", L"LIBRARY_PATH", L"CPATH",
                                    L"C_INCLUDE_PATH", L"cplus_include_path"};
    std::vector<std::unique_ptr<ScopedVariable>> set;
    for (const wchar_t* name : names)
        set.push_back(std::make_unique<ScopedVariable>(name, "C:\\Другой MinGW\\lib"));
    auto process = NewProcess();
    for (const std::string& folder : {std::string(), tools}) {
        SCOPED_TRACE("tool folder \"" + folder + "\"");
        process->SetToolFolder(folder);
        process->SetCommandLine("\"" + tools + "\\g++.exe\" a.cpp");
        process->Start();
        process->WaitForEnd();
    }
    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_THAT(starts[0].variables, IsEmpty());
    EXPECT_THAT(starts[1].variables, IsEmpty());
    EXPECT_EQ(OwnVariable(L"LIBRARY_PATH"), "C:\\Другой MinGW\\lib");
}

// A PATH as long as the system keeps: the folder does not fit in front, and
// the program still starts with PATH as it is.
TEST_F(WindowsConsoleProcessTest, OverlongPathStillStartsTheProgram)
{
    CopyStandIn(tools + "\\g++.exe");
    std::string ownPath = "C:\\windows\\system32";
    while (ownPath.size() < 32700)
        ownPath += ";C:\\folder" + std::to_string(ownPath.size());
    ScopedVariable path{L"PATH", ownPath};
    ASSERT_TRUE(OwnVariable(L"PATH") == ownPath);
    auto process = NewProcess();
    process->SetToolFolder(tools);
    process->SetCommandLine("\"" + tools + "\\g++.exe\" a.cpp");
    process->Start();
    process->WaitForEnd();

    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].path == ownPath) << starts[0].path.substr(0, 200); // a long text, not printed whole
}

// A program built by the toolchain imports its runtime DLL, which lies only
// in the toolchain's folder: it starts once that folder is on its PATH.
TEST_F(WindowsConsoleProcessTest, ProgramFindsItsRuntimeDllInTheToolFolder)
{
    QuietErrors quiet;
    Copy(TestRuntimeFolder() + kTestRuntimeDll, tools + "\\" + kTestRuntimeDll);
    Copy(StandInWithRuntimePath(), work / "first.exe");
    auto process = NewProcess();
    process->SetCommandLine("first.exe");

    process->Start();
    process->WaitForEnd();
    EXPECT_THAT(ReadStandInLog(log), IsEmpty()) << "the DLL was found without the tool folder";

    process->SetToolFolder(tools + "\\");
    process->Start();
    process->WaitForEnd();
    const std::vector<StandInStart> starts = ReadStandInLog(log);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "first.exe");
    EXPECT_EQ(starts[0].runtime, "zevra-test-runtime");
}

} // namespace
