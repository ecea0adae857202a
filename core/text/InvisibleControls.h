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

// The direction controls with their abbreviations, in the order of their
// code points.
struct NamedControl {
    char32_t code;
    const char* name;
};
inline constexpr NamedControl kDirectionControls[] = {
    {0x061C, "ALM"}, {0x200E, "LRM"}, {0x200F, "RLM"}, {0x202A, "LRE"}, {0x202B, "RLE"}, {0x202C, "PDF"},
    {0x202D, "LRO"}, {0x202E, "RLO"}, {0x2066, "LRI"}, {0x2067, "RLI"}, {0x2068, "FSI"}, {0x2069, "PDI"},
};

// The abbreviation of the control c ("SOS", "RLO"), or null for every other
// character.
const char* InvisibleControlName(char32_t c);

// The UTF-8 text with each of those controls as "<" + its abbreviation +
// ">"; every other byte as it is.
std::string WithVisibleControls(std::string_view text);

} // namespace Routines
