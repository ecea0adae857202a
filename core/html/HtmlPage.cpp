#include "core/html/HtmlPage.h"

#include "core/html/HtmlText.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <vector>

namespace Routines {
namespace {

constexpr const char* kEol = "\r\n";
constexpr std::string_view kTail = "</font></pre>\r\n</body>\r\n</html>\r\n";
// Text bytes escaped before the whole page's room is projected from them.
constexpr std::size_t kSampleLength = std::size_t{1} << 16;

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
    , writer_(looks, HtmlLook{settings.fontColour, false, false})
    , textLength_(textLength)
{
}

void HtmlPageBuilder::Add(std::string_view styled)
{
    std::string* body = writes_ ? &body_ : nullptr;
    if (!projected_ && body != nullptr && sink_ == nullptr) {
        // Reserve the whole page once, projected from what its first
        // characters gave; pages of memory that end up unused are never
        // touched.
        const std::size_t sample = std::min(styled.size(), 2 * kSampleLength);
        writer_.Add(styled.substr(0, sample), body);
        styled.remove_prefix(sample);
        const std::size_t escaped = writer_.Escaped();
        if (escaped > 0) {
            projected_ = true;
            if (textLength_ > 2 * escaped) {
                const double perByte = static_cast<double>(body_.size()) / static_cast<double>(escaped);
                body_.reserve(static_cast<std::size_t>(perByte * 1.25 * static_cast<double>(textLength_)) + 65536);
            }
        }
    }
    writer_.Add(styled, body);
    Flush();
}

// The rest of the text and the end of its last span.
void HtmlPageBuilder::Drain()
{
    writer_.End(writes_ ? &body_ : nullptr);
    Flush();
}

// With a sink, what the body has grown by goes there.
void HtmlPageBuilder::Flush()
{
    if (sink_ == nullptr || body_.empty())
        return;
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
    head += StyleSheet(settings_, writer_.ClassLooks(), framesStandIns);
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
    const std::string head = Head(writer_.FramesStandIns());
    // The page grows in place around the body: no second copy of it.
    std::string page = std::move(body_);
    page.insert(0, head);
    page += kTail;
    return page;
}

void WriteHtmlPage(const HtmlPageSettings& settings, const HtmlStyleLooks& looks,
                   const std::function<void(const HtmlPieceSink&)>& read, const HtmlPieceSink& sink)
{
    // First the looks that occur and whether stand-ins are framed, from the
    // text read through once without writing anything.
    HtmlPageBuilder survey(settings, looks);
    survey.writes_ = false;
    read([&survey](std::string_view piece) { survey.Add(piece); });
    survey.Drain();

    HtmlPageBuilder page(settings, looks);
    page.writer_.TakeClasses(survey.writer_);
    page.sink_ = &sink;
    sink(page.Head(survey.writer_.FramesStandIns()));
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
