// HTML escaping: the result is well-formed UTF-8 without markup characters
// (an "&" only as the start of an entity), and reading the entities back
// gives the text, where C0 controls show as their pictures, C1 and
// direction controls as an abbreviation in angle brackets, noncharacters and
// malformed bytes as U+FFFD, and every line break is LF. Framed, the only
// markup is the stand-in's span.
#include "FuzzSupport.h"

#include "core/html/HtmlText.h"

namespace {

void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// What a browser shows for the page text: entities replaced; nothing for an
// unknown or unterminated one.
std::optional<std::string> Unescape(const std::string& html)
{
    std::string text;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] != '&') {
            text += html[i];
            continue;
        }
        const std::size_t end = html.find(';', i);
        if (end == std::string::npos)
            return std::nullopt;
        const std::string entity = html.substr(i + 1, end - i - 1);
        if (entity == "lt") text += '<';
        else if (entity == "gt") text += '>';
        else if (entity == "amp") text += '&';
        else if (entity == "quot") text += '"';
        else if (entity.size() > 1 && entity[0] == '#' && entity.find_first_not_of("0123456789", 1) == std::string::npos &&
                 entity.size() <= 8)
            AppendUtf8(text, std::stoul(entity.substr(1)));
        else
            return std::nullopt;
        i = end;
    }
    return text;
}

// Stands for "an abbreviation in angle brackets" in the expected text; the
// shown text never holds this byte (C0 controls show as pictures).
constexpr char kAbbreviation = '\x01';

unsigned long CodePointOf(std::string_view utf8)
{
    const auto lead = static_cast<unsigned char>(utf8[0]);
    unsigned long code = utf8.size() == 1 ? lead : utf8.size() == 2 ? lead & 0x1F : utf8.size() == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < utf8.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return code;
}

bool IsInvisibleControl(unsigned long c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x61C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool IsNoncharacter(unsigned long c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Shown text against the expected one, where kAbbreviation matches "<" and
// one or more capital letters or digits and ">".
bool Matches(const std::string& shown, const std::string& expected)
{
    std::size_t s = 0;
    for (const char e : expected) {
        if (e != kAbbreviation) {
            if (s == shown.size() || shown[s] != e)
                return false;
            ++s;
            continue;
        }
        if (s == shown.size() || shown[s] != '<')
            return false;
        const std::size_t close = shown.find('>', s);
        if (close == std::string::npos || close == s + 1)
            return false;
        for (std::size_t k = s + 1; k < close; ++k)
            if (!((shown[k] >= 'A' && shown[k] <= 'Z') || (shown[k] >= '0' && shown[k] <= '9')))
                return false;
        s = close + 1;
    }
    return s == shown.size();
}

// The text as the page should show it.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            shown += '\n';
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
            shown += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            AppendUtf8(shown, 0x2400 + c);
            ++i;
        } else if (c == 0x7F) {
            AppendUtf8(shown, 0x2421);
            ++i;
        } else {
            std::size_t length = 1;
            while (length < 4 && i + length <= text.size() &&
                   !FuzzSupport::IsWellFormedUtf8(std::string_view(text).substr(i, length)))
                ++length;
            if (i + length <= text.size() && FuzzSupport::IsWellFormedUtf8(std::string_view(text).substr(i, length))) {
                const unsigned long code = CodePointOf(std::string_view(text).substr(i, length));
                if (IsInvisibleControl(code))
                    shown += kAbbreviation;
                else if (IsNoncharacter(code))
                    AppendUtf8(shown, 0xFFFD);
                else
                    shown.append(text, i, length);
                i += length;
            } else {
                AppendUtf8(shown, 0xFFFD);
                ++i;
            }
        }
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string html = Routines::EscapeHtml(text);
    FUZZ_CHECK(FuzzSupport::IsWellFormedUtf8(html));
    FUZZ_CHECK(html.find_first_of("<>\"'\r") == std::string::npos);
    const auto back = Unescape(html);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(Matches(*back, Shown(text)));

    // Framed: the same text, the abbreviations in spans of their class.
    std::string framed;
    for (std::size_t at = 0; at < text.size();)
        at = Routines::AppendHtmlCharacter(framed, text, at, "\n", true);
    const std::string open = std::string("<span class=\"") + Routines::kHtmlStandInClass + "\">";
    std::string unframed;
    for (std::size_t i = 0; i < framed.size();) {
        if (framed.compare(i, open.size(), open) == 0) {
            const std::size_t close = framed.find("</span>", i);
            FUZZ_CHECK(close != std::string::npos);
            unframed += "&lt;" + framed.substr(i + open.size(), close - i - open.size()) + "&gt;";
            i = close + 7;
        } else {
            unframed += framed[i++];
        }
    }
    FUZZ_CHECK(unframed == html);
    return 0;
}
