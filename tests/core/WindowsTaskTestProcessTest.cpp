// The task tests' run on Windows with a real program built for it: each
// verdict, the key wait in a console that has no window, the job object
// that stops what the program started, and names with blanks and Cyrillic.
#include "core/tasks/TaskTestRun.h"

#include "platform/TestProcess.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using WindowsTestSupport::Copy;
using WindowsTestSupport::OwnFolder;
using WindowsTestSupport::Wide;

// Runs copies of one real program through RunOneTaskTest and checks the verdict and message of
// each outcome. The fixture makes a folder for the copies; Test writes an input and answer pair
// there, and Run starts the copy named after a mode on that pair. The folder is shared by the
// program, its data and its working directory, and is removed after each test.
class WindowsTaskTestProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = OwnFolder() + "задача " + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryW(Wide(folder).c_str(), nullptr);
        // The copies are identical and Run sets no arguments, so the file name is what tells the
        // modes apart.
        for (const char* mode : {"sum", "keywait", "loop", "crash", "flood", "cp866", "exit3", "children"})
            Copy(OwnFolder() + "zevra_task_subject.exe", folder + mode + ".exe");
    }
    void TearDown() override
    {
        // RemoveDirectoryW removes only an empty folder, so a mode added in SetUp or a new test
        // name must be added to these lists too.
        for (const char* mode : {"sum", "keywait", "loop", "crash", "flood", "cp866", "exit3", "children"})
            ::DeleteFileW(Wide(folder + mode + ".exe").c_str());
        for (const char* name : {"1.in", "1.out", "2.in", "2.out"})
            ::DeleteFileW(Wide(folder + name).c_str());
        ::RemoveDirectoryW(Wide(folder).c_str());
    }

    Routines::TaskTest Test(const std::string& name, const std::string& input, const std::string& answer)
    {
        Routines::TaskTest test;
        test.name = name;
        test.inputPath = folder + name + ".in";
        test.answerPath = folder + name + ".out";
        test.answerName = name + ".out";
        // Binary mode keeps "\r\n" as written instead of turning it into "\r\r\n". The temporary
        // stream closes at the end of the statement, so the file is complete before a program
        // reads it.
        std::ofstream(std::filesystem::path(Wide(test.inputPath)), std::ios::binary) << input;
        std::ofstream(std::filesystem::path(Wide(test.answerPath)), std::ios::binary) << answer;
        return test;
    }

    Routines::TestOutcome Run(const std::string& mode, const Routines::TaskTest& test, int limitMs = 1500)
    {
        Routines::TaskTestRunRequest request;
        request.program = folder + mode + ".exe";
        request.workingFolder = folder;
        request.settings.timeLimitMs = limitMs;
        request.windowsStatus = true;
        request.encoding = Routines::ProgramOutputEncoding("win", Routines::TextEncoding::Cp866);
        return Routines::RunOneTaskTest(request, test, Platform::RunTestProcess, stop);
    }

    std::string folder;
    // Passed to each run and left false here, so no run is cancelled through it.
    std::atomic<bool> stop{false};
};

TEST_F(WindowsTaskTestProcess, VerdictsOfARealProgram)
{
    const auto test = Test("1", "2 3\r\n", "5\r\n");
    struct Case {
        const char* mode;
        Routines::Verdict verdict;
        const char* inDetail;
        int limitMs = 1500;
    };
    // The keywait row depends on the default limit: 1500 ms must appear in the message as 1,50 с.
    // The empty text of the sum row is found in any detail, so that row checks only the verdict.
    const Case cases[] = {
        {"sum", Routines::Verdict::Passed, ""},
        {"loop", Routines::Verdict::TimeLimit, "бесконечный цикл"},
        {"crash", Routines::Verdict::RuntimeError, "0xC0000005"},
        {"exit3", Routines::Verdict::RuntimeError, "кодом 3"},
        // Pipes under Wine are slow: the flood gets time to pass its limit.
        {"flood", Routines::Verdict::OutputTooLarge, "больше 16 МБ", 30000},
        {"keywait", Routines::Verdict::TimeLimit, "за 1,50 с"},
    };
    for (const Case& c : cases) {
        const Routines::TestOutcome outcome = Run(c.mode, test, c.limitMs);
        EXPECT_EQ(outcome.verdict, c.verdict) << c.mode << ": " << outcome.detail << " (" << outcome.output.size()
                                              << " bytes in " << outcome.elapsedMs << " ms)";
        EXPECT_NE(outcome.detail.find(c.inDetail), std::string::npos) << c.mode << ": " << outcome.detail;
    }
}

TEST_F(WindowsTaskTestProcess, Cp866OutputIsComparedAsBytesAndShownDecoded)
{
    // The program's output is the same in both runs; the answers differ in the fourth byte, \xa2
    // against \xa1, which the second message shows decoded as в against б.
    EXPECT_EQ(Run("cp866", Test("1", "", "\x8f\xe0\xa8\xa2\xa5\xe2\r\n")).verdict, Routines::Verdict::Passed);
    EXPECT_EQ(Run("cp866", Test("2", "", "\x8f\xe0\xa8\xa1\xa5\xe2\r\n")).detail,
              "Строка 1: ожидалось «При[б]ет», получено «При[в]ет».");
}

TEST_F(WindowsTaskTestProcess, TheJobStopsWhatTheProgramStarted)
{
    const Routines::TestOutcome outcome = Run("children", Test("1", "", "0\r\n"), 1000);
    EXPECT_EQ(outcome.verdict, Routines::Verdict::TimeLimit);
    // The output collected before the time limit must hold the child's process id; stoul throws,
    // failing the test, if it does not start with a number.
    const DWORD child = static_cast<DWORD>(std::stoul(outcome.output));
    HANDLE handle = ::OpenProcess(SYNCHRONIZE, FALSE, child);
    // A null handle is taken to mean the child is already gone. Otherwise the process handle
    // becomes signalled when the child ends, and the wait allows 5 seconds for that.
    if (handle != nullptr) {
        EXPECT_EQ(::WaitForSingleObject(handle, 5000), WAIT_OBJECT_0) << "the child still runs";
        ::CloseHandle(handle);
    }
}

TEST_F(WindowsTaskTestProcess, MissingInputIsAnUnreadableTest)
{
    // Test writes both files, then the input alone is deleted, so the unreadable verdict must come
    // from the input, and the detail must name it.
    Routines::TaskTest test = Test("1", "2 3\r\n", "5\r\n");
    ::DeleteFileW(Wide(test.inputPath).c_str());
    const Routines::TestOutcome outcome = Run("sum", test);
    EXPECT_EQ(outcome.verdict, Routines::Verdict::TestUnreadable);
    EXPECT_NE(outcome.detail.find("1.in"), std::string::npos) << outcome.detail;
}

} // namespace
