#include "core/HtmlPage.h"

#include "core/HtmlText.h"
#include "platform/FileSystem.h"

#include <optional>
#include <vector>

namespace Routines {
namespace {

constexpr const char* kEol = "\r\n";
constexpr std::string_view kTail = "</font></pre>\r\n</body>\r\n</html>\r\n";

std::string StandInSpan()
{
    return std::string("<span class=\"") + kHtmlStandInClass + "\">";
}

std::string ColourName(std::uint32_t colour)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        name += kDigits[(colour >> shift) & 0xF];
    return name;
}

// A font family for the style sheet: ASCII letters, digits, blanks, "-" and
// "_", and the characters beyond ASCII that the page carries as they are, so
// that a name can never end the rule it stands in.
std::string CssFontFamily(const std::string& name)
{
    std::string kept;
    for (std::size_t at = 0; at < name.size();) {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c < 0x80) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-' || c == '_')
                kept += static_cast<char>(c);
            ++at;
            continue;
        }
        std::string shown;
        const std::size_t next = AppendHtmlCharacter(shown, name, at, "");
        if (shown.compare(0, std::string::npos, name, at, next - at) == 0)
            kept += shown;
        at = next;
    }
    return "'" + kept + "', monospace";
}

std::string ClassName(int index)
{
    std::string name = "z"; // not "z" + a temporary: GCC 12 warns falsely on that (-Wrestrict)
    name += std::to_string(index + 1);
    return name;
}

std::string StyleSheet(const HtmlPageSettings& settings, const std::vector<HtmlLook>& looks, bool framesStandIns)
{
    const std::string family = CssFontFamily(settings.fontName);
    const std::string size = std::to_string(settings.fontPixels) + "px";
    std::string css;
    css += "body { color: " + ColourName(settings.fontColour) + "; font-family: " + family + "; font-size: " + size + "; }" + kEol;
    // The font element's size would otherwise override the height.
    // Tabs as wide as in the editor (browsers default to 8 columns).
    css += "pre, pre font { font-family: " + family + "; font-size: " + size + "; tab-size: " +
           std::to_string(settings.tabWidth) + "; }" + kEol;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        css += '.'; // not "." + a temporary: GCC 12 warns falsely on that (-Wrestrict)
        css += ClassName(static_cast<int>(i)) + " { color: " + ColourName(looks[i].colour) + ";";
        if (looks[i].bold)
            css += " font-weight: bold;";
        if (looks[i].italic)
            css += " font-style: italic;";
        css += std::string(" }") + kEol;
    }
    if (framesStandIns) {
        css += '.'; // not "." + a temporary: GCC 12 warns falsely on that (-Wrestrict)
        css += std::string(kHtmlStandInClass) + " { border: 1px solid; font-size: smaller; }" + kEol;
    }
    return css;
}

} // namespace

std::string HtmlPage(const HtmlPageSettings& settings, std::string_view styled, const HtmlStyleLooks& looks)
{
    HtmlPageBuilder builder(settings, looks, styled.size() / 2);
    builder.Add(styled);
    return builder.Finish();
}

HtmlPageBuilder::HtmlPageBuilder(const HtmlPageSettings& settings, const HtmlStyleLooks& looks, std::size_t textLength)
    : settings_(settings)
    , styleLooks_(looks)
    , plain_{settings.fontColour, false, false}
    , textLength_(textLength)
{
}

// Styles that look like the page's plain text get no class; the others one
// per look, numbered in the order the looks first occur.
int HtmlPageBuilder::ClassOf(unsigned char style)
{
    std::optional<int>& known = byStyle_[style];
    if (known)
        return *known;
    const HtmlLook& look = styleLooks_[style];
    known = -1;
    if (look == plain_)
        return -1;
    for (std::size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i] == look)
            return *(known = static_cast<int>(i));
    looks_.push_back(look);
    return *(known = static_cast<int>(looks_.size() - 1));
}

void HtmlPageBuilder::Add(std::string_view styled)
{
    const std::size_t length = styled.size() / 2;
    const std::size_t kept = text_.size();
    text_.resize(kept + length);
    styles_.resize(kept + length);
    for (std::size_t i = 0; i < length; ++i) {
        text_[kept + i] = styled[2 * i];
        styles_[kept + i] = styled[2 * i + 1];
    }
    Escape(false);
}

