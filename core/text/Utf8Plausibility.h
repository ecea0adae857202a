#pragma once
// Whether well-formed UTF-8 reads as a text a pupil could have written. A
// short CP866 text is often well-formed UTF-8 by chance («тип» is the bytes
// of U+2A2F, «шаг» of a Chinese character), but what it decodes to is a
// scatter of mathematical signs, Chinese, Greek, Hebrew or Latin-1 letters
// beside box drawing. A real source holds Russian letters, punctuation,
// symbols and pseudo-graphics, and Latin letters with accents inside Latin
// words.

#include <string_view>

namespace Routines {

// bytes must be well-formed UTF-8. True when most of its characters beyond
// ASCII (at least two in three) are Cyrillic, common punctuation and
// symbols (dashes, quotes, «», №, arrows, mathematical signs, box drawing,
// blocks, dingbats, emoji), Greek letters, or accented Latin letters beside
// an ASCII letter; false with no such character at all.
bool PlausibleUtf8Text(std::string_view bytes);

} // namespace Routines
