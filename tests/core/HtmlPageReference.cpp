#include "HtmlPageReference.h"

#include "core/html/HtmlText.h"

#include <optional>

namespace HtmlPageReference {
namespace {

constexpr const char* kEol = "\r\n";

// Writes six lower-case digits from the highest down, so leading zeros stay: 0x0000FF gives
// "#0000ff". Bits above the low 24 are ignored.
std::string ColourName(std::uint32_t colour)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        name += kDigits[(colour >> shift) & 0xF];
    return name;
}

// The name lands inside a quoted CSS string, where HTML escaping does not help, so ASCII is kept
// only if it is a letter, digit, space, '-' or '_'. "A'; }" becomes "A " followed by nothing that
// could end the string.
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
        const std::size_t next = Routines::AppendHtmlCharacter(shown, name, at, "");
        // A character beyond ASCII stays only if it is written unchanged; one that comes out in
        // another form would bring markup into the style sheet.
        if (shown.compare(0, std::string::npos, name, at, next - at) == 0)
            kept += shown;
        at = next;
    }
    return "'" + kept + "', monospace";
}

std::string ClassName(std::size_t index)
{
    std::string name = "z";
    name += std::to_string(index + 1);
    return name;
}

std::string Head(const Routines::HtmlPageSettings& settings, const std::vector<Routines::HtmlLook>& looks, bool framesStandIns)
{
    const std::string family = CssFontFamily(settings.fontName);
    const std::string size = std::to_string(settings.fontPixels) + "px";
    std::string head;
    head += "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"UTF-8\">\r\n";
    head += "<meta name=\"generator\" content=\"Zevra\">\r\n";
    head += "<title>" + Routines::EscapeHtml(settings.title) + "</title>\r\n";
    head += "<style type=\"text/css\">\r\n";
    head += "body { color: " + ColourName(settings.fontColour) + "; font-family: " + family + "; font-size: " + size + "; }\r\n";
    head += "pre, pre font { font-family: " + family + "; font-size: " + size +
            "; tab-size: " + std::to_string(settings.tabWidth) + "; }\r\n";
    // Rule i must describe the look that body spans name with ClassName(i), so the order of looks
    // matters.
    for (std::size_t i = 0; i < looks.size(); ++i) {
        head += '.';
        head += ClassName(i) + " { color: " + ColourName(looks[i].colour) + ";";
        if (looks[i].bold)
            head += " font-weight: bold;";
        if (looks[i].italic)
            head += " font-style: italic;";
        head += " }\r\n";
    }
    if (framesStandIns) {
        head += '.';
        head += std::string(Routines::kHtmlStandInClass) + " { border: 1px solid; font-size: smaller; }\r\n";
    }
    head += "</style>\r\n</head>\r\n<body>\r\n";
    // The attribute carries the whole font name, escaped, unlike the reduced name in the style
    // sheet.
    head += "<pre><font face=\"" + Routines::EscapeHtml(settings.fontName) + "\" size=\"" +
            std::to_string(settings.htmlFontSize) + "\" color=\"" + ColourName(settings.fontColour) + "\">";
    return head;
}

} // namespace

std::string Page(const Routines::HtmlPageSettings& settings, const std::vector<std::string_view>& pieces,
                 const Routines::HtmlStyleLooks& looks)
{
    // Both strings grow together, so styles[at] is the style of byte text[at]. Joining first also
    // makes characters whole that a piece border had split.
    std::string text;
    std::string styles;
    for (const std::string_view piece : pieces)
        for (std::size_t i = 0; i + 1 < piece.size(); i += 2) {
            text += piece[i];
            styles += piece[i + 1];
        }

    // Classes in the order their looks first occur; none for plain looks.
    const Routines::HtmlLook plain{settings.fontColour, false, false};
    std::vector<Routines::HtmlLook> classLooks;
    // No value means the style has not been met yet, -1 that it looks plain, and i that it uses
    // class z(i+1).
    std::array<std::optional<int>, 256> classOf{};
    const auto classOfStyle = [&](unsigned char style) {
        if (!classOf[style]) {
            const Routines::HtmlLook& look = looks[style];
            classOf[style] = -1;
            if (!(look == plain)) {
                std::size_t i = 0;
                while (i < classLooks.size() && !(classLooks[i] == look))
                    ++i;
                if (i == classLooks.size())
                    classLooks.push_back(look);
                classOf[style] = static_cast<int>(i);
            }
        }
        return *classOf[style];
    };

    std::string body;
    int open = -1;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // A blank takes the open run's class without looking up its own style, so a style found
        // only on blanks never creates a class.
        const int wanted = blank ? open : classOfStyle(static_cast<unsigned char>(styles[at]));
        if (wanted != open) {
            if (open >= 0)
                body += "</span>";
            if (wanted >= 0)
                body += "<span class=\"" + ClassName(static_cast<std::size_t>(wanted)) + "\">";
            open = wanted;
        }
        // Moves past the whole character, so the style of its first byte decides for it.
        at = Routines::AppendHtmlCharacter(body, text, at, kEol, true);
    }
    if (open >= 0)
        body += "</span>";
    // Text cannot imitate this span, since its '<' is escaped in the body.
    const bool framed = body.find(std::string("<span class=\"") + Routines::kHtmlStandInClass + "\">") != std::string::npos;
    return Head(settings, classLooks, framed) + body + "</font></pre>\r\n</body>\r\n</html>\r\n";
}

} // namespace HtmlPageReference
