#pragma once
// Text as it may stand in an HTML page: markup characters escaped, and
// whatever a page cannot carry shown by a visible stand-in, so that any
// text ends up shown, never interpreted.

#include <string>

namespace Routines {

// Appends the character of the UTF-8 text at index at to html and returns
// the index after it. "<", ">", "&" and both quotes become entities; a line
// break (CR LF, LF or a lone CR) becomes lineBreak; a control character other
// than a tab becomes its visible picture (NUL shows as U+2400); a byte that
// starts no valid UTF-8 sequence becomes U+FFFD.
std::size_t AppendHtmlCharacter(std::string& html, const std::string& text, std::size_t at, const char* lineBreak);

// The whole text escaped so; line breaks become LF.
std::string EscapeHtml(const std::string& text);

} // namespace Routines
