#pragma once
// SynExporterHTML1: the coloured HTML page of the editor's whole text. The
// page itself is built by the core (core/html/HtmlPage.h); this object holds the
// exporter's settings and reads the editor's text, styled by the core's
// C/C++ styler (core/html/CppStyler.h) as the highlighter styles it, and the
// colours, boldness and slant that the highlighter gives each style at the
// moment of the export.

#include "core/html/HtmlPage.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

#include <Qsci/qsciscintilla.h>

class QsciLexer;

namespace Routines {
class StyledCppText;
}

namespace Ui {

class HtmlExporter : public QObject {
    Q_OBJECT
public:
    explicit HtmlExporter(QObject* parent);

    // Settings.
    QsciLexer* Highlighter = nullptr; // the C/C++ highlighter's colours per style; null: plain text
    QString Title;
    QString FontName = QStringLiteral("Courier New");
    QColor FontColor = Qt::black;
    int FontPixels = 13;   // character height in the page's style sheet
    int HtmlFontSize = 3;  // size attribute of the page's font element
    QString DefaultFilter; // the file filter offered for pages, "text|patterns"

    // Exports the editor's whole text, replacing any earlier export: takes
    // the settings and looks. The page itself is made from the editor's text
    // when it is asked for, styled then and piece by piece, never whole in
    // memory on the way to a file; the editor's own styling stays as it is.
    // Background colours are never written. Linear in the text.
    void ExportAll(QsciScintilla* editor);
    // The page (empty before the first export).
    std::string Buffer() const;

    // Writes the page to path through the core's page save as it is made.
    // Throws Routines::IoError.
    void SaveToFile(const QString& path) const;

private:
    void ReadStyledText(Routines::StyledCppText& styled, const Routines::HtmlPieceSink& add) const;

    QPointer<QsciScintilla> editor_;
    Routines::HtmlPageSettings settings_;
    Routines::HtmlStyleLooks looks_{};
};

// The main window's exporter SynExporterHTML1 with its designed settings,
// owned by owner.
HtmlExporter* NewSynExporterHTML1(QsciLexer* highlighter, QObject* owner);

} // namespace Ui
