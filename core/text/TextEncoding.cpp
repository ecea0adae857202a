/*
 * Maps the encodings to their displayed and stored names, and stored names back to encodings.
 * Parsing compares with EncodingSettingName itself, so the two directions cannot drift apart.
 */
#include "core/text/TextEncoding.h"

#include <cctype>

namespace Routines {

const char* EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp1251: return "CP1251";
    case TextEncoding::Utf8: return "UTF-8";
    // Cp866 leaves the switch, so the final return also covers a value outside the enumeration.
    case TextEncoding::Cp866: break;
    }
    return "CP866";
}

const char* EncodingSettingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp1251: return "CP1251";
    case TextEncoding::Utf8: return "UTF8";
    case TextEncoding::Cp866: break;
    }
    return "CP866";
}

std::optional<TextEncoding> ParseEncodingSetting(std::string_view text)
{
    for (const TextEncoding encoding : {TextEncoding::Cp866, TextEncoding::Cp1251, TextEncoding::Utf8}) {
        const std::string_view name = EncodingSettingName(encoding);
        if (name.size() != text.size())
            continue;
        bool same = true;
        // Only the input is upper-cased, so the setting names must themselves be upper case:
        // "utf8" matches "UTF8".
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(text[i])) == name[i];
        if (same)
            return encoding;
    }
    return std::nullopt;
}

} // namespace Routines
