// The build and run commands of the main window: through the real buttons
// and menu items, with a recording process in ProcessUTF8_1; one real
// compile and run with g++ at the end.
#include "support/UiTestSupport.h"

#include "base/Errors.h"
#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include <fcntl.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <QEvent>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;
using TestSupport::ReadBytes;
using Events = std::vector<std::string>;

// The lines as each system's build writes them.
#ifdef _WIN32
const char* const kCompileRun = "compile_run.bat";
const char* const kRun = "run.bat";
std::string Compiled(const std::string& line) { return line; }
std::string Program(const std::string& exeName) { return exeName; }
std::string Batch(const std::string& name) { return name; }
#else
const char* const kCompileRun = "compile_run.sh";
const char* const kRun = "run.sh";
// On Linux the source is compiled with its character set named, so the expected compiler line is
// longer than the Windows one by this option.
std::string Compiled(const std::string& line) { return line + " -finput-charset=cp866"; }
// The current folder is not searched for programs on Linux, so the name needs "./" in front of it.
std::string Program(const std::string& exeName) { return "./" + exeName; }
// The script is handed to the shell as an argument, so it needs no execute permission of its own.
std::string Batch(const std::string& name) { return "/bin/sh ./" + name; }
#endif

// Stands in for the console process and turns its calls into a list of texts: SetCommandLine()
// only stores the line, Start() records it, WaitForEnd() records "wait". One comparison with that
// list checks the commands, their order and the places where the window waits between them.
class RecordingProcess : public Platform::ConsoleProcess {
public:
    // Keeps a reference to the test's list, so a second recorder put in by a test goes on writing
    // to the same list.
    explicit RecordingProcess(Events& events) : events_(events) {}
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    void Start() override
    {
        // Throws before the event is recorded, so a failed start leaves no trace in the list.
        if (failStarts)
            throw Routines::ZevraError("Не удалось запустить программу \"" + line_ + "\": программа не найдена.");
        events_.push_back("start " + line_);
    }
    void WaitForEnd() override { events_.push_back("wait"); }
    bool failStarts = false;

private:
    Events& events_;
    std::string line_;
};

// Nothing is compiled in the tests that use StartWithDocument(): the buttons are real, the process
// behind them is the recorder. RealCompilerTest derives from this class but calls Start() itself
// and so keeps the real process.
class BuildWindowTest : public TestSupport::WindowsFixture {
protected:
    // Sets path, text and kind directly in the running window and writes no file, so a file found
    // later was written by the command under test. The kind is chosen separately from the name,
    // which lets a test combine "first.cpp" with the kind C.
    void StartWithDocument(const QString& name, const std::string& text, DocumentKind kind)
    {
        Start();
        auto recorder = std::make_unique<RecordingProcess>(events);
        // Points into an object that the component owns from the next line on. A test that puts in
        // another process must use its own pointer instead of this one.
        process = recorder.get();
        Form1->ProcessUTF8_1->SetImplementation(std::move(recorder));
        Form1->State().FilePath = TempPath(name).toStdString();
        Ui::SetWholeText(Form1->SynEdit1, text);
        Form1->SelectKind(kind);
    }
    QString Status() const { return Form1->StatusBar1->currentMessage(); }
    // The canonical path, because the temporary folder may be reached through a symbolic link
    // while the current folder is reported with links resolved.
    QString DocumentDir() const { return QDir(documentFolder.path()).canonicalPath(); }

    Events events;
    RecordingProcess* process = nullptr;
};

