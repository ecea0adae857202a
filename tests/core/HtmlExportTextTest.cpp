// Text escaped for an HTML page: markup characters, line breaks, control
// characters and malformed UTF-8.

#include "core/html/HtmlText.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    std::string text;
    std::string html;
};

class HtmlExportTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlExportTextTest, EscapesForThePage)
{
    EXPECT_EQ(Routines::EscapeHtml(GetParam().text), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Texts, HtmlExportTextTest, ::testing::Values(
    EscapeCase{"a<b>&\"'c", "a&lt;b&gt;&amp;&quot;&#39;c"},
    EscapeCase{"</pre><script>", "&lt;/pre&gt;&lt;script&gt;"},
    EscapeCase{"a\r\nb\rc\nd\te", "a\nb\nc\nd\te"},
    EscapeCase{std::string("a\0b", 3), "a&#9216;b"},
    EscapeCase{"\x1B[0m\x7F", "&#9243;[0m&#9249;"},
    EscapeCase{"Привет ё €𝄞", "Привет ё €𝄞"},                     // two-, three- and four-byte forms
    EscapeCase{"\xFF\xFE", "&#65533;&#65533;"},                   // bytes that start nothing
    EscapeCase{"\xC0\xAF", "&#65533;&#65533;"},                   // overlong "/"
    EscapeCase{"\xE0\x80\xAF", "&#65533;&#65533;&#65533;"},       // overlong three-byte form
    EscapeCase{"\xED\xA0\x80", "&#65533;&#65533;&#65533;"},       // a surrogate
    EscapeCase{"\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"}, // above U+10FFFF
    EscapeCase{"ok\xD0", "ok&#65533;"},                           // cut off at the end
    EscapeCase{"\xE2\x82<", "&#65533;&#65533;&lt;"},              // cut off before markup
    // Controls a page would obey or reject show by their abbreviation.
    EscapeCase{"a\u202Eb", "a&lt;RLO&gt;b"},
    EscapeCase{"\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u061C",
               "&lt;LRM&gt;&lt;RLM&gt;&lt;LRE&gt;&lt;RLE&gt;&lt;PDF&gt;&lt;LRO&gt;&lt;LRI&gt;&lt;RLI&gt;&lt;FSI&gt;&lt;PDI&gt;&lt;ALM&gt;"},
    EscapeCase{"\u0080\u0098\u009F", "&lt;PAD&gt;&lt;SOS&gt;&lt;APC&gt;"},        // C1, as a CP1251 re-read gives 0x98
    EscapeCase{"\u00A0\u200D\u2028\u2070\u0600", "\u00A0\u200D\u2028\u2070\u0600"}, // their neighbours stay
    // Noncharacters become U+FFFD; the characters beside them stay.
    EscapeCase{"\uFDD0\uFDEF\xEF\xBF\xBE\xEF\xBF\xBF\xF0\x9F\xBF\xBE\xF4\x8F\xBF\xBF",
               "&#65533;&#65533;&#65533;&#65533;&#65533;&#65533;"},
    EscapeCase{"\uFDCF\uFDF0\uFFFD\uFFFC", "\uFDCF\uFDF0\uFFFD\uFFFC"}
));

TEST(HtmlExportTextStandIns, FramedInTheTextBlock)
{
    const std::string text = "x\u202E\u0098";
    std::string html;
    for (std::size_t at = 0; at < text.size();)
        at = Routines::AppendHtmlCharacter(html, text, at, "\n", true);
    EXPECT_EQ(html, "x<span class=\"zctl\">RLO</span><span class=\"zctl\">SOS</span>");
}

// Every code point in the page is one an HTML page may carry: no C0 or C1
// control but tab and line breaks, no surrogate, no noncharacter.
TEST(HtmlExportTextStandIns, EveryCodePointGivesAValidPageCharacter)
{
    const auto utf8 = [](char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    };
    const auto invalidInPage = [](char32_t c) {
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) ||
               (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    };
    const auto direction = [](char32_t c) {
        return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    };
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue; // not encodable in UTF-8; malformed input is covered above
        const std::string html = Routines::EscapeHtml(utf8(c));
        // Decode the result and check each of its code points.
        for (std::size_t at = 0; at < html.size();) {
            const auto lead = static_cast<unsigned char>(html[at]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t value = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t i = 1; i < length; ++i)
                value = (value << 6) | (static_cast<unsigned char>(html[at + i]) & 0x3F);
            ASSERT_FALSE(invalidInPage(value)) << "U+" << std::hex << static_cast<unsigned long>(c);
            ASSERT_FALSE(direction(value)) << "U+" << std::hex << static_cast<unsigned long>(c);
            at += length;
        }
    }
}

TEST(HtmlExportTextLineBreaks, CharacterAppendUsesTheGivenBreakAndTakesCrLfAsOne)
{
    const std::string text = "a\r\nb";
    std::string html;
    EXPECT_EQ(Routines::AppendHtmlCharacter(html, text, 1, "\r\n"), 3u);
    EXPECT_EQ(html, "\r\n");
}

} // namespace
