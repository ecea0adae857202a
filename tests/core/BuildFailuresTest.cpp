// A build or run that does not work: the compiler's status read, the compile
// line run again captured and read into rows, nothing after a failed compile,
// the old program removed first, and one Russian row for each dead end.
#include "core/build/BatchFiles.h"
#include "core/build/BuildCommands.h"
#include "core/build/BuildReport.h"
#include "core/text/CodePages.h"

#include "base/Errors.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Routines::DocumentKind;
using Events = std::vector<std::string>;

// Records starts and waits; the compiler's status, the failure of starts and
// a missing terminal are set by the test. At each start it notes whether the
// program file named by watchFile exists.
class FakeProcess : public Platform::ConsoleProcess {
public:
    // Only keeps the line. Nothing is recorded until Start, so a line that is set but not started
    // leaves no event.
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    // A refused start throws before anything is recorded, so events holds only the starts that
    // succeeded, and an empty list proves that nothing ran.
    void Start() override
    {
        // rfind with position 0 is a prefix test. An empty prefix would match every line, so
        // failStartOf is checked for being empty first.
        if (failStarts || (!failStartOf.empty() && line_.rfind(failStartOf, 0) == 0))
            throw Routines::ZevraError("Не удалось запустить программу \"" + line_ + "\": программа не найдена.");
        events.push_back("start " + line_);
        // The file is looked at during the start itself, because a check after the build could not
        // tell whether it was removed before or after the compiler began.
        if (!watchFile.empty())
            existedAtStart.push_back(fs::exists(watchFile));
    }
    void WaitForEnd() override { events.push_back("wait"); }
    std::optional<int> ExitStatus() const override { return status; }
    bool LacksTerminal() const override { return noTerminal; }

    Events events;
    // Empty means that the status is not known, which the build treats differently from a non-zero
    // status.
    std::optional<int> status;
    bool failStarts = false;
    std::string failStartOf; // starts of lines that begin so fail
    bool noTerminal = false;
    // An empty name turns the watching off. Give a full path, so that the answer does not depend
    // on the current folder.
    std::string watchFile;
    // One entry for each successful start while watchFile is set, in the order of the starts.
    std::vector<bool> existedAtStart;

private:
    std::string line_;
};

// Gives each test a fresh folder, a Linux program state and a fake process. A test steers a build
// through two separate answers: process.status for the ordinary compiler run, and captured for the
// second run whose output is read.
class BuildFailuresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so that TearDown can leave the test folder before deleting it; the compile lines
        // use bare file names and so depend on the current folder.
        savedDir = fs::current_path();
        // The process id keeps test programs that run at the same time apart. The last part has a
        // space and Russian letters, so every test also covers such a path.
        folder = fs::temp_directory_path() / ("zevra-failures-" + std::to_string(::getpid())) / "Мои программы";
        // Clears what a stopped run with the same process id may have left. A missing folder is no
        // error for remove_all.
        fs::remove_all(folder.parent_path());
        fs::create_directories(folder);
        state.OsTag = "linux";
        state.BinSubdir = "/bin/";
        state.PathDelim = "/";
        // The source name decides the program's name: prog.c gives prog.exe here, even with the
        // Linux tag.
        state.FilePath = (folder / "prog.c").string();
        state.CompileRunBatName = "compile_run.sh";
    }
    void TearDown() override
    {
        // The current folder is restored first, so that the process does not stand in a folder
        // that is being deleted.
        fs::current_path(savedDir);
        // One test takes the write permission from the folder, and without it an ordinary user
        // could not remove the files inside. This has to come before remove_all.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder.parent_path());
    }

    // The context works on the fixture's own state and process, so a test may change either after
    // this call and the build sees the change. The context must not outlive the fixture.
    Routines::BuildContext Context()
    {
        Routines::BuildContext context{state, "int main() { x }", true, true, process, nullptr};
        // Stands in for the captured run: it notes the line and returns captured as it is at the
        // moment of the call, so a test may also fill captured after making the context.
        context.runCaptured = [this](const std::string& line) {
            capturedLines.push_back(line);
            return captured;
        };
        return context;
    }

    fs::path savedDir;
    fs::path folder;
    Routines::ProgramState state;
    FakeProcess process;
    // What each captured run returns; it has no effect unless the build asks for one.
    Platform::CapturedRunResult captured;
    std::vector<std::string> capturedLines;
};