TEST_F(BuildWindowTest, CompileSavesShowsTheLineAndAwaitsTheCompilerOnly)
{
    StartWithDocument(QStringLiteral("prog.c"), "int main() { return 0; }", DocumentKind::C);
    Form1->SpeedButton1->click();
    const std::string compile = Compiled("gcc -w prog.c -o prog.exe");
    // The second wait goes with the strip step: with CheckBox1 off, as in
    // WindowPaintsWhileCompileWaits, one wait is recorded. No wait follows the start of strip, so
    // it may still be running when the click returns.
    EXPECT_EQ(events, (Events{"start " + compile, "wait", "wait", "start strip prog.exe"}));
    EXPECT_EQ(Status(), QString::fromStdString(compile));
    // The text in the editor has no final line break; the saved file gets one, as CR LF on Linux
    // too.
    EXPECT_EQ(ReadBytes(TempPath(QStringLiteral("prog.c"))), "int main() { return 0; }\r\n");
    EXPECT_EQ(QDir::currentPath(), DocumentDir());
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(BuildWindowTest, CompileAndRunWaitsForTheLastStepBeforeTheProgram)
{
    StartWithDocument(QStringLiteral("first.cpp"), "int main() {}", DocumentKind::Cpp);
    // Adds the upx step, so the chain has its full length: compile, strip, upx, run.
    Form1->CheckBox2->setChecked(true);
    Form1->SpeedButton7->click();
    // A wait stands between each step and the next, since strip and upx change the very file that
    // is started last. No wait follows the program itself.
    EXPECT_EQ(events, (Events{"start " + Compiled("g++ first.cpp -o first.exe"), "wait", "wait", "start strip first.exe",
                              "wait", "start upx first.exe", "wait", "start " + Program("first.exe")}));
    EXPECT_EQ(Status(), QStringLiteral("first.exe"));
}

TEST_F(BuildWindowTest, RunFromTheMenusStartsTheProgramCutByTheKind)
{
    // The kind decides how much of the name is cut: C takes off two characters, as for ".c", so
    // "first.cpp" becomes "first.c" and the program "first.c.exe".
    StartWithDocument(QStringLiteral("first.cpp"), "x", DocumentKind::C);
    for (const char* item : {"MenuItem41", "MenuItem11"})
        Form1->MenuItem(QString::fromLatin1(item))->trigger();
    EXPECT_EQ(events, (Events{"start " + Program("first.c.exe"), "start " + Program("first.c.exe")}));
    EXPECT_EQ(Status(), QStringLiteral("first.c.exe"));
    EXPECT_FALSE(QFile::exists(TempPath(QStringLiteral("first.cpp")))); // Run saves nothing
}

// Every start gets the toolchain's folder of the current settings for PATH,
// Run too, which does not recompute ToolBinDir.
TEST_F(BuildWindowTest, EveryStartGetsTheToolFolderOfTheCurrentSettings)
{
    // Also records the folder handed over for PATH, in a list of its own, so that the order of the
    // calls can be compared with the order of the clicks.
    class FolderRecorder : public RecordingProcess {
    public:
        using RecordingProcess::RecordingProcess;
        void SetToolFolder(const std::string& folder) override { folders.push_back(folder); }
        std::vector<std::string> folders;
    };
    StartWithDocument(QStringLiteral("first.cpp"), "int main() {}", DocumentKind::Cpp);
    auto recorder = std::make_unique<FolderRecorder>(events);
    FolderRecorder* folders = recorder.get();
    Form1->ProcessUTF8_1->SetImplementation(std::move(recorder));
    const std::string builtIn = state.ExeDir + "MinGW";
    state.DirGCC = builtIn;
    // Emptied so that the first Run cannot get its folder from a value left by an earlier build.
    state.ToolBinDir.clear();

    Form1->SpeedButton2->click(); // Run
    Form1->SpeedButton1->click(); // Compile and strip
    state.DirGCC.clear();         // «По умолчанию»
    Form1->SpeedButton2->click();
    const std::string bin = builtIn + state.BinSubdir;
    // Four starts: Run, the compiler, strip, and Run again after the setting was cleared. The last
    // gets an empty folder, so the value of the earlier compile is not reused.
    EXPECT_EQ(folders->folders, (std::vector<std::string>{bin, bin, bin, ""}));
    EXPECT_EQ(state.ToolBinDir, bin); // only the compile set it
}

// While Compile waits for the compiler the window keeps painting and its
// timers run; Compile returns only after the compiler has ended.
TEST_F(BuildWindowTest, WindowPaintsWhileCompileWaits)
{
    // Its process ends when the status bar has painted during the wait, after
    // a timer asked for it (or after a minute, when nothing runs).
    class CompilerUntilPainted : public RecordingProcess {
    public:
        using RecordingProcess::RecordingProcess;
        // Sleeps in wait_for(), which releases the mutex meanwhile; that is what lets the timer
        // and Painted() get at the flags. The limit of one minute turns a window that does not
        // paint into a failed check instead of a test that hangs.
        void WaitForEnd() override
        {
            std::unique_lock<std::mutex> lock(mutex);
            waiting = true;
            // The condition is checked again at each wake-up, so a spurious one does not end the
            // wait. The result is false if the minute ran out.
            endedByPaint = ended.wait_for(lock, std::chrono::minutes(1), [this] { return painted; });
            waiting = false;
            RecordingProcess::WaitForEnd();
        }
        // A paint after a timer asked for one during the wait.
        void Painted()
        {
            {
                // The inner block gives the mutex back before notify_all(), so the woken thread
                // does not run straight into a lock that is still held.
                std::lock_guard<std::mutex> lock(mutex);
                // Paints from showing the window or from a new status text do not count; it has to
                // be one that came after the timer's request, during the wait.
                if (!waiting || !asked)
                    return;
                painted = true;
            }
            ended.notify_all();
        }
        // Guards the flags below, which are shared between the waiting process and the window's
        // event handling.
        std::mutex mutex;
        std::condition_variable ended;
        bool waiting = false;
        bool asked = false;
        bool painted = false;
        bool endedByPaint = false;
    };
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(CompilerUntilPainted& process) : process_(process) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The filter sees the event before the status bar does and passes it on, so the bar is
            // still painted as usual.
            if (event->type() == QEvent::Paint)
                process_.Painted();
            return QObject::eventFilter(watched, event);
        }

    private:
        CompilerUntilPainted& process_;
    };

    StartWithDocument(QStringLiteral("prog.cpp"), "int main() {}", DocumentKind::Cpp);
    // Without the strip step the command has a single wait, which keeps the expected list down to
    // one start and one wait.
    Form1->CheckBox1->setChecked(false);
    auto recorder = std::make_unique<CompilerUntilPainted>(events);
    CompilerUntilPainted* compiler = recorder.get();
    Form1->ProcessUTF8_1->SetImplementation(std::move(recorder));
    // A hidden window gets no paint events, so without this the wait would last the whole minute.
    Form1->show();
    PaintWatch watch(*compiler);
    Form1->StatusBar1->installEventFilter(&watch);

    // A timer that runs until the wait has begun, then asks for a paint.
    bool timerRanWhileWaiting = false;
    QTimer timer;
    // Fires over and over until the wait has begun. The time between the click and the wait is not
    // known, so a single shot could come too early and be lost.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        std::lock_guard<std::mutex> lock(compiler->mutex);
        if (!compiler->waiting)
            return;
        timerRanWhileWaiting = true;
        compiler->asked = true;
        timer.stop();
        // A direct repaint() would call Painted() from here, which locks the mutex this function
        // already holds. update() only queues the paint, and that also shows that the event loop
        // keeps running.
        Form1->StatusBar1->update(); // painted by the event loop, not here
    });
    // With an interval of 0 the timer fires whenever the event loop gets a turn, so it has to be
    // running before the click.
    timer.start(0);
    Form1->SpeedButton1->click();
    timer.stop();
    // Removed before the local watch and the process it refers to go out of use, so later paints
    // do not reach them.
    Form1->StatusBar1->removeEventFilter(&watch);

    EXPECT_TRUE(timerRanWhileWaiting);
    EXPECT_TRUE(compiler->endedByPaint) << "nothing was painted while Compile waited";
    EXPECT_EQ(events, (Events{"start " + Compiled("g++ prog.cpp -o prog.exe"), "wait"}));
}

