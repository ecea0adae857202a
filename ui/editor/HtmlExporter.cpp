#include "ui/editor/HtmlExporter.h"

#include "base/Errors.h"
#include "core/HtmlText.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <optional>
#include <vector>

namespace Ui {
namespace {

constexpr const char* kEol = "\r\n";

// How a run of text looks: what the page's style sheet can express.
struct Look {
    QRgb colour;
    bool bold;
    bool italic;
    bool operator==(const Look& other) const = default;
};

std::string ColourName(QRgb colour)
{
    return Ui::ToUtf8(QColor(colour).name(QColor::HexRgb));
}

// A font family for the style sheet: letters, digits, blanks and dashes only,
// so that a name can never end the rule it stands in.
std::string CssFontFamily(const QString& name)
{
    QString kept;
    for (const QChar c : name)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            kept += c;
    // Piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a
    // std::string temporary.
    std::string family = "'";
    family += Ui::ToUtf8(kept);
    family += "', monospace";
    return family;
}

// The looks of the text's styles, read from the highlighter once per style
// that occurs; runs that look like the page's plain text get no class.
class StyleClasses {
public:
    StyleClasses(const QsciLexer* highlighter, const Look& plain)
        : highlighter_(highlighter)
        , plain_(plain)
    {
    }

    // Index into Looks() of the style's class, or -1 for plain text.
    int ClassOf(unsigned char style)
    {
        std::optional<int>& known = byStyle_[style];
        if (!known)
            known = Classify(style);
        return *known;
    }

    const std::vector<Look>& Looks() const { return looks_; }

private:
    int Classify(unsigned char style)
    {
        if (highlighter_ == nullptr)
            return -1;
        const QFont font = highlighter_->font(style);
        const Look look{highlighter_->color(style).rgb(), font.bold(), font.italic()};
        if (look == plain_)
            return -1;
        for (std::size_t i = 0; i < looks_.size(); ++i)
            if (looks_[i] == look)
                return static_cast<int>(i);
        looks_.push_back(look);
        return static_cast<int>(looks_.size() - 1);
    }

    const QsciLexer* highlighter_;
    Look plain_;
    std::array<std::optional<int>, 256> byStyle_{};
    std::vector<Look> looks_;
};

std::string ClassName(int index)
{
    std::string name = "z";
    name += std::to_string(index + 1);
    return name;
}

// The page's text: the styled bytes (character, style, character, style…)
// as escaped text in spans, one span per run of one look.
std::string StyledBody(const std::string& styled, StyleClasses& classes)
{
    std::string body;
    body.reserve(styled.size()); // about the text's size plus the markup
    const std::size_t length = styled.size() / 2;
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = styled[2 * i];

    int open = -1;
    std::size_t i = 0;
    while (i < length) {
        // Blanks and line breaks look alike in every style: they stay in the
        // run around them, which keeps the page small.
        const char c = text[i];
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        const int wanted = blank ? open : classes.ClassOf(static_cast<unsigned char>(styled[2 * i + 1]));
        if (wanted != open) {
            if (open >= 0)
                body += "</span>";
            if (wanted >= 0)
                body += "<span class=\"" + ClassName(wanted) + "\">";
            open = wanted;
        }
        i = Routines::AppendHtmlCharacter(body, text, i, kEol);
    }
    if (open >= 0)
        body += "</span>";
    return body;
}

std::string StyleSheet(const HtmlExporter& exporter, const std::vector<Look>& looks)
{
    const std::string family = CssFontFamily(exporter.FontName);
    const std::string size = std::to_string(exporter.FontPixels) + "px";
    std::string css;
    css += "body { color: " + ColourName(exporter.FontColor.rgb()) + "; font-family: " + family + "; font-size: " + size + "; }" + kEol;
    // The font element's size would otherwise override the height.
    css += "pre, pre font { font-family: " + family + "; font-size: " + size + "; }" + kEol;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        css += '.'; // not "." + a temporary: GCC 12 warns falsely on that (-Wrestrict)
        css += ClassName(static_cast<int>(i)) + " { color: " + ColourName(looks[i].colour) + ";";
        if (looks[i].bold)
            css += " font-weight: bold;";
        if (looks[i].italic)
            css += " font-style: italic;";
        css += std::string(" }") + kEol;
    }
    return css;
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

    const Look plain{FontColor.rgb(), false, false};
    StyleClasses classes(Highlighter, plain);
    const std::string body = StyledBody(styled, classes);
    const std::string face = Routines::EscapeHtml(Ui::ToUtf8(FontName));

    std::string page;
    page.reserve(body.size() + 2048);
    page += std::string("<!DOCTYPE html>") + kEol;
    page += std::string("<html>") + kEol;
    page += std::string("<head>") + kEol;
    page += std::string("<meta charset=\"UTF-8\">") + kEol;
    page += std::string("<meta name=\"generator\" content=\"Zevra\">") + kEol;
    page += "<title>" + Routines::EscapeHtml(Ui::ToUtf8(Title)) + "</title>" + kEol;
    page += std::string("<style type=\"text/css\">") + kEol;
    page += StyleSheet(*this, classes.Looks());
    page += std::string("</style>") + kEol;
    page += std::string("</head>") + kEol;
    page += std::string("<body>") + kEol;
    page += "<pre><font face=\"" + face + "\" size=\"" + std::to_string(HtmlFontSize) + "\" color=\"" +
            ColourName(FontColor.rgb()) + "\">";
    page += body;
    page += std::string("</font></pre>") + kEol;
    page += std::string("</body>") + kEol;
    page += std::string("</html>") + kEol;
    buffer_ = std::move(page);
}

void HtmlExporter::SaveToFile(const QString& path) const
{
    const std::string shown = Ui::ToUtf8(path);
    // A read-only page stays as it is, even where its folder would allow
    // replacing it.
    if (QFileInfo(path).exists() && !QFileInfo(path).isWritable())
        throw Routines::IoError("Не удалось сохранить файл \"" + shown + "\": файл доступен только для чтения.");
    QSaveFile file(path);
    file.setDirectWriteFallback(true); // a writable page in a read-only folder
    if (!file.open(QIODevice::WriteOnly))
        throw Routines::IoError("Не удалось создать файл \"" + shown + "\": " + Ui::ToUtf8(file.errorString()));
    const auto size = static_cast<qint64>(buffer_.size());
    if (file.write(buffer_.data(), size) != size || !file.commit())
        throw Routines::IoError("Не удалось записать файл \"" + shown + "\": " + Ui::ToUtf8(file.errorString()));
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
