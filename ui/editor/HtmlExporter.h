#pragma once
// SynExporterHTML1: turns the editor's whole text into a coloured HTML page,
// with the colours, boldness and slant that the editor's highlighter gives
// each style at the moment of the export.

#include <QColor>
#include <QObject>
#include <QString>

#include <string>

class QsciLexer;
class QsciScintilla;

namespace Ui {

class HtmlExporter : public QObject {
    Q_OBJECT
public:
    explicit HtmlExporter(QObject* parent);

    // Settings.
    QsciLexer* Highlighter = nullptr; // colours per style; null: plain text
    QString Title;
    QString FontName = QStringLiteral("Courier New");
    QColor FontColor = Qt::black;
    int FontPixels = 13;   // character height in the page's style sheet
    int HtmlFontSize = 3;  // size attribute of the page's font element
    QString DefaultFilter; // the file filter offered for pages, "text|patterns"

    // Exports the editor's whole text into Buffer(), replacing any earlier
    // result. Background colours are never written. Linear in the text.
    void ExportAll(QsciScintilla* editor);
    const std::string& Buffer() const { return buffer_; }

    // Writes Buffer() to path, creating the file or replacing its content; a
    // failed write leaves an existing file as it was. Throws Routines::IoError.
    void SaveToFile(const QString& path) const;

private:
    std::string buffer_;
};

// The main window's exporter SynExporterHTML1 with its designed settings,
// owned by owner.
HtmlExporter* NewSynExporterHTML1(QsciLexer* highlighter, QObject* owner);

} // namespace Ui
