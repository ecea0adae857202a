// How a program ended, in a pupil's words: the statuses of both systems read
// into the kind of end and its row, and (Linux) real crashing programs built
// by the real g++ and run by the console process, each read back as its cause.
#include "core/build/ProgramExit.h"

#include "platform/ConsoleProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Routines::ExplainProgramEnd;
using Routines::ProgramEndFromStatus;
using Routines::ProgramEndKind;

// Exit statuses go through ProgramEndFromStatus, which sorts them by system, and then
// ExplainProgramEnd, which gives the id, headline and advice shown to the user. The tables check
// this chain on plain numbers for both systems, so they run anywhere. The last test, compiled only
// outside Windows, takes its statuses from a real program that crashes in several ways.
struct StatusCase {
    int status;
    bool windows;
    ProgramEndKind kind;
    const char* id;
    const char* headline; // the whole headline, or nullptr: not checked here
};

// The same number can mean different things: 128 + 11 = 139 is a SIGSEGV crash on Linux but an
// ordinary exit code on Windows. 128 alone is a returned code, as no signal has the number 0. The
// Windows codes need the cast because they exceed the largest int and become negative; the texts
// show them as unsigned, which is why -1 reads 4294967295. The rows with 31 and 0xC0001234 cover
// crashes that have no row of their own and fall back to "other-crash".
const StatusCase kStatuses[] = {
    {0, false, ProgramEndKind::Normal, "normal", ""},
    {0, true, ProgramEndKind::Normal, "normal", ""},
    {1, false, ProgramEndKind::Returned, "returned", "Программа завершилась с кодом 1"},
    {3, false, ProgramEndKind::Returned, "returned", "Программа завершилась с кодом 3"},
    {128, false, ProgramEndKind::Returned, "returned", "Программа завершилась с кодом 128"},
    {255, true, ProgramEndKind::Returned, "returned", "Программа завершилась с кодом 255"},
    // Linux: the shell's 128 + n.
    {128 + 11, false, ProgramEndKind::Crashed, "access-violation",
     "Программа аварийно завершилась: обращение к чужой памяти (сигнал SIGSEGV)."},
    {128 + 7, false, ProgramEndKind::Crashed, "access-violation", nullptr},
    {128 + 8, false, ProgramEndKind::Crashed, "divide-by-zero",
     "Программа аварийно завершилась: деление на ноль (сигнал SIGFPE)."},
    {128 + 4, false, ProgramEndKind::Crashed, "illegal-instruction",
     "Программа аварийно завершилась: недопустимая команда процессора (сигнал SIGILL)."},
    {128 + 6, false, ProgramEndKind::Crashed, "abort",
     "Программа аварийно завершилась: её остановил вызов abort() или исключение, которое никто не перехватил "
     "(сигнал SIGABRT)."},
    {128 + 1, false, ProgramEndKind::Interrupted, "interrupted", nullptr},
    {128 + 2, false, ProgramEndKind::Interrupted, "interrupted", nullptr},
    {128 + 9, false, ProgramEndKind::Interrupted, "interrupted",
     "Программа прервана: её окно закрыли или её остановили, прежде чем она закончила работу."},
    {128 + 15, false, ProgramEndKind::Interrupted, "interrupted", nullptr},
    {128 + 31, false, ProgramEndKind::Crashed, "other-crash",
     "Программа аварийно завершилась: система остановила её из-за ошибки (сигнал 31)."},
    // Windows: the status is the exit code, and 128 + n is only a code.
    {128 + 11, true, ProgramEndKind::Returned, "returned", "Программа завершилась с кодом 139"},
    {static_cast<int>(0xC0000005u), true, ProgramEndKind::Crashed, "access-violation",
     "Программа аварийно завершилась: обращение к чужой памяти (код 0xC0000005)."},
    {static_cast<int>(0xC00000FDu), true, ProgramEndKind::Crashed, "stack-overflow",
     "Программа аварийно завершилась: переполнен стек (код 0xC00000FD)."},
    {static_cast<int>(0xC0000094u), true, ProgramEndKind::Crashed, "divide-by-zero",
     "Программа аварийно завершилась: деление на ноль (код 0xC0000094)."},
    {static_cast<int>(0xC0000095u), true, ProgramEndKind::Crashed, "integer-overflow", nullptr},
    {static_cast<int>(0xC000001Du), true, ProgramEndKind::Crashed, "illegal-instruction",
     "Программа аварийно завершилась: недопустимая команда процессора (код 0xC000001D)."},
    {static_cast<int>(0x40000015u), true, ProgramEndKind::Crashed, "abort", nullptr},
    {static_cast<int>(0xC0000409u), true, ProgramEndKind::Crashed, "stack-buffer-overrun",
     "Программа аварийно завершилась: запись за границу локального массива (код 0xC0000409)."},
    {static_cast<int>(0xC0000374u), true, ProgramEndKind::Crashed, "heap-corruption", nullptr},
    {static_cast<int>(0xC0000135u), true, ProgramEndKind::NotStarted, "dll-not-found",
     "Программа не смогла запуститься: не найдена нужная ей библиотека DLL (код 0xC0000135)."},
    {static_cast<int>(0xC000007Bu), true, ProgramEndKind::NotStarted, "wrong-dll",
     "Программа не смогла запуститься: нужная ей библиотека DLL не того вида (код 0xC000007B)."},
    {static_cast<int>(0xC000013Au), true, ProgramEndKind::Interrupted, "interrupted", nullptr},
    {static_cast<int>(0xC0001234u), true, ProgramEndKind::Crashed, "other-crash",
     "Программа аварийно завершилась: система остановила её из-за ошибки (код 0xC0001234)."},
    // A Windows status on Linux is just a large code (a program cannot return one).
    {-1, false, ProgramEndKind::Returned, "returned", "Программа завершилась с кодом 4294967295"},
};

