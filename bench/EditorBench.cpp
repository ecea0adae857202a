// In-process measurements of the editor, under a real X display (Xvfb):
//   zevra_editor_bench typing zevra|bare FILE
//       key-to-repaint latency of a letter and of Return at the start, the
//       middle and the end of the text, median of several presses, seconds,
//       and beside them the time of counting the characters before that
//       place, which QScintilla does for every insertion and deletion;
//   zevra_editor_bench export FILE PAGE
//       the HTML export of the loaded text: seconds and the peak memory it
//       adds beyond what the loaded program holds, in KiB.
// The bare window is a QScintilla editor with the C++ lexer and nothing of
// Zevra's; both load the same CP866 file, Zevra through its own open.

#include "Cp866ByIconv.h"
#include "core/ProgramState.h"
#include "ui/editor/HtmlExporter.h"
#include "ui/forms/Unit1.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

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
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(position));
        QApplication::processEvents();
        times.push_back(PressSeconds(editor, key, text));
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
    return QString::fromUtf8(Utf8FromCp866ByIconv(file.readAll()));
}

int Typing(QsciScintilla* editor)
{
    editor->setFocus();
    QApplication::processEvents();
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long middleLine = editor->lines() / 2;
    const long positions[] = {0, editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(middleLine)), length};
    const char* names[] = {"start", "middle", "end"};
    for (int i = 0; i < 3; ++i) {
        const double letter = MedianPress(editor, positions[i], Qt::Key_A, QStringLiteral("a"));
        const double newLine = MedianPress(editor, positions[i], Qt::Key_Return, QStringLiteral("\r"));
        std::printf("%s letter %.4f return %.4f count %.4f\n", names[i], letter, newLine, CountSeconds(editor, positions[i]));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s typing zevra|bare FILE | export FILE PAGE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    if (mode == "typing" && std::string(argv[2]) == "bare") {
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setLexer(new QsciLexerCPP(&editor));
        editor.setMarginLineNumbers(0, true);
        editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
        editor.setText(ReadCp866(argv[3]));
        editor.showMaximized();
        QApplication::processEvents();
        return Typing(&editor);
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
        result = Typing(editor);
    } else {
        const long before = StatusKib("VmRSS:");
        ResetPeak();
        const Clock::time_point start = Clock::now();
        Form1->SynExporterHTML1->ExportAll(editor);
        Form1->SynExporterHTML1->SaveToFile(QString::fromLocal8Bit(argv[3]));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("export %.4f added_peak_kib %ld\n", seconds, StatusKib("VmHWM:") - before);
    }
    DestroyApplicationWindows();
    return result;
}
