// HTML escaping: the result is well-formed UTF-8 without markup characters
// (an "&" only as the start of an entity), and reading the entities back
// gives the text, where control characters show as their pictures and
// malformed bytes as U+FFFD, and every line break is LF.
#include "FuzzSupport.h"

#include "core/HtmlText.h"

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
    FUZZ_CHECK(*back == Shown(text));
    return 0;
}
