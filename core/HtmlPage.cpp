#include "core/HtmlPage.h"

#include "core/HtmlText.h"
#include "platform/FileSystem.h"

#include <optional>
#include <vector>

namespace Routines {
namespace {

constexpr const char* kEol = "\r\n";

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

// The class of each style that occurs, numbered in the order the looks first
// occur; styles that look like the page's plain text get none.
class StyleClasses {
public:
    StyleClasses(const HtmlStyleLooks& looks, const HtmlLook& plain)
        : styleLooks_(looks)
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

    const std::vector<HtmlLook>& Looks() const { return looks_; }

private:
    int Classify(unsigned char style)
    {
        const HtmlLook& look = styleLooks_[style];
        if (look == plain_)
            return -1;
        for (std::size_t i = 0; i < looks_.size(); ++i)
            if (looks_[i] == look)
                return static_cast<int>(i);
        looks_.push_back(look);
        return static_cast<int>(looks_.size() - 1);
    }

    const HtmlStyleLooks& styleLooks_;
    HtmlLook plain_;
    std::array<std::optional<int>, 256> byStyle_{};
    std::vector<HtmlLook> looks_;
};

std::string ClassName(int index)
{
    std::string name = "z"; // not "z" + a temporary: GCC 12 warns falsely on that (-Wrestrict)
    name += std::to_string(index + 1);
    return name;
}

// The page's text: the styled bytes as escaped text in spans, one span per
// run of one look.
std::string StyledBody(std::string_view styled, StyleClasses& classes)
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
        i = AppendHtmlCharacter(body, text, i, kEol, true);
    }
    if (open >= 0)
        body += "</span>";
    return body;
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
    StyleClasses classes(looks, HtmlLook{settings.fontColour, false, false});
    const std::string body = StyledBody(styled, classes);

    std::string page;
    page.reserve(body.size() + 2048);
    page += std::string("<!DOCTYPE html>") + kEol;
    page += std::string("<html>") + kEol;
    page += std::string("<head>") + kEol;
    page += std::string("<meta charset=\"UTF-8\">") + kEol;
    page += std::string("<meta name=\"generator\" content=\"Zevra\">") + kEol;
    page += "<title>" + EscapeHtml(settings.title) + "</title>" + kEol;
    page += std::string("<style type=\"text/css\">") + kEol;
    const bool framesStandIns = body.find(std::string("<span class=\"") + kHtmlStandInClass + "\">") != std::string::npos;
    page += StyleSheet(settings, classes.Looks(), framesStandIns);
    page += std::string("</style>") + kEol;
    page += std::string("</head>") + kEol;
    page += std::string("<body>") + kEol;
    page += "<pre><font face=\"" + EscapeHtml(settings.fontName) + "\" size=\"" + std::to_string(settings.htmlFontSize) +
            "\" color=\"" + ColourName(settings.fontColour) + "\">";
    page += body;
    page += std::string("</font></pre>") + kEol;
    page += std::string("</body>") + kEol;
    page += std::string("</html>") + kEol;
    return page;
}

void SaveHtmlPage(const std::string& path, const std::string& page)
{
    Platform::WriteWholeFile(path, page);
}

} // namespace Routines
