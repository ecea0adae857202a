// The anchor of the whole-program measurements: a QScintilla window built from
// the same toolkit with nothing of Zevra's, doing what any editor must do to
// show a CP866 file: read it, convert it with iconv, colour it as C++.
//   zevra_bare_window [FILE]

#include "Cp866ByIconv.h"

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
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            editor.setText(QString::fromUtf8(Utf8FromCp866ByIconv(file.readAll())));
    }
    editor.showMaximized();
    return app.exec();
}
