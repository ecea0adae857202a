#pragma once
// The characters that a display obeys or drops instead of showing: the C1
// controls U+0080..U+009F and the direction controls (U+061C, U+200E,
// U+200F, U+202A..U+202E, U+2066..U+2069). A direction control reorders the
// rest of its line on screen, so that what is shown is not what a compiler
// reads; wherever text from outside is shown, each stands as its
// abbreviation instead.

#include <string>
#include <string_view>

namespace Routines {

// The abbreviation of the control c ("SOS", "RLO"), or null for every other
// character.
const char* InvisibleControlName(char32_t c);

// The UTF-8 text with each of those controls as "<" + its abbreviation +
// ">"; every other byte as it is.
std::string WithVisibleControls(std::string_view text);

} // namespace Routines
