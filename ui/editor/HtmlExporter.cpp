#include "ui/editor/HtmlExporter.h"

#include "core/HtmlPage.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QDir>

namespace Ui {
namespace {

std::uint32_t ColourValue(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.rgb()) & 0xFFFFFFu;
}

// What each style looks like in the highlighter; without one, every style
// is plain text.
Routines::HtmlStyleLooks StyleLooks(const QsciLexer* highlighter, const QColor& plainColour)
{
    Routines::HtmlStyleLooks looks;
    for (int style = 0; style < static_cast<int>(looks.size()); ++style) {
        if (highlighter == nullptr) {
            looks[style] = Routines::HtmlLook{ColourValue(plainColour), false, false};
            continue;
        }
        const QFont font = highlighter->font(style);
        looks[style] = Routines::HtmlLook{ColourValue(highlighter->color(style)), font.bold(), font.italic()};
    }
    return looks;
}

} // namespace

HtmlExporter::HtmlExporter(QObject* parent)
    : QObject(parent)
{
}

void HtmlExporter::ExportAll(QsciScintilla* editor)
{
    // The editor styles lazily, only what has been shown: style the rest.
    const long styledUpTo = editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, static_cast<unsigned long>(styledUpTo), -1L);
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    std::string styled(2 * static_cast<std::size_t>(length) + 2, '\0');
    editor->SendScintilla(QsciScintilla::SCI_GETSTYLEDTEXT, 0L, length, styled.data());
    styled.resize(2 * static_cast<std::size_t>(length));

    Routines::HtmlPageSettings settings;
    settings.title = ToUtf8(Title);
    settings.fontName = ToUtf8(FontName);
    settings.fontColour = ColourValue(FontColor);
    settings.fontPixels = FontPixels;
    settings.htmlFontSize = HtmlFontSize;
    settings.tabWidth = editor->tabWidth();
    buffer_ = Routines::HtmlPage(settings, styled, StyleLooks(Highlighter, FontColor));
}

void HtmlExporter::SaveToFile(const QString& path) const
{
    Routines::SaveHtmlPage(ToUtf8(QDir::toNativeSeparators(path)), buffer_);
}

HtmlExporter* NewSynExporterHTML1(QsciLexer* highlighter, QObject* owner)
{
    auto* exporter = new HtmlExporter(owner);
    exporter->setObjectName(QStringLiteral("SynExporterHTML1"));
    exporter->Highlighter = highlighter;
    exporter->Title = QStringLiteral("File_export_html");
    exporter->FontName = QStringLiteral("Courier New");
    exporter->FontColor = Qt::black;
    exporter->FontPixels = 13;
    exporter->HtmlFontSize = 3;
    exporter->DefaultFilter = QStringLiteral("Документ HTML (*.htm,*.html)|*.htm;*.html");
    return exporter;
}

} // namespace Ui
