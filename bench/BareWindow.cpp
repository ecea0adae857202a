// The anchor of the whole-program measurements: a QScintilla window built from
// the same toolkit with nothing of Zevra's, doing what any editor must do to
// show a CP866 file: read it, decode it by a table straight into one text,
// hand that to the editor, colour it as C++.
//   zevra_bare_window [FILE]

#include "BareCp866.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerCPP(&editor));
    editor.setMarginLineNumbers(0, true);
    editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
    if (argc > 1) {
        QString text;
        {
            QFile file(QString::fromLocal8Bit(argv[1]));
            if (file.open(QIODevice::ReadOnly))
                text = TextFromCp866(file.readAll()); // the bytes go as soon as they are decoded
        }
        editor.setText(text);
    } // and the text as soon as the editor holds it
    // Zevra's designed size: where no window manager maximises the window
    // (as under the benchmark's Xvfb), both windows stay at it, so both paint
    // the same area; Qt's default of 256x192 would paint a sixteenth of it.
    editor.resize(1380, 555);
    editor.showMaximized();
    return app.exec();
}
