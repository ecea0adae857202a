// The anchor of the whole-program measurements: a QScintilla window built from
// the same toolkit with nothing of Zevra's, doing what any editor must do to
// show a CP866 file: read it, convert it with iconv, colour it as C++.
//   zevra_bare_window [FILE]

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <iconv.h>

#include <string>

namespace {

QByteArray Utf8FromCp866(const QByteArray& in)
{
    QByteArray out(in.size() * 3 + 16, '\0');
    iconv_t cd = iconv_open("UTF-8", "CP866");
    char* inPtr = const_cast<char*>(in.constData());
    std::size_t inLeft = static_cast<std::size_t>(in.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

} // namespace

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
            editor.setText(QString::fromUtf8(Utf8FromCp866(file.readAll())));
    }
    editor.showMaximized();
    return app.exec();
}
