// In-process measurements of the editor, under a real X display (Xvfb):
//   zevra_editor_bench typing zevra|bare FILE [start]
//       key-to-repaint latency at the start, the middle and the end of the
//       text, median of several presses, seconds: a letter and Return at a
//       line's start, Return at the end of an indented line (the new line
//       keeps the indentation) and Backspace there; beside them the time of
//       counting the characters before that place, which QScintilla does for
//       every insertion and deletion; first the size of the editor's
//       viewport, which every press repaints; with "start", the start only;
//   zevra_editor_bench typing bare FILE [start] [WIDTHxHEIGHT]
//       the same for the bare window, its viewport made as large as given
//       (Zevra's, from its own run), so that both repaint the same area;
//   zevra_editor_bench compile FILE
//       from the click on «Компилировать» on a broken program to its rows in
//       BuildMessages, with the real console and compiler, seconds, the
//       number of rows, the seconds of the second, captured run of the
//       compile line that reads the rows where the console kept no copy (0
//       when none ran) and of the compiler's run in the console as the
//       system timed it (-1 when unknown), then the compile line the status
//       bar shows (the build writes into FILE's folder); on Windows the
//       program's folder is the bench's own, so that it finds gcc.ini and
//       MinGW\ beside it as zevra.exe does;
//   zevra_editor_bench plain LINE (Windows)
//       one plain run of LINE in the current folder, its output thrown away,
//       with the environment Zevra's console gives the compiler; seconds.
//   zevra_editor_bench export FILE PAGE
//       the HTML export end to end as the pupil runs it: the menu command,
//       its save dialog answered at once, until the page is written; seconds
//       and the peak memory it adds beyond what the loaded program holds, in
//       KiB.
// The bare window is a QScintilla editor with the C++ lexer and nothing of
// Zevra's; both load the same CP866 file, Zevra through its own open. The
// Windows build (bench/compare-windows, under Wine) has no bare window and
// no memory figures.

#ifndef _WIN32
#include "BareCp866.h"
#endif
#include "core/ProgramState.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/forms/Unit1.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QStatusBar>
#include <QToolButton>
#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "platform/ChildEnvironmentWindows.h"
#include "platform/WideTextWindows.h"

#include <windows.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

long StatusKib(const char* field)
{
#ifdef _WIN32
    (void)field;
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
#endif
    return -1;
}

void ResetPeak()
{
#ifndef _WIN32
    std::ofstream("/proc/self/clear_refs") << "5";
#endif
}