TEST_F(BuildFailuresTest, FailedCompilerIsRunAgainCapturedAndNothingFollows)
{
    // This status alone makes the build run the compiler again; the exit code in captured belongs
    // to that second run.
    process.status = 1;
    captured.exitCode = 1;
    // The text is plain ASCII, so column 16, the closing brace of "int main() { x }", is the same
    // counted in bytes or in characters.
    captured.output = "prog.c: In function 'main':\nprog.c:1:16: error: expected ';' before '}' token\n"
                      "    1 | int main() { x }\n      |                ^\n";
    // Equal to the size of the output, which means that nothing was cut off.
    captured.totalBytes = captured.output.size();
    Routines::BuildContext context = Context();
    const Routines::BuildReport report = Routines::CompileC(context);

    const std::string line = "gcc -w prog.c -o prog.exe -finput-charset=cp866";
    EXPECT_EQ(process.events, (Events{"start " + line, "wait"})); // no strip, no upx
    // The second run must use exactly the line of the first, or its messages might describe
    // another build.
    EXPECT_EQ(capturedLines, std::vector<std::string>{line});
    ASSERT_TRUE(report.failed);
    // Four lines of output give one error row: the "In function" line, the quoted source and the
    // caret line get no rows of their own. The other row is the count.
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.messages[0].kind, Routines::MessageKind::Notice); // the count of errors
    const Routines::BuildMessage& error = report.messages[1];
    EXPECT_EQ(error.kind, Routines::MessageKind::Error);
    EXPECT_EQ(error.line, 1);
    EXPECT_EQ(error.column, 16);
    EXPECT_TRUE(error.inDocument);
    EXPECT_EQ(error.explanationId, "semicolon");
    // Only the beginning is compared, so the explanation may go on after these words. The arrow
    // starts it on a second line of the row.
    EXPECT_EQ(Routines::RowText(error).rfind("prog.c, строка 1, столбец 16: ошибка: expected ';' before '}' token\n→ "
                                             "Пропущена точка с запятой",
                                             0),
              0u)
        << Routines::RowText(error);
}

TEST_F(BuildFailuresTest, WorkingCompilerAndUnknownStatusKeepTheBuildAsItWas)
{
    // Status 0 and an unknown status must behave alike: only a status known to be non-zero counts
    // as a failed compile.
    for (const std::optional<int> status : {std::optional<int>(0), std::optional<int>()}) {
        // Both passes share one fake process; without clearing, the second would count twelve
        // events instead of six.
        process.events.clear();
        process.status = status;
        Routines::BuildContext context = Context();
        const Routines::BuildReport report = Routines::CompileC(context);
        EXPECT_FALSE(report.failed);
        EXPECT_TRUE(report.messages.empty());
        EXPECT_EQ(process.events.size(), 6u); // compile, wait, wait, strip, wait, upx
    }
    // No second compile takes place unless the first is known to have failed.
    EXPECT_TRUE(capturedLines.empty());
}

