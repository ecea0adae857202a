/*
 * Replaces characters that a display would obey or drop with abbreviations in angle brackets.
 * WithVisibleControls decodes only the byte sequences that could be such a control and asks
 * InvisibleControlName about each; a null answer lets the byte through unchanged.
 */
#include "core/text/InvisibleControls.h"

#include <iterator>

namespace Routines {

const char* InvisibleControlName(char32_t c)
{
    static constexpr const char* kC1[] = {"PAD", "HOP", "BPH", "NBH", "IND", "NEL", "SSA", "ESA",
                                          "HTS", "HTJ", "VTS", "PLD", "PLU", "RI",  "SS2", "SS3",
                                          "DCS", "PU1", "PU2", "STS", "CCH", "MW",  "SPA", "EPA",
                                          "SOS", "SGCI", "SCI", "CSI", "ST",  "OSC", "PM",  "APC"};
    // The index is the distance from 0x80, so the 32 names must stay in code order: U+0085 gives
    // kC1[5], "NEL".
    if (c >= 0x80 && c <= 0x9F)
        return kC1[c - 0x80];
    // A quick exit for most characters. It looks only at the first and last entries, so
    // kDirectionControls must stay sorted by code.
    if (c < kDirectionControls[0].code || c > std::end(kDirectionControls)[-1].code)
        return nullptr;
    for (const NamedControl& control : kDirectionControls)
        if (control.code == c)
            return control.name;
    return nullptr;
}

std::string WithVisibleControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Every control of the list is two bytes (C2 80..C2 9F, D8 9C) or
        // three (E2 80 8E, E2 80 8F, E2 80 AA..AE, E2 81 A6..A9).
        char32_t c = 0;
        std::size_t length = 0;
        if ((lead == 0xC2 || lead == 0xD8) && i + 1 < text.size()) {
            c = (static_cast<char32_t>(lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            // Length 0 rejects a second byte that is not a continuation byte, and the value
            // computed in c is then ignored.
            length = (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 ? 2 : 0;
        } else if (lead == 0xE2 && i + 2 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            // E2 80 AE gives 0x2000 | 0 | 0x2E = U+202E, "RLO".
            c = (static_cast<char32_t>(lead & 0x0F) << 12) |
                (static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            length = 3;
        }
        const char* name = length != 0 ? InvisibleControlName(c) : nullptr;
        if (name == nullptr) {
            // One byte is enough even for a longer character: its continuation bytes match none of
            // the leads above and are copied on the next turns.
            out.push_back(text[i]);
            ++i;
            continue;
        }
        out += '<';
        out += name;
        out += '>';
        i += length;
    }
    return out;
}

} // namespace Routines