double PressSeconds(QsciScintilla* editor, int key, const QString& text)
{
    const Clock::time_point start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    editor->viewport()->repaint();
    QApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double MedianPress(QsciScintilla* editor, long position, int key, const QString& text)
{
    // At least five presses; cheap ones are pressed more often, up to a
    // quarter of a second in all, so that the median is steady.
    std::vector<double> times;
    double total = 0;
    for (int i = 0; i < 5 || (total < 0.25 && i < 41) || times.size() % 2 == 0; ++i) {
        editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(position));
        QApplication::processEvents();
        const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        times.push_back(PressSeconds(editor, key, text));
        total += times.back();
        // Back to the text before the key, however many steps it took.
        for (int step = 0; step < 4 && editor->SendScintilla(QsciScintilla::SCI_GETLENGTH) != length; ++step)
            editor->undo();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// What QScintilla does for every insertion and deletion, to tell assistive
// tools where it happened: the characters from the start of the text to
// the position counted one by one.
double CountSeconds(QsciScintilla* editor, long position)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point start = Clock::now();
        editor->SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, 0UL, position);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

#ifndef _WIN32
QString ReadCp866(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return TextFromCp866(file.readAll());
}
#endif

// The end of the first line from line on (step 1) or back (step -1) that
// begins with a blank and holds more than blanks.
long IndentedLineEnd(QsciScintilla* editor, long line, long step)
{
    for (; line >= 0 && line < editor->lines(); line += step) {
        const QString text = editor->text(static_cast<int>(line));
        if (text.startsWith(QLatin1Char(' ')) && !text.trimmed().isEmpty())
            return editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    }
    return 0;
}

int Typing(QsciScintilla* editor, bool startOnly)
{
    editor->setFocus();
    QApplication::processEvents();
    std::printf("viewport %d %d\n", editor->viewport()->width(), editor->viewport()->height());
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long lastLine = editor->lines() - 1;
    const long middleLine = editor->lines() / 2;
    const long positions[] = {0, editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(middleLine)), length};
    const long indented[] = {IndentedLineEnd(editor, 0, 1), IndentedLineEnd(editor, middleLine, 1),
                             IndentedLineEnd(editor, lastLine, -1)};
    const char* names[] = {"start", "middle", "end"};
    for (int i = 0; i < (startOnly ? 1 : 3); ++i) {
        const double letter = MedianPress(editor, positions[i], Qt::Key_A, QStringLiteral("a"));
        const double newLine = MedianPress(editor, positions[i], Qt::Key_Return, QStringLiteral("\r"));
        const double indentedReturn = MedianPress(editor, indented[i], Qt::Key_Return, QStringLiteral("\r"));
        const double backspace = MedianPress(editor, indented[i], Qt::Key_Backspace, QStringLiteral("\b"));
        std::printf("%s letter %.4f return %.4f indented_return %.4f backspace %.4f count %.4f\n", names[i], letter,
                    newLine, indentedReturn, backspace, CountSeconds(editor, positions[i]));
    }
    return 0;
}

