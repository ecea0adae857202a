#include "ui/editor/HtmlExporter.h"

#include "core/HtmlPage.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QDir>

#include <algorithm>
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

// Styles the rest of the text for the page. The fold levels are no part of
// the page but cost as much as the styling: the lexer styles without them,
// and the editor then counts the text from where it had styled before as not
// yet styled, so that it styles and folds it again as it shows it.
void StyleWholeText(QsciScintilla* editor)
{
    const long styledUpTo = editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    if (styledUpTo >= length)
        return;
    static const char kFold[] = "fold";
    // The default 0 goes as a null pointer: the overload that carries the
    // name's pointer whole on every system.
    const long folding = editor->SendScintilla(QsciScintilla::SCI_GETPROPERTYINT, reinterpret_cast<std::uintptr_t>(kFold),
                                               static_cast<const char*>(nullptr));
    if (folding != 0)
        editor->SendScintilla(QsciScintilla::SCI_SETPROPERTY, kFold, "0");
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, static_cast<unsigned long>(styledUpTo), -1L);
    if (folding != 0) {
        editor->SendScintilla(QsciScintilla::SCI_SETPROPERTY, kFold, std::to_string(folding).c_str());
        editor->SendScintilla(QsciScintilla::SCI_STARTSTYLING, static_cast<unsigned long>(styledUpTo), 0L);
    }
}

} // namespace

HtmlExporter::HtmlExporter(QObject* parent)
    : QObject(parent)
{
}

void HtmlExporter::ExportAll(QsciScintilla* editor)
{
    StyleWholeText(editor);
    editor_ = editor;
    settings_.title = ToUtf8(Title);
    settings_.fontName = ToUtf8(FontName);
    settings_.fontColour = ColourValue(FontColor);
    settings_.fontPixels = FontPixels;
    settings_.htmlFontSize = HtmlFontSize;
    settings_.tabWidth = editor->tabWidth();
    looks_ = StyleLooks(Highlighter, FontColor);
}

// The styled text in pieces: never a whole copy of it.
void HtmlExporter::ReadStyledText(const Routines::HtmlPieceSink& add) const
{
    if (editor_ == nullptr)
        return;
    constexpr long kPiece = 1L << 19;
    const long length = editor_->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    std::string styled;
    for (long at = 0; at < length; at += kPiece) {
        const long end = std::min(length, at + kPiece);
        styled.resize(2 * static_cast<std::size_t>(end - at) + 2);
        editor_->SendScintilla(QsciScintilla::SCI_GETSTYLEDTEXT, at, end, styled.data());
        add(std::string_view(styled.data(), 2 * static_cast<std::size_t>(end - at)));
    }
}

std::string HtmlExporter::Buffer() const
{
    if (editor_ == nullptr)
        return {};
    std::string page;
    Routines::WriteHtmlPage(settings_, looks_, [this](const Routines::HtmlPieceSink& add) { ReadStyledText(add); },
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
    Routines::SaveHtmlPage(name, settings_, looks_, [this](const Routines::HtmlPieceSink& add) { ReadStyledText(add); });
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
