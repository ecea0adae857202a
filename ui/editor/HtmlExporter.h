#pragma once
// SynExporterHTML1: the coloured HTML page of the editor's whole text. The
// page itself is built by the core (core/HtmlPage.h); this object holds the
// exporter's settings and reads the editor's styled text and the colours,
// boldness and slant that the highlighter gives each style at the moment of
// the export.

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

    // Writes Buffer() to path through the core's page save. Throws
    // Routines::IoError.
    void SaveToFile(const QString& path) const;

private:
    std::string buffer_;
};

// The main window's exporter SynExporterHTML1 with its designed settings,
// owned by owner.
HtmlExporter* NewSynExporterHTML1(QsciLexer* highlighter, QObject* owner);

} // namespace Ui