TEST(ProgramExitTest, StatusesOfBothSystemsGiveTheirKindAndRow)
{
    for (const StatusCase& c : kStatuses) {
        // Names the row in a failure message, since all rows run inside one test.
        SCOPED_TRACE(std::to_string(c.status) + (c.windows ? " windows" : " linux"));
        const Routines::ProgramExitText text = ExplainProgramEnd(ProgramEndFromStatus(c.status, c.windows));
        EXPECT_EQ(text.kind, c.kind);
        EXPECT_EQ(text.id, c.id);
        if (c.headline != nullptr)
            EXPECT_EQ(text.headline, c.headline);
        // Only a crash can be looked for under the debugger; every crash and
        // every DLL failure says what to do.
        EXPECT_EQ(text.canFindLine, c.kind == ProgramEndKind::Crashed);
        if (c.kind == ProgramEndKind::Crashed || c.kind == ProgramEndKind::NotStarted)
            EXPECT_FALSE(text.advice.empty());
        // The row is the headline alone, or the headline, a blank and the advice when there is
        // any. It must not end in a stray blank.
        EXPECT_EQ(Routines::ProgramExitRow(text), text.advice.empty() ? text.headline : text.headline + " " + text.advice);
    }
}

TEST(ProgramExitTest, CrashRowsSayWhatItMeansInAPupilsWords)
{
    // Holds fragments and not whole texts, so the wording around them can change freely. A status
    // is repeated when its row must contain several fragments, as 128 + 11 does for both an array
    // index and endless recursion.
    const struct {
        int status;
        bool windows;
        const char* words;
    } cases[] = {
        {128 + 11, false, "индекс за границей массива"},
        {128 + 11, false, "рекурсия без конца"}, // a stack overflow is SIGSEGV on Linux
        {static_cast<int>(0xC0000005u), true, "индекс за границей массива"},
        {static_cast<int>(0xC00000FDu), true, "рекурсии без конца"},
        {static_cast<int>(0xC00000FDu), true, "очень большом локальном массиве"},
        {128 + 8, false, "делитель не равен нулю"},
        {128 + 6, false, "throw без подходящего catch"},
        {static_cast<int>(0xC0000409u), true, "Проверьте границы циклов"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_NE(Routines::ProgramExitRow(ExplainProgramEnd(ProgramEndFromStatus(c.status, c.windows))).find(c.words),
                  std::string::npos);
    }
}

TEST(ProgramExitTest, DllFailuresNameTheToolchainFolder)
{
    // Both codes mean that a library stopped the program from starting, one because it was not
    // found and the other because it was of the wrong kind. Their advice shares the part that
    // names the folder.
    for (const unsigned code : {0xC0000135u, 0xC000007Bu}) {
        const Routines::ProgramEnd end = ProgramEndFromStatus(static_cast<int>(code), true);
        EXPECT_NE(ExplainProgramEnd(end, "D:\\Edu\\MinGW\\bin").advice.find("в папке компилятора «D:\\Edu\\MinGW\\bin»"),
                  std::string::npos);
        // Without a known folder the advice describes the place in words, so no empty quotation
        // marks appear.
        EXPECT_NE(ExplainProgramEnd(end, "").advice.find("в папке bin компилятора MinGW, которая записана в PATH"),
                  std::string::npos);
    }
}

TEST(ProgramExitTest, CodeThreeOnWindowsMentionsAbort)
{
    // The MinGW runtime's abort() ends a program with code 3.
    const Routines::ProgramExitText windows = ExplainProgramEnd(ProgramEndFromStatus(3, true));
    EXPECT_EQ(windows.headline, "Программа завершилась с кодом 3");
    EXPECT_NE(windows.advice.find("abort()"), std::string::npos);
    EXPECT_TRUE(ExplainProgramEnd(ProgramEndFromStatus(3, false)).advice.empty());
}

#ifndef _WIN32

namespace fs = std::filesystem;

TEST(ProgramExitTest, RealCrashingProgramsOnLinux)
{
    // The blank and the Cyrillic letters check that the path survives both the compile command and
    // the console process.
    const fs::path folder = fs::temp_directory_path() / fs::u8path("zevra-exit-Мои программы");
    // The folder's name is fixed, so what an earlier run left is cleared first; a run that stops
    // at an ASSERT does not reach the removal at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string program = (folder / "crashing").string();
    // The path is quoted for the shell because of the blank in it. ZEVRA_FIXTURES_DIR has to be
    // defined by the build as a string literal.
    const std::string compile = "g++ -O0 '" + std::string(ZEVRA_FIXTURES_DIR) + "/crashing/crashing.cpp' -o '" +
                                program + "' 2>&1";
    // Fatal, since without the program each case below would fail for a reason that has nothing to
    // do with its crash.
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

    // "recursion" expects "access-violation" because running out of stack is a SIGSEGV on Linux,
    // and "throw" expects "abort" because an uncaught exception ends in abort().
    const struct {
        const char* argument;
        ProgramEndKind kind;
        const char* id;
    } cases[] = {
        {"index", ProgramEndKind::Crashed, "access-violation"},
        {"recursion", ProgramEndKind::Crashed, "access-violation"},
        {"divide", ProgramEndKind::Crashed, "divide-by-zero"},
        {"abort", ProgramEndKind::Crashed, "abort"},
        {"throw", ProgramEndKind::Crashed, "abort"},
        {"null", ProgramEndKind::Crashed, "access-violation"},
        {"exit3", ProgramEndKind::Returned, "returned"},
        {"", ProgramEndKind::Normal, "normal"},
    };
    // One process object serves all the cases in turn, so each must set its command, start and
    // wait before the next begins.
    auto process = Platform::CreateSystemConsoleProcess({.programFolder = folder.string(), .newWindow = false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // The redirection hides what the crashing program and the runtime print on the error
        // stream, keeping the test log readable.
        process->SetCommandLine("'" + program + "' " + c.argument + " 2>/dev/null");
        process->Start();
        process->WaitForEnd();
        // Fatal, because the status is dereferenced next and reading an empty optional is
        // undefined.
        ASSERT_TRUE(process->ExitStatus().has_value());
        const Routines::ProgramExitText text = ExplainProgramEnd(ProgramEndFromStatus(*process->ExitStatus(), false));
        EXPECT_EQ(text.kind, c.kind);
        EXPECT_EQ(text.id, c.id);
    }
    fs::remove_all(folder);
}

#endif

} // namespace