TEST_F(BuildFailuresTest, WhatTheCapturedRunCouldNotGiveIsSaid)
{
    process.status = 1;
    struct Case {
        const char* name;
        Platform::CapturedRunResult run;
        const char* said;
    };
    Platform::CapturedRunResult hung;
    // A stopped run may still have given some output, and the report has to mention the time limit
    // as well as show the message.
    hung.timedOut = true;
    hung.output = "prog.c:1:1: error: x\n";
    hung.totalBytes = hung.output.size();
    Platform::CapturedRunResult killed;
    // A run ended by a signal has no exit code to report, so only the signal is set and the row
    // must name its number.
    killed.signal = 9;
    Platform::CapturedRunResult huge;
    huge.exitCode = 1;
    huge.output = "prog.c:1:1: error: x\n";
    // 5 << 20 is 5242880 bytes, and divided by 1024 that is the 5120 КБ of the expected text. The
    // 21 bytes kept are shown as 1 КБ, not as 0.
    huge.totalBytes = 5u << 20;
    Platform::CapturedRunResult foreign;
    foreign.exitCode = 1;
    foreign.output = "prog.c:1:1: error: \xAE\xE8\xA8\xA1\xAA\xA0\n"; // Russian words the document does not hold
    foreign.totalBytes = foreign.output.size();
    Platform::CapturedRunResult silent;
    // The output stays empty, so the exit code is all that the report can tell.
    silent.exitCode = 1;
    const Case cases[] = {
        {"hung", hung, "не закончил работу за 60 с и был остановлен"},
        {"killed", killed, "был прерван (сигнал 9)"},
        {"huge", huge, "Компилятор вывел 5120 КБ, показаны первые 1 КБ."},
        {"foreign", foreign, "Русские буквы в сообщениях компилятора выше могут быть показаны неверно"},
        {"silent", silent, "завершился с кодом 1 и ничего не сообщил"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before CompileC, which asks for the captured run while it works.
        captured = c.run;
        Routines::BuildContext context = Context();
        const Routines::BuildReport report = Routines::CompileC(context);
        ASSERT_TRUE(report.failed);
        // All messages are joined, because the test asks only that the words appear, not in which
        // row.
        std::string all;
        for (const Routines::BuildMessage& message : report.messages)
            all += message.text + "\n";
        EXPECT_NE(all.find(c.said), std::string::npos) << all;
    }
}

TEST_F(BuildFailuresTest, TooManyMessagesAreCutAndCounted)
{
    process.status = 1;
    for (int i = 1; i <= 1000; ++i)
        captured.output += "prog.c:" + std::to_string(i) + ":1: error: x\n";
    captured.totalBytes = captured.output.size();
    captured.exitCode = 1;
    Routines::BuildContext context = Context();
    const Routines::BuildReport report = Routines::CompileC(context);
    // Two rows come on top of the limit: the summary and the closing note. With the 300 named in
    // that note, this makes 302 rows, while the summary still counts all 1000 errors.
    EXPECT_EQ(report.messages.size(), Routines::kMostDiagnosticRows + 2);
    // The summary, the first error right after it, what could not be shown at the end.
    EXPECT_EQ(report.messages[0].text, "Компиляция не удалась. Ошибок: 1000, предупреждений: 0.");
    EXPECT_EQ(report.messages[1].line, 1);
    EXPECT_EQ(report.messages.back().text, "Показаны первые 300 сообщений из 1000.");
}

// A direction control in the compiler's output (from a name or a string of
// the source) would reorder the row on screen; it shows as its abbreviation,
// as in the HTML page, and the message still points into the document.
TEST_F(BuildFailuresTest, DirectionControlsInTheOutputShowAsTheirNames)
{
    process.status = 1;
    // The curly quotes around the name are expected back as plain ones. A \x escape takes in every
    // hex digit after it, so a letter from a to f right behind one would need the literal to be
    // split.
    captured.output = "prog.c:2:5: error: \xE2\x80\x98x\xE2\x80\xAEtxt.exe\xE2\x80\x99 undeclared\n"
                      "prog.c:3:1: warning: \xE2\x81\xA6y\xE2\x81\xA9 \xD8\x9C \xC2\x9B\n";
    captured.totalBytes = captured.output.size();
    captured.exitCode = 1;
    Routines::BuildContext context = Context();
    const Routines::BuildReport report = Routines::CompileC(context);
    std::vector<std::string> rows;
    for (const Routines::BuildMessage& message : report.messages)
        rows.push_back(Routines::RowText(message));
    // The summary comes first, so the error is row 1 and the warning row 2.
    ASSERT_EQ(rows.size(), 3u);
    // An explanation may follow on a second line, so only the first is compared. Without a line
    // break find gives npos, and substr then takes the whole row.
    EXPECT_EQ(rows[1].substr(0, rows[1].find('\n')), "prog.c, строка 2, столбец 5: ошибка: 'x<RLO>txt.exe' undeclared");
    EXPECT_EQ(rows[2].substr(0, rows[2].find('\n')), "prog.c, строка 3, столбец 1: предупреждение: <LRI>y<PDI> <ALM> <CSI>");
    EXPECT_TRUE(report.messages[1].inDocument);
}

TEST_F(BuildFailuresTest, OldProgramIsRemovedBeforeTheCompilerStarts)
{
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the build begins.
    std::ofstream(folder / "prog.exe") << "old build";
    process.watchFile = (folder / "prog.exe").string();
    Routines::BuildContext context = Context();
    Routines::CompileC(context);
    // The first entry belongs to the compiler; later starts, such as strip, add their own. The
    // fake never creates a program, so only the old file could be seen here.
    EXPECT_EQ(process.existedAtStart.front(), false);

    // Also before the batch file is written and started.
    std::ofstream(folder / "prog.exe") << "old build";
    // Writing the batch file is enough to remove the old program; nothing has to be started for
    // it.
    Routines::WriteCompileRunBat(context, DocumentKind::C);
    EXPECT_FALSE(fs::exists(folder / "prog.exe"));

    // A document whose program name is its own name is never removed.
    state.FilePath = (folder / "prog.exe").string();
    // The source is now prog.exe itself, so source and program share one path, and removing the
    // old program would delete the pupil's document.
    context.editorText = "source";
    Routines::CompileCpp(context);
    EXPECT_TRUE(fs::exists(folder / "prog.exe"));
}

TEST_F(BuildFailuresTest, CompilerNotFoundNamesThePathAndTheSetting)
{
    // Every start fails, so CompileC has to end in a BuildProblem in each case below.
    process.failStarts = true;
    struct Case {
        std::int64_t mode;
        std::string dirGcc;
        std::string os;
        std::string path;
        std::string setting;
    };
    const Case cases[] = {
        {1, "", "linux", "«gcc»", "«По умолчанию MINGW»"},
        {2, "/opt/Zevra/MinGW", "linux", "«/opt/Zevra/MinGW/bin/gcc»", "«Встроенный MINGW»"},
        {3, "/home/u/my gcc", "linux", "«/home/u/my gcc/bin/gcc»", "«Выбрать MINGW»"},
        {2, "D:\\Edu\\MinGW", "win", "«D:\\Edu\\MinGW\\bin\\gcc.exe»", "«Встроенный MINGW»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        state.ToolchainMode = c.mode;
        state.DirGCC = c.dirGcc;
        state.OsTag = c.os;
        // The subfolder is a separate field that does not follow OsTag by itself, so the two are
        // set together. Nothing real is started, so the Windows case runs on any system.
        state.BinSubdir = c.os == "win" ? "\\bin\\" : "/bin/";
        Routines::BuildContext context = Context();
        try {
            Routines::CompileC(context);
            // Reached only when CompileC returns normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const Routines::BuildProblem& problem) {
            const std::string text = problem.what();
            EXPECT_NE(text.find("Компилятор не найден: " + c.path), std::string::npos) << text;
            EXPECT_NE(text.find(c.setting), std::string::npos) << text;
            EXPECT_NE(text.find("«Сервис» → «Настройки»"), std::string::npos) << text;
            // A pupil cannot install anything, and a minimal Debian has no sudo.
            EXPECT_EQ(text.find("sudo"), std::string::npos) << text;
            // Advice to install gcc is required where the bare name was tried. With a chosen
            // folder the test asks only for the path and the setting.
            if (c.os == "linux" && c.dirGcc.empty())
                EXPECT_NE(text.find("Попросите учителя установить компилятор gcc (команда администратора: apt install "
                                    "gcc)"),
                          std::string::npos)
                    << text;
        }
    }
}

TEST_F(BuildFailuresTest, RunWithoutProgramOrTerminalSaysWhatToDo)
{
    // The folder holds no prog.exe yet, so the message must tell the user to compile first.
    process.failStarts = true;
    Routines::BuildContext context = Context();
    try {
        Routines::RunProgram(context, DocumentKind::C);
        ADD_FAILURE() << "no failure";
    } catch (const Routines::BuildProblem& problem) {
        EXPECT_NE(std::string(problem.what()).find("сначала скомпилируйте"), std::string::npos) << problem.what();
    }

    process.failStarts = false;
    // Starts would work again from here on, so the missing terminal is the only thing left that
    // can stop the run.
    process.noTerminal = true;
    // Without this file RunProgram could complain about the missing program before it came to the
    // terminal.
    std::ofstream(folder / "prog.exe") << "built";
    // Two lambdas have different types, so both are wrapped in std::function to stand in one list.
    // The program and the batch file must give the same advice.
    for (auto start : {std::function<void()>([&] { Routines::RunProgram(context, DocumentKind::C); }),
                       std::function<void()>([&] { Routines::StartBatchFile(process, state, "run.sh"); })}) {
        try {
            start();
            ADD_FAILURE() << "no failure";
        } catch (const Routines::BuildProblem& problem) {
            const std::string text = problem.what();
            EXPECT_NE(text.find("Попросите учителя установить программу xterm (команда администратора: apt install "
                                "xterm)"),
                      std::string::npos)
                << text;
            EXPECT_EQ(text.find("sudo"), std::string::npos) << text;
        }
    }
    // Covers all three attempts: the fake records no failed start, and a missing terminal has to
    // be noticed before Start is called.
    EXPECT_TRUE(process.events.empty());
}

#ifndef _WIN32
// In a child process as an ordinary user (root may write anywhere); gives
// the failure's message, "" when there was none.
std::string AsOrdinaryUser(const std::function<void()>& action)
{
    // The child has its own copy of memory, so nothing the action changes there reaches the test.
    // Its message comes back through this pipe.
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    // Giving up root cannot be undone, so it is done in a child and the test program keeps its
    // rights for TearDown.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Groups and group id go first, because after setuid the process may no longer change
        // them. _exit skips the exit handlers and buffered output inherited from the test program.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        std::string result;
        try {
            action();
        } catch (const std::exception& failure) {
            result = failure.what();
        }
        // An empty message writes zero bytes, which is no failure; the parent then reads "".
        if (::write(channel[1], result.data(), result.size()) < 0)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent has closed its own writing end, otherwise read would never see the end of the
    // data. It reads before waiting, since a child with a full pipe would block and never exit.
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that could not change its user or write its message exits with 2 or 3. The text
    // returned then lacks the words the caller looks for, so the test fails instead of passing by
    // chance.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child failed";
}

TEST_F(BuildFailuresTest, FolderThatTakesNoChangesStartsNothing)
{
    std::ofstream(folder / "prog.c") << "old";
    std::ofstream(folder / "prog.exe") << "old build";
    // All may read and write the source itself, so a refusal can come only from the folder.
    fs::permissions(folder / "prog.c", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    // Removing a file needs write permission on its folder, not on the file. Reading and entering
    // stay allowed, so the old program can be found but not deleted.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // The other user must be able to pass through the parent folder to reach the test folder at
    // all.
    fs::permissions(folder.parent_path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string message = AsOrdinaryUser([this] {
        Routines::BuildContext context = Context();
        Routines::CompileC(context);
        // Checked inside the child, because the events are recorded in its copy of process and the
        // parent's list stays empty.
        if (!process.events.empty())
            throw std::runtime_error("started: " + process.events.front());
    });
    EXPECT_NE(message.find("нельзя записывать"), std::string::npos) << message;
    // The message has to name the old program, the file that could not be removed.
    EXPECT_NE(message.find("«prog.exe»"), std::string::npos) << message;
    EXPECT_TRUE(fs::exists(folder / "prog.exe"));
}
#endif

// The captured output of a failed compile read with the document beside it:
// the row's column is the document's (gcc on Windows took the CP866 bytes of
// «тип» for one character), and the row about output read in CP866 comes
// only when a shown message holds Russian text that the document does not
// (a CP1251 quote read as CP866), not for the quoted source line or a quote
// of the CP866 document that reads right.
TEST(FailedCompileReportTest, ColumnsAndTheCodePageRowFollowTheDocument)
{
    const std::string document = "int main() { const char* s = \"тип мир\"; y = 1; }\r\nint z;";
    // The first line of the document as CP866 bytes, the form in which the compiler quotes it
    // back.
    const std::string cp866Line = Routines::EncodeCp866("int main() { const char* s = \"тип мир\"; y = 1; }");
    // In the document y stands in column 41. The compiler counted the three letters of «тип» as
    // one, two fewer, and so reports 39.
    const std::string undeclared = "prog.cpp:1:39: error: 'y' was not declared in this scope\n";
    const std::string quote = "    1 | " + cp866Line + "\n      |                                       ^\n";
    const Routines::CompiledSource windowsCp866{document, Routines::ReadingOfCompileLine("g++.exe prog.cpp -o prog.exe",
                                                                                          Routines::TextEncoding::Cp866)};
    // Same compile line as above, but a CP1251 document, so the encoding is what differs between
    // the two sources.
    const Routines::CompiledSource windowsCp1251{"const char* s = \"мир\";",
                                                 Routines::ReadingOfCompileLine("g++.exe prog.cpp -o prog.exe",
                                                                                Routines::TextEncoding::Cp1251)};
    // Rows are compared with this whole text. If the wording changed in one place only, the cases
    // that expect no row would still pass; those that expect it would fail.
    const std::string codePageRow = "Русские буквы в сообщениях компилятора выше могут быть показаны неверно: компилятор "
                                    "вывел их в другой кодировке.";
    struct Case {
        const char* name;
        std::string output;
        Routines::CompiledSource source;
        bool codePageRow;
    };
    // The first two cases read back as text found in the document, so no warning is due. In the
    // third the CP1251 letters turn into others. In the last there is no document to compare with,
    // so even a correct quote brings the row.
    const Case cases[] = {
        {"the quoted CP866 line", undeclared + quote, windowsCp866, false},
        {"a quote of the CP866 document", "prog.cpp:2:5: warning: '" + Routines::EncodeCp866("мир") + "' here\n", windowsCp866, false},
        {"a quote of a CP1251 document", "prog.cpp:1:18: warning: '" + Routines::EncodeCp1251("мир") + "' here\n",
         windowsCp1251, true},
        {"the document not known", undeclared + quote, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::CapturedRunResult run;
        run.output = c.output;
        run.exitCode = 1;
        run.totalBytes = c.output.size();
        const Routines::BuildReport report = Routines::FailedCompileReport(run, "prog.cpp", 1, 10000, c.source);
        bool hasRow = false;
        for (const Routines::BuildMessage& message : report.messages)
            hasRow = hasRow || message.text == codePageRow;
        EXPECT_EQ(hasRow, c.codePageRow);
    }

    Platform::CapturedRunResult run;
    run.output = undeclared + quote;
    run.exitCode = 1;
    run.totalBytes = run.output.size();
    const Routines::BuildReport report = Routines::FailedCompileReport(run, "prog.cpp", 1, 10000, windowsCp866);
    // The count and the error, with no row about the encoding.
    ASSERT_EQ(report.messages.size(), 2u);
    // The reported 39 is moved by the two characters lost in «тип», which gives 41, the place of y
    // in the document. The row's text below must show the same number.
    EXPECT_EQ(report.messages[1].column, 41);
    EXPECT_EQ(Routines::RowText(report.messages[1]).rfind("prog.cpp, строка 1, столбец 41: ошибка: 'y' was not declared", 0), 0u)
        << Routines::RowText(report.messages[1]);
}

// gcc's driver could not use the temporary folder (on Windows, a name with
// letters the ANSI code page lacks): its line has no kind word, and the row
// says what it means and names the folder.
TEST(FailedCompileReportTest, UnusableTemporaryFolderIsExplained)
{
    Platform::CapturedRunResult run;
    run.output = "Cannot create temporary file in C:\\Users\\Ren?\\AppData\\Local\\Temp\\: Invalid argument\n";
    run.exitCode = 3;
    run.totalBytes = run.output.size();
    const Routines::BuildReport report = Routines::FailedCompileReport(run, "prog.cpp", 3, 10000, {});
    // back() on an empty list is undefined, so the test stops here when there are no rows.
    ASSERT_FALSE(report.messages.empty());
    const Routines::BuildMessage& row = report.messages.back();
    EXPECT_EQ(row.explanationId, "temporary-folder");
    // The folder is taken from the compiler's own line, with its question mark and final backslash
    // kept.
    EXPECT_NE(row.explanation.find("в папке «C:\\Users\\Ren?\\AppData\\Local\\Temp\\»"), std::string::npos)
        << row.explanation;

    // This line has no kind word either, so it shows that the explanation depends on the text
    // about the temporary file and is not given to every such line.
    run.output = "Segmentation fault\n";
    EXPECT_TRUE(Routines::FailedCompileReport(run, "prog.cpp", 3, 10000, {}).messages.back().explanation.empty());
}

// «Сжать» ticked and upx not found: the program is built and may be run; one
// row says so and where upx belongs.
TEST_F(BuildFailuresTest, MissingUpxLeavesTheProgramBuiltAndSaysWhereUpxBelongs)
{
    // The compile must succeed, or the build would stop before it came to upx.
    process.status = 0;
    // Only lines that begin with upx fail; the compiler and strip start as usual.
    process.failStartOf = "upx";
    state.ExeDir = "/opt/zevra/";
    Routines::BuildContext context = Context();
    context.compressChecked = true;
    const Routines::BuildReport report = Routines::CompileC(context);
    // A failed compression is not a failed build, so the result is a notice and the program can be
    // run.
    EXPECT_FALSE(report.failed);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].kind, Routines::MessageKind::Notice);
    // The row includes the text thrown by FakeProcess::Start, so a change to that wording has to
    // be made here too.
    EXPECT_EQ(report.messages[0].text,
              "Программа «prog.exe» скомпилирована, но не сжата. Не удалось запустить программу \"upx prog.exe\": программа не "
              "найдена. Установите upx (sudo apt install upx-ucl) или положите его в папку программы Zevra "
              "(«/opt/zevra/»), или снимите флажок «Сжать».");

    // A separate state leaves the fixture's Linux one alone. The text is made from the state and
    // the given error alone, so the Windows advice, which names no install command, can be checked
    // on any system.
    Routines::ProgramState windows;
    windows.OsTag = "win";
    windows.ExeDir = "C:\\Zevra\\";
    EXPECT_EQ(Routines::CompressorNotStartedText(windows, "prog.exe", "Не удалось запустить программу \"upx\": программа не найдена."),
              "Программа «prog.exe» скомпилирована, но не сжата. Не удалось запустить программу \"upx\": программа не "
              "найдена. Положите upx.exe в папку программы Zevra («C:\\Zevra\\») или снимите флажок «Сжать».");
}

} // namespace