// The escaped text in spans, one span per run of one look. Until the last
// piece, a character that may go on in the next piece (a UTF-8 sequence or a
// CR before LF: at most four bytes) waits for it.
void HtmlPageBuilder::Escape(bool last)
{
    const std::size_t length = text_.size();
    std::size_t i = 0;
    while (last ? i < length : i + 4 <= length) {
        // Blanks and line breaks look alike in every style: they stay in the
        // run around them, which keeps the page small.
        const char c = text_[i];
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        const int wanted = blank ? open_ : ClassOf(static_cast<unsigned char>(styles_[i]));
        if (wanted != open_) {
            if (open_ >= 0)
                body_ += "</span>";
            if (wanted >= 0)
                body_ += "<span class=\"" + ClassName(wanted) + "\">";
            open_ = wanted;
        }
        i = AppendHtmlCharacter(body_, text_, i, kEol, true);
    }
    text_.erase(0, i);
    styles_.erase(0, i);
    // Reserve the whole page once, projected from what the first piece gave;
    // pages of memory that end up unused are never touched.
    const bool first = escaped_ == 0;
    escaped_ += i;
    if (sink_ == nullptr && first && !last && escaped_ > 0 && textLength_ > 2 * escaped_) {
        const double perByte = static_cast<double>(body_.size()) / static_cast<double>(escaped_);
        body_.reserve(static_cast<std::size_t>(perByte * 1.25 * static_cast<double>(textLength_)) + 65536);
    }
    Flush();
}

// The rest of the text and the end of its last span.
void HtmlPageBuilder::Drain()
{
    Escape(true);
    if (open_ >= 0)
        body_ += "</span>";
    open_ = -1;
    Flush();
}

// With a sink, what the body has grown by goes there: whole spans and
// characters, so that a framed stand-in is always seen whole.
void HtmlPageBuilder::Flush()
{
    if (sink_ == nullptr || body_.empty())
        return;
    if (!framesStandIns_ && body_.find(StandInSpan()) != std::string::npos)
        framesStandIns_ = true;
    (*sink_)(body_);
    body_.clear();
}

std::string HtmlPageBuilder::Head(bool framesStandIns) const
{
    std::string head;
    head += std::string("<!DOCTYPE html>") + kEol;
    head += std::string("<html>") + kEol;
    head += std::string("<head>") + kEol;
    head += std::string("<meta charset=\"UTF-8\">") + kEol;
    head += std::string("<meta name=\"generator\" content=\"Zevra\">") + kEol;
    head += "<title>" + EscapeHtml(settings_.title) + "</title>" + kEol;
    head += std::string("<style type=\"text/css\">") + kEol;
    head += StyleSheet(settings_, looks_, framesStandIns);
    head += std::string("</style>") + kEol;
    head += std::string("</head>") + kEol;
    head += std::string("<body>") + kEol;
    head += "<pre><font face=\"" + EscapeHtml(settings_.fontName) + "\" size=\"" + std::to_string(settings_.htmlFontSize) +
            "\" color=\"" + ColourName(settings_.fontColour) + "\">";
    return head;
}

std::string HtmlPageBuilder::Finish()
{
    Drain();
    const std::string head = Head(body_.find(StandInSpan()) != std::string::npos);
    // The page grows in place around the body: no second copy of it.
    std::string page = std::move(body_);
    page.insert(0, head);
    page += kTail;
    return page;
}

void WriteHtmlPage(const HtmlPageSettings& settings, const HtmlStyleLooks& looks,
                   const std::function<void(const HtmlPieceSink&)>& read, const HtmlPieceSink& sink)
{
    // First the looks that occur and whether stand-ins are framed, from a
    // page that is made and dropped piece by piece.
    HtmlPageBuilder survey(settings, looks);
    const HtmlPieceSink drop = [](std::string_view) {};
    survey.sink_ = &drop;
    read([&survey](std::string_view piece) { survey.Add(piece); });
    survey.Drain();

    HtmlPageBuilder page(settings, looks);
    page.byStyle_ = survey.byStyle_;
    page.looks_ = survey.looks_;
    page.sink_ = &sink;
    sink(page.Head(survey.framesStandIns_));
    read([&page](std::string_view piece) { page.Add(piece); });
    page.Drain();
    sink(kTail);
}

void SaveHtmlPage(const std::string& path, const std::string& page)
{
    Platform::WriteWholeFile(path, page);
}

void SaveHtmlPage(const std::string& path, const HtmlPageSettings& settings, const HtmlStyleLooks& looks,
                  const std::function<void(const HtmlPieceSink&)>& read)
{
    Platform::WriteWholeFileInPieces(path, [&](const Platform::FilePieceSink& sink) { WriteHtmlPage(settings, looks, read, sink); });
}

} // namespace Routines
