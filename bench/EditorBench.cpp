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
//       BuildMessages, with the real console and compiler, seconds, and the
//       number of rows, then the compile line the status bar shows (the build
//       writes into FILE's folder);
//   zevra_editor_bench export FILE PAGE
//       the HTML export end to end as the pupil runs it: the menu command,
//       its save dialog answered at once, until the page is written; seconds
//       and the peak memory it adds beyond what the loaded program holds, in
//       KiB.
// The bare window is a QScintilla editor with the C++ lexer and nothing of
// Zevra's; both load the same CP866 file, Zevra through its own open.

#include "BareCp866.h"
#include "core/ProgramState.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/forms/Unit1.h"
#include "ui/widgets/BuildMessagesList.h"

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

namespace {

using Clock = std::chrono::steady_clock;

long StatusKib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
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

QString ReadCp866(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return TextFromCp866(file.readAll());
}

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

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || (argc < 4 && std::string(argv[1]) != "compile")) {
        std::fprintf(stderr, "usage: %s typing zevra|bare FILE | compile FILE | export FILE PAGE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    bool startOnly = false;
    int width = 0, height = 0;
    for (int i = 4; mode == "typing" && i < argc; ++i) {
        if (std::string(argv[i]) == "start")
            startOnly = true;
        else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2)
            return std::fprintf(stderr, "unknown argument %s\n", argv[i]), 2;
    }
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

    // Zevra's own window, with a folder of its own as the program's folder.
    QTemporaryDir home;
    const QString file = QString::fromLocal8Bit(mode == "typing" ? argv[3] : argv[2]);
    Routines::ProgramState state;
    CreateApplicationWindows(state, QDir::toNativeSeparators(home.filePath(QStringLiteral("zevra"))), {file});
    QsciScintilla* editor = Form1->SynEdit1;
    Form1->showMaximized();
    QApplication::processEvents();
    int result = 0;
    if (mode == "typing") {
        result = Typing(editor, startOnly);
    } else if (mode == "compile") {
        const Clock::time_point start = Clock::now();
        Form1->SpeedButton1->click();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int rows = Form1->BuildMessages->count();
        if (rows == 0 || !Form1->BuildMessages->isVisible()) {
            std::fprintf(stderr, "the broken program showed no rows\n");
            result = 1;
        }
        // The compile line as the status bar shows it, for the plain run.
        std::printf("compile %.4f rows %d line %s\n", seconds, rows,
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
