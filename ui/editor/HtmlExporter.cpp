#include "ui/editor/HtmlExporter.h"

#include "core/html/HtmlPage.h"
#include "core/html/StyledCppText.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QDir>

#include <cstdint>
#include <string_view>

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
    editor_ = editor;
    settings_.title = ToUtf8(Title);
    settings_.fontName = ToUtf8(FontName);
    settings_.fontColour = ColourValue(FontColor);
    settings_.fontPixels = FontPixels;
    settings_.htmlFontSize = HtmlFontSize;
    settings_.tabWidth = editor->tabWidth();
    looks_ = StyleLooks(Highlighter, FontColor);
}

// The editor's text styled by the core's C/C++ styler, which gives each
// byte the look the editor's highlighter gives it, in pieces: the editor's
// own styling is neither used nor touched, and no whole styled copy is
// made. The text is read in place (the editor joins it into one block).
void HtmlExporter::ReadStyledText(Routines::StyledCppText& styled, const Routines::HtmlPieceSink& add) const
{
    if (editor_ == nullptr)
        return;
    const auto length = static_cast<std::size_t>(editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    if (length == 0)
        return;
    const auto* text = static_cast<const char*>(editor_->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
    styled.Read(std::string_view(text, length), add);
}

std::string HtmlExporter::Buffer() const
{
    if (editor_ == nullptr)
        return {};
    std::string page;
    Routines::StyledCppText styled;
    Routines::WriteHtmlPage(
        settings_, looks_, [this, &styled](const Routines::HtmlPieceSink& add) { ReadStyledText(styled, add); },
        [&page](std::string_view piece) { page += piece; });
    return page;
}

void HtmlExporter::SaveToFile(const QString& path) const
{
    const std::string name = ToUtf8(QDir::toNativeSeparators(path));
    if (editor_ == nullptr) {
        Routines::SaveHtmlPage(name, std::string());
        return;
    }
    Routines::StyledCppText styled;
    Routines::SaveHtmlPage(name, settings_, looks_,
                           [this, &styled](const Routines::HtmlPieceSink& add) { ReadStyledText(styled, add); });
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