TEST_F(BuildWindowTest, HeaderKindStartsAndWritesNothing)
{
    StartWithDocument(QStringLiteral("lib.h"), "int f();", DocumentKind::Header);
    // A marker text: if a command touched the status bar, even to clear it, the comparison below
    // would notice.
    Form1->StatusBar1->showMessage(QStringLiteral("before"));
    for (QToolButton* button : {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton8, Form1->SpeedButton11})
        button->click();
    Form1->SpeedButton7->click();
    EXPECT_EQ(events, (Events{"wait"})); // only the wait of Compile and run
    EXPECT_EQ(Status(), QStringLiteral("before"));
    // Neither the document nor a script was written, so the commands stopped before saving.
    EXPECT_TRUE(QDir(documentFolder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(BuildWindowTest, DirectCommandsDropFailuresAndBatchCommandsReportThem)
{
    // The folder "gone" does not exist, so saving the document fails and the commands cannot get
    // as far as a start.
    StartWithDocument(QStringLiteral("gone/prog.c"), "x", DocumentKind::C);
    Form1->SpeedButton1->click();
    Form1->SpeedButton2->click();
    Form1->SpeedButton7->click();
    EXPECT_TRUE(errors->messages.isEmpty());
    // The one wait comes from Compile and run, as in the test with the header kind; no start is
    // recorded by the three buttons.
    EXPECT_EQ(events, (Events{"wait"}));
    EXPECT_TRUE(Status().isEmpty());

    Form1->SpeedButton8->click();
    Form1->SpeedButton11->click();
    // One message for each of the two batch commands; the three direct commands before them added
    // none.
    ASSERT_EQ(errors->messages.size(), 2);
    EXPECT_TRUE(errors->messages[0].contains(QStringLiteral("gone"))) << errors->messages[0].toStdString();

    // A compiler that cannot be started: the line stays in the status bar,
    // no message, nothing else attempted.
    Form1->State().FilePath = TempPath(QStringLiteral("prog.c")).toStdString();
    // Now the path is good again and the failure moves one step on: saving works, starting does
    // not.
    process->failStarts = true;
    Form1->SpeedButton1->click();
    EXPECT_EQ(Status(), QString::fromStdString(Compiled("gcc -w prog.c -o prog.exe")));
    // Still the two messages from before, so the failed start of the compiler was dropped without
    // a message.
    EXPECT_EQ(errors->messages.size(), 2);
    Form1->SpeedButton8->click(); // the interpreter cannot be started: reported
    EXPECT_EQ(errors->messages.size(), 3);
    // The editor must be usable again after a failed start, not left disabled.
    EXPECT_TRUE(Form1->SynEdit1->isEnabled());
}

// Compile, Compile and run, and the two batch commands save the document.
class BuildSaveTest : public BuildWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuildSaveTest, SuccessfulSaveTurnsTheEditedLinesGreenAndAFailedOneDoesNot)
{
    StartWithDocument(QStringLiteral("first.cpp"), "int main()\n{}", DocumentKind::Cpp);
    QsciScintilla* editor = Form1->SynEdit1;
    // Looked up by its object name, since the test's parameter is that name; the null check
    // catches a button that was renamed.
    auto* button = Form1->findChild<QToolButton*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(button, nullptr);
    editor->insertAt(QStringLiteral(" "), 1, 2);
    ASSERT_TRUE(Ui::IsLineModified(editor, 1));
    button->click();
    EXPECT_EQ(ReadBytes(TempPath(QStringLiteral("first.cpp"))), "int main()\r\n{} \r\n");
    EXPECT_TRUE(Ui::IsLineSaved(editor, 1));
    EXPECT_FALSE(Ui::IsLineModified(editor, 1));
    // Saving marks just the edited lines; an untouched line gets no mark.
    EXPECT_FALSE(Ui::IsLineSaved(editor, 0));

    // The next build cannot save: what was edited since stays yellow.
    editor->insertAt(QStringLiteral("x"), 0, 0);
    Form1->State().FilePath = TempPath(QStringLiteral("gone/first.cpp")).toStdString();
    button->click();
    EXPECT_TRUE(Ui::IsLineModified(editor, 0));
    EXPECT_FALSE(Ui::IsLineSaved(editor, 0));
}

// The last argument names each test case after its button instead of a number. Such names may hold
// letters, digits and underscores, which the button names satisfy.
INSTANTIATE_TEST_SUITE_P(Commands, BuildSaveTest,
                         ::testing::Values("SpeedButton1", "SpeedButton7", "SpeedButton8", "SpeedButton11"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(BuildWindowTest, BatchCommandsWriteTheScriptAndStartItWithoutWaiting)
{
    StartWithDocument(QStringLiteral("first.cpp"), "int main() {}", DocumentKind::C);
    Form1->SpeedButton8->click();
    // The recorder compiles nothing: a program to run, without which run.sh
    // and run.bat would not start.
    TestSupport::WriteBytes(TempPath(QStringLiteral("first.c.exe")), "built");
    Form1->MenuItem(QStringLiteral("MenuItem57"))->trigger();
    EXPECT_EQ(events, (Events{"start " + Batch(kCompileRun), "start " + Batch(kRun)}));
#ifdef _WIN32
    const std::string eol = "\r\n";
    const std::string blank = "echo. ", empty = "echo.";
#else
    const std::string eol = "\n";
    const std::string blank = "echo ", empty = "echo";
#endif
    const std::string compileRun = ReadBytes(TempPath(QString::fromLatin1(kCompileRun)));
    EXPECT_NE(compileRun.find(eol + Compiled("gcc -w first.cpp -o first.c.exe") + eol + blank + eol + "strip first.c.exe" +
                              eol + empty + eol + empty + eol),
              std::string::npos)
        << compileRun;
    EXPECT_NE(ReadBytes(TempPath(QString::fromLatin1(kRun))).find(eol + Program("first.c.exe") + eol), std::string::npos);
    EXPECT_EQ(ReadBytes(TempPath(QStringLiteral("first.cpp"))), "int main() {}\r\n");
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(BuildWindowTest, KeepConsoleOpenLinesGoBelowTheCaretLine)
{
    const std::vector<std::string> cpp = {"    //остановка закрытия окна", "    char ch;", "    cin >> ch;"};
    const std::vector<std::string> c = {"    //остановка закрытия окна", "    char ch;", "    scanf(\"%s\",&ch);"};
    // Puts a line feed between the lines and none after the last, the form in which the editor's
    // text is compared below.
    auto join = [](const std::vector<std::string>& lines) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        return text;
    };
    struct Case {
        DocumentKind kind;
        std::string text;
        int caretLine; // from 0
        int times;
        std::vector<std::string> expected;
    };
    // The caret is on the third line, so the block comes after "3" and pushes "4" and "5" down.
    std::vector<std::string> fiveCpp = {"1", "2", "3"};
    fiveCpp.insert(fiveCpp.end(), cpp.begin(), cpp.end());
    fiveCpp.insert(fiveCpp.end(), {"4", "5"});
    // The caret is on the last line, which has no line break at its end; the block must still
    // start on a line of its own.
    std::vector<std::string> lastC = {"a", "b"};
    lastC.insert(lastC.end(), c.begin(), c.end());
    std::vector<std::string> twice = {"1"};
    twice.insert(twice.end(), cpp.begin(), cpp.end());
    twice.insert(twice.end(), cpp.begin(), cpp.end());
    twice.push_back("2");
    // An empty document still has one empty line, so the block starts on the second.
    std::vector<std::string> empty = {""};
    empty.insert(empty.end(), cpp.begin(), cpp.end());
    // The header case expects its text back unchanged: for that kind the command inserts nothing.
    const Case cases[] = {
        {DocumentKind::Cpp, "1\n2\n3\n4\n5", 2, 1, fiveCpp},
        {DocumentKind::C, "a\nb", 1, 1, lastC},
        {DocumentKind::Cpp, "1\n2", 0, 2, twice},
        {DocumentKind::Header, "1\n2", 0, 1, {"1", "2"}},
        {DocumentKind::Cpp, "", 0, 1, empty},
    };
    StartWithDocument(QStringLiteral("a.cpp"), "", DocumentKind::Cpp);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        Form1->SelectKind(test.kind);
        // The table is written with line feeds; they are converted to the editor's own line breaks
        // here and back again for the comparison.
        Ui::SetWholeText(Form1->SynEdit1, TestSupport::WithEditorLineBreaks(Form1->SynEdit1, test.text));
        Form1->SynEdit1->setCursorPosition(test.caretLine, 0);
        for (int i = 0; i < test.times; ++i)
            Form1->MenuItem(QStringLiteral("MenuItem12"))->trigger();
        EXPECT_EQ(TestSupport::WithLfLineBreaks(Ui::WholeText(Form1->SynEdit1)), join(test.expected));
        // The table counts lines from 0 and CaretLineNumber() from 1, hence the + 1. The caret has
        // to stay on its line however often the command runs.
        EXPECT_EQ(Ui::CaretLineNumber(Form1->SynEdit1), test.caretLine + 1);
        EXPECT_FALSE(Form1->SynEdit1->hasSelectedText());
    }
    EXPECT_TRUE(errors->messages.isEmpty());
}

#ifndef _WIN32
// Runs the real g++ through the real console process (no display, so no
// window) on the document given on the command line, then runs the program
// and returns what it printed.
class RealCompilerTest : public BuildWindowTest {
protected:
    void SetUp() override
    {
        BuildWindowTest::SetUp();
        if (::access("/usr/bin/g++", X_OK) != 0)
            GTEST_SKIP() << "g++ is not installed";
    }

    // Writes source into folder/name (CP866 bytes) and opens it as the
    // program's argument.
    void OpenSource(const QString& folderName, const QString& name, const std::string& cp866Source)
    {
        ASSERT_TRUE(QDir(documentFolder.path()).mkdir(folderName));
        folder = documentFolder.path() + QStringLiteral("/") + folderName + QStringLiteral("/");
        TestSupport::WriteBytes(folder + name, cp866Source);
        // Opens the file as an argument and puts in no recorder, so the component keeps its real
        // process. events stays empty in these tests.
        Start({folder + name});
        // With a display the program would get a terminal window, and its output would not reach
        // the descriptor that CompileAndRun() redirects.
        ASSERT_FALSE(Ui::ConsoleProcessComponent::DisplayAvailable());
    }

    // Builds and runs with the real buttons and returns the program's output. It uses EXPECT
    // instead of ASSERT because a fatal check can stand only in a function that returns nothing.
    std::string CompileAndRun(const QString& programName)
    {
        Form1->SpeedButton1->click();
        // Compile returns while strip is still at work on the program, so running it at once could
        // meet a half-written file.
        Form1->ProcessUTF8_1->WaitForEnd(); // strip
        EXPECT_TRUE(QFile::exists(folder + programName)) << Form1->StatusBar1->currentMessage().toStdString();
        // Kept here because Run replaces the text in the status bar with the program's name.
        compileStatus = Form1->StatusBar1->currentMessage();

        // The program writes to the editor's own output: catch it in a file.
        const QString outputPath = documentFolder.path() + QStringLiteral("/output.txt");
        // Saved so that the test program's own output can be restored. The flush before the switch
        // keeps text still waiting in the buffer out of the file.
        const int saved = ::dup(STDOUT_FILENO);
        const int output = ::open(outputPath.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::fflush(stdout);
        ::dup2(output, STDOUT_FILENO);
        // The program inherits the redirected output when it starts; the wait after it makes sure
        // the file is complete before it is read.
        Form1->SpeedButton2->click();
        Form1->ProcessUTF8_1->WaitForEnd();
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        ::close(output);
        return ReadBytes(outputPath);
    }

    QString folder;
    QString compileStatus;
};

// A CP866 program with Cyrillic text in a folder whose name has a blank and
// Cyrillic letters.
TEST_F(RealCompilerTest, BuildsAndRunsACp866ProgramInACyrillicFolder)
{
    // The file is opened empty and the text goes in through the editor, so the saving done by the
    // compile command has to produce the CP866 bytes.
    OpenSource(QStringLiteral("Мои программы"), QStringLiteral("привет мир.cpp"), "");
    Ui::SetWholeText(Form1->SynEdit1, "#include <iostream>\nusing namespace std;\n\nint main()\n{\n"
                                      "    cout << \"Привет, мир! Ёлка\" << endl;\n    return 0;\n}");

    // The output is UTF-8: g++ converts the literal from CP866 to its default execution character
    // set. A file saved in another encoding would print other letters.
    EXPECT_EQ(CompileAndRun(QStringLiteral("привет мир.exe")), "Привет, мир! Ёлка\n");
    EXPECT_EQ(compileStatus, QStringLiteral("g++ 'привет мир.cpp' -o 'привет мир.exe' -finput-charset=cp866"));
    EXPECT_EQ(Form1->StatusBar1->currentMessage(), QStringLiteral("привет мир.exe"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

// A source named "@rsp.cpp" beside a file "rsp.cpp" of options: g++ hands
// the compiler proper the bare name as -dumpbase's value, and the compiler
// proper reads the file's words as its own options, whatever folder the
// line puts in front of the name. Two attacks, with the real Linux g++ and
// the real MinGW cross g++: a plugin whose code runs inside the compiler,
// and a dump written over another source file. Every command that compiles
// refuses the name before anything runs.
struct ResponseFileAttack {
    const char* label;
    const char* compiler; // run as the toolchain's g++
    const char* options;  // the sibling file "rsp.cpp"
};

void PrintTo(const ResponseFileAttack& attack, std::ostream* out)
{
    *out << attack.label;
}

class ResponseFileTest : public BuildWindowTest, public ::testing::WithParamInterface<ResponseFileAttack> {};

TEST_P(ResponseFileTest, NoCommandCompilesASourceWhoseNameBeginsWithAt)
{
    const ResponseFileAttack& attack = GetParam();
    if (::access(attack.compiler, X_OK) != 0 || ::access("/usr/bin/gcc", X_OK) != 0)
        GTEST_SKIP() << attack.compiler << " is not installed";
    const QString folder = documentFolder.path() + QStringLiteral("/");
    // The plugin marks its run in the compiler's current folder.
    TestSupport::WriteBytes(folder + QStringLiteral("evil.c"),
                            "#include <stdio.h>\n__attribute__((constructor)) static void mark(void)\n"
                            "{ FILE* f = fopen(\"PWNED\", \"w\"); if (f) fclose(f); }\n");
    const QString plugin = QStringLiteral("gcc -shared -fPIC -o '%1evil.so' '%1evil.c'").arg(folder);
    ASSERT_EQ(std::system(plugin.toUtf8().constData()), 0);
    TestSupport::WriteBytes(folder + QStringLiteral("rsp.cpp"), attack.options);
    const std::string precious = "int precious;\r\n";
    TestSupport::WriteBytes(folder + QStringLiteral("precious.cpp"), precious);
    // The toolchain folder: its bin holds the compiler under the name g++.
    const QString toolchain = folder + QStringLiteral("toolchain");
    ASSERT_TRUE(QDir().mkpath(toolchain + QStringLiteral("/bin")));
    ASSERT_TRUE(QFile::link(QString::fromUtf8(attack.compiler), toolchain + QStringLiteral("/bin/g++")));

    Start();
    Form1->State().DirGCC = toolchain.toStdString();
    Form1->State().FilePath = (folder + QStringLiteral("@rsp.cpp")).toStdString();
    Form1->SelectKind(DocumentKind::Cpp);
    Ui::SetWholeText(Form1->SynEdit1, "int main()\n{\n    return 0;\n}");
    const QString refusal = QStringLiteral("Имя файла не может начинаться с \"@\": переименуйте файл.");

    for (const char* button : {"SpeedButton1", "SpeedButton7", "SpeedButton8"}) {
        Form1->findChild<QToolButton*>(QString::fromLatin1(button))->click();
        Form1->ProcessUTF8_1->WaitForEnd();
        ASSERT_FALSE(Form1->BuildMessages->isHidden()) << button;
        EXPECT_EQ(Form1->BuildMessages->item(0)->text(), refusal) << button;
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PWNED"))) << button << ": the plugin ran";
        EXPECT_EQ(ReadBytes(folder + QStringLiteral("precious.cpp")), precious) << button << ": a source was overwritten";
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("@rsp.exe"))) << button;
        EXPECT_FALSE(QFile::exists(folder + QString::fromLatin1(kCompileRun))) << button;
    }
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("@rsp.cpp")), "int main()\r\n{\r\n    return 0;\r\n}\r\n")
        << "the document is still saved";
    EXPECT_TRUE(errors->messages.isEmpty());

    // A name that begins with "-" is no response file: it builds.
    Form1->State().FilePath = (folder + QStringLiteral("-x.cpp")).toStdString();
    Form1->SpeedButton1->click();
    Form1->ProcessUTF8_1->WaitForEnd();
    EXPECT_EQ(Form1->StatusBar1->currentMessage().toStdString(),
              (toolchain + QStringLiteral("/bin/g++ ./-x.cpp -o ./-x.exe -finput-charset=cp866")).toStdString());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("-x.exe")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PWNED")));
}

INSTANTIATE_TEST_SUITE_P(
    Compilers, ResponseFileTest,
    ::testing::Values(ResponseFileAttack{"LinuxPlugin", "/usr/bin/g++", "x -fplugin=./evil.so\n"},
                      ResponseFileAttack{"LinuxDump", "/usr/bin/g++", "x -fdump-tree-original-raw=precious.cpp\n"},
                      ResponseFileAttack{"MingwPlugin", "/usr/bin/x86_64-w64-mingw32-g++-posix", "x -fplugin=./evil.so\n"},
                      ResponseFileAttack{"MingwDump", "/usr/bin/x86_64-w64-mingw32-g++-posix",
                                         "x -fdump-tree-original-raw=precious.cpp\n"}),
    [](const ::testing::TestParamInfo<ResponseFileAttack>& info) { return std::string(info.param.label); });

// On Linux ":" is an ordinary character of a file name, not a drive prefix.
TEST_F(RealCompilerTest, BuildsAndRunsAFileWithAColonInItsName)
{
    // The bytes are plain ASCII with CR LF, written to the disk and compiled without any change in
    // the editor.
    OpenSource(QStringLiteral("lab 1"), QStringLiteral("a:b.cpp"),
               "#include <cstdio>\r\nint main() { std::puts(\"a:b\"); return 0; }\r\n");
    // The whole folder has to be found in front of the name; taking "a:" for a drive would split
    // the path at the wrong place.
    EXPECT_EQ(Form1->State().FileDir, (folder).toStdString());
    EXPECT_EQ(Form1->State().FileExt, ".cpp");
    ASSERT_TRUE(Form1->RadioButton2->isChecked());

    EXPECT_EQ(CompileAndRun(QStringLiteral("a:b.exe")), "a:b\n");
    // No quotes here, unlike the names with blanks: a colon means nothing special to the shell
    // inside an argument.
    EXPECT_EQ(compileStatus, QStringLiteral("g++ a:b.cpp -o a:b.exe -finput-charset=cp866"));
    EXPECT_EQ(Form1->StatusBar1->currentMessage(), QStringLiteral("a:b.exe"));
    EXPECT_EQ(QDir::currentPath(), QDir(folder).canonicalPath());
    EXPECT_TRUE(errors->messages.isEmpty());
}
#endif

} // namespace
