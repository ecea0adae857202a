#pragma once
// Text as it may stand in an HTML page: markup characters escaped, and
// whatever a page cannot carry shown by a visible stand-in, so that any
// text ends up shown, never interpreted.

#include <string>

namespace Routines {

// The class of the span that frames the stand-in of an invisible control
// in the page's text.
inline constexpr const char* kHtmlStandInClass = "zctl";

// Appends the character of the UTF-8 text at index at to html and returns
// the index after it. "<", ">", "&" and both quotes become entities; a line
// break (CR LF, LF or a lone CR) becomes lineBreak; a C0 control character
// other than a tab becomes its visible picture (NUL shows as U+2400). The
// controls that a page would obey or reject instead of showing, the C1
// controls U+0080..U+009F and the direction controls (U+061C, U+200E,
// U+200F, U+202A..U+202E, U+2066..U+2069), show as their abbreviation
// ("SOS", "RLO"): in a span of class kHtmlStandInClass when framed, else
// between "<" and ">". A noncharacter, and a byte that starts no valid UTF-8
// sequence, become U+FFFD. The text block of the page (core/html/HtmlBody.h)
// follows these rules in a loop of its own, held to this function by
// tests/core/HtmlPageAgainstReferenceTest.cpp.
std::size_t AppendHtmlCharacter(std::string& html, const std::string& text, std::size_t at, const char* lineBreak,
                                bool framed = false);

// The abbreviation that stands in for the invisible control c ("SOS",
// "RLO"), or null for every other character.
const char* HtmlStandInOf(char32_t c);

// The whole text escaped so, without frames; line breaks become LF.
std::string EscapeHtml(const std::string& text);

} // namespace Routines