#ifdef _WIN32
// The command line run as the console runs it, but without a window and
// with its output going nowhere: CreateProcessW in the current folder, the
// toolchain's folder (the compiler's own) in front of PATH; until its end.
int PlainRun(std::wstring line)
{
    if (line.empty())
        return std::fprintf(stderr, "the line is empty\n"), 2;
    std::size_t programEnd = line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
    const std::wstring program = line.substr(line[0] == L'"' ? 1 : 0, programEnd - (line[0] == L'"' ? 1 : 0));
    const std::size_t slash = program.find_last_of(L"\\/");
    const std::string folder = slash == std::wstring::npos ? std::string() : Platform::Utf8(program.substr(0, slash + 1));
    std::wstring environment = Platform::EnvironmentWithToolFolder(folder);

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                               OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    PROCESS_INFORMATION info{};
    const Clock::time_point start = Clock::now();
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE,
                          CREATE_NO_WINDOW | (environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT),
                          environment.empty() ? nullptr : environment.data(), nullptr, &startup, &info)) {
        std::fprintf(stderr, "cannot start %ls: error %lu\n", line.c_str(), ::GetLastError());
        return 1;
    }
    ::WaitForSingleObject(info.hProcess, INFINITE);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    DWORD code = 0;
    ::GetExitCodeProcess(info.hProcess, &code);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    ::CloseHandle(nul);
    std::printf("plain %.4f exit %lu\n", seconds, code);
    return 0;
}
#endif

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || (argc < 4 && std::string(argv[1]) != "compile" && std::string(argv[1]) != "plain")) {
        std::fprintf(stderr, "usage: %s typing zevra|bare FILE | compile FILE | export FILE PAGE | plain LINE\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
#ifdef _WIN32
    if (mode == "plain") {
        // The line as one argument, in the code page the compile mode
        // printed it in.
        QString line = QString::fromLocal8Bit(argv[2]);
        for (int i = 3; i < argc; ++i)
            line += QLatin1Char(' ') + QString::fromLocal8Bit(argv[i]);
        return PlainRun(line.toStdWString());
    }
#endif
    QApplication app(argc, argv);
    bool startOnly = false;
    int width = 0, height = 0;
    for (int i = 4; mode == "typing" && i < argc; ++i) {
        if (std::string(argv[i]) == "start")
            startOnly = true;
        else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2)
            return std::fprintf(stderr, "unknown argument %s\n", argv[i]), 2;
    }
#ifndef _WIN32
    if (mode == "typing" && std::string(argv[2]) == "bare") {
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setLexer(new QsciLexerCPP(&editor));
        editor.setMarginLineNumbers(0, true);
        editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
        editor.setAutoIndent(true); // Return keeps the indentation, as in Zevra
        editor.setText(ReadCp866(argv[3]));
        editor.showMaximized();
        QApplication::processEvents();
        // Without a window manager nothing is maximised: a window keeps the
        // size it was given, and Qt's default is a small fraction of Zevra's.
        if (width > 0 && height > 0) {
            editor.resize(editor.size() + QSize(width, height) - editor.viewport()->size());
            QApplication::processEvents();
        }
        return Typing(&editor, startOnly);
    }
#endif

    // Zevra's own window, with a folder of its own as the program's folder
    // (on Windows the bench's own, beside the shipped compiler).
    QTemporaryDir home;
    const QString file = QString::fromLocal8Bit(mode == "typing" ? argv[3] : argv[2]);
    Routines::ProgramState state;
#ifdef _WIN32
    const QString exePath = QCoreApplication::applicationFilePath();
#else
    const QString exePath = home.filePath(QStringLiteral("zevra"));
#endif
    CreateApplicationWindows(state, QDir::toNativeSeparators(exePath), {file});
    QsciScintilla* editor = Form1->SynEdit1;
    Form1->showMaximized();
    QApplication::processEvents();
    int result = 0;
    if (mode == "typing") {
        result = Typing(editor, startOnly);
    } else if (mode == "compile") {
        // The second run as the console component makes it, timed.
        double secondRun = 0;
        Ui::ConsoleProcessComponent* process = Form1->ProcessUTF8_1;
        process->SetCapturedRunner([&secondRun](const std::string& line) {
            const Routines::ProgramState& state = Form1->State();
            Platform::CapturedRunOptions options;
            options.programFolder = state.ExeDir;
            options.pathPrefix = state.ToolBinDir;
            options.timeLimitMs = Ui::ConsoleProcessComponent::kCapturedTimeLimitMs;
            options.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
            const Clock::time_point begin = Clock::now();
            Platform::CapturedRunResult run = Platform::RunCaptured(line, options);
            secondRun = std::chrono::duration<double>(Clock::now() - begin).count();
            return run;
        });
        const Clock::time_point start = Clock::now();
        Form1->SpeedButton1->click();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int rows = Form1->BuildMessages->count();
        if (rows == 0 || !Form1->BuildMessages->isVisible()) {
            std::fprintf(stderr, "the broken program showed no rows\n");
            result = 1;
        }
        // The compile line as the status bar shows it, for the plain run.
        std::printf("compile %.4f rows %d second_run %.4f console_run %.4f line %s\n", seconds, rows, secondRun,
                    process->RunSeconds().value_or(-1),
                    Form1->StatusBar1->currentMessage().toLocal8Bit().constData());
    } else {
        const long before = StatusKib("VmRSS:");
        ResetPeak();
        const QString page = QString::fromLocal8Bit(argv[3]);
        QFile::remove(page);
        // The dialog's answer, typed into its name field as soon as it is
        // shown; polled from the dialog's own event loop.
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [&answer, page] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            answer.stop();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(page);
            dialog->accept();
        });
        const Clock::time_point start = Clock::now();
        answer.start();
        Form1->MenuItem(QStringLiteral("MenuItem31"))->trigger();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (QFileInfo(page).size() == 0) {
            std::fprintf(stderr, "the export wrote no page\n");
            result = 1;
        }
        std::printf("export %.4f added_peak_kib %ld\n", seconds, StatusKib("VmHWM:") - before);
    }
    DestroyApplicationWindows();
    return result;
}
