#include "core/html/HtmlText.h"

#include "core/text/InvisibleControls.h"

namespace Routines {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence of two or more bytes at index at,
// or 0 when the bytes there are not one (overlong forms, surrogates and
// values above U+10FFFF included).
std::size_t MultiByteLength(const std::string& text, std::size_t at)
{
    // Past the end this reads as 0, which lies in no range tested below, so a sequence cut off by
    // the end of the text fails like any malformed one.
    const auto byte = [&](std::size_t offset) {
        return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0;
    };
    const unsigned char lead = byte(0);
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    std::size_t length = 0;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        // The second byte's range is narrowed for four leads: E0 80 would be overlong, ED A0 would
        // start surrogate U+D800, F0 80 would be overlong, and F4 90 would be U+110000.
        if (lead == 0xE0)
            secondLow = 0xA0;
        if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (!InRange(byte(1), secondLow, secondHigh))
        return 0;
    for (std::size_t offset = 2; offset < length; ++offset)
        if (!InRange(byte(offset), 0x80, 0xBF))
            return 0;
    return length;
}

// Needs a length that MultiByteLength returned for the same index, since nothing is checked here.
// E2 80 AE gives 0x2, then 0x80, then 0x202E.
char32_t CodePoint(const std::string& text, std::size_t at, std::size_t length)
{
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return value;
}

bool IsNoncharacter(char32_t c)
{
    // The mask drops the plane and the lowest bit, so the last two code points of every plane
    // match, U+1FFFF as well as U+FFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

} // namespace

const char* HtmlStandInOf(char32_t c)
{
    return InvisibleControlName(c);
}

std::size_t AppendHtmlCharacter(std::string& html, const std::string& text, std::size_t at, const char* lineBreak, bool framed)
{
    const auto c = static_cast<unsigned char>(text[at]);
    switch (c) {
    case '<': html += "&lt;"; return at + 1;
    case '>': html += "&gt;"; return at + 1;
    case '&': html += "&amp;"; return at + 1;
    case '"': html += "&quot;"; return at + 1;
    case '\'': html += "&#39;"; return at + 1;
    case '\t': html += '\t'; return at + 1;
    case '\n': html += lineBreak; return at + 1;
    case '\r':
        html += lineBreak;
        return at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
    default: break;
    }
    // Tab, LF and CR have already returned above. ESC, 0x1B, becomes 0x241B, written as &#9243;.
    if (c < 0x20) { // control pictures U+2400..U+241F
        html += "&#" + std::to_string(0x2400 + c) + ";";
        return at + 1;
    }
    if (c == 0x7F) {
        html += "&#9249;"; // U+2421, the picture of DELETE
        return at + 1;
    }
    if (c < 0x80) {
        html += static_cast<char>(c);
        return at + 1;
    }
    const std::size_t length = MultiByteLength(text, at);
    // Only one byte is skipped, so a valid character right after a broken sequence survives: E2 41
    // gives U+FFFD and then "A".
    if (length == 0) {
        html += "&#65533;";
        return at + 1;
    }
    const char32_t codePoint = CodePoint(text, at, length);
    if (const char* standIn = HtmlStandInOf(codePoint)) {
        if (framed) {
            html += "<span class=\"";
            html += kHtmlStandInClass;
            html += "\">";
            html += standIn;
            html += "</span>";
        } else {
            // The brackets are entities themselves, so the reader sees <RLO> and no tag arises.
            html += "&lt;";
            html += standIn;
            html += "&gt;";
        }
    } else if (IsNoncharacter(codePoint)) {
        html += "&#65533;";
    } else {
        html.append(text, at, length);
    }
    return at + length;
}

std::string EscapeHtml(const std::string& text)
{
    std::string html;
    html.reserve(text.size());
    // Ends because every path of AppendHtmlCharacter moves at least one byte on.
    for (std::size_t at = 0; at < text.size();)
        at = AppendHtmlCharacter(html, text, at, "\n");
    return html;
}

} // namespace Routines
