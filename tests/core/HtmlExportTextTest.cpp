// Text escaped for an HTML page: markup characters, line breaks, control
// characters and malformed UTF-8.

#include "core/HtmlText.h"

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
    EscapeCase{"\xE2\x82<", "&#65533;&#65533;&lt;"}               // cut off before markup
));

TEST(HtmlExportTextLineBreaks, CharacterAppendUsesTheGivenBreakAndTakesCrLfAsOne)
{
    const std::string text = "a\r\nb";
    std::string html;
    EXPECT_EQ(Routines::AppendHtmlCharacter(html, text, 1, "\r\n"), 3u);
    EXPECT_EQ(html, "\r\n");
}

} // namespace
