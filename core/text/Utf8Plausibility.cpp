#include "core/text/Utf8Plausibility.h"

#include <cstddef>
#include <cstdint>

namespace Routines {
namespace {

// Enough characters to tell a text from chance: a longer file is judged by
// its first ones, so that a large file costs no second full pass.
constexpr std::size_t kCharactersLooked = 1 << 16;

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsCommonSign(std::uint32_t c)
{
    return (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 || // Latin-1 signs, × ÷
           (c >= 0x2000 && c <= 0x206F) ||                                 // dashes, quotes, …, bullets
           (c >= 0x20A0 && c <= 0x20CF) ||                                 // currency: €, ₽
           (c >= 0x2100 && c <= 0x23FF) ||                                 // №, ™, ½, arrows, ≤ ≠ √ ∞, ⌂
           (c >= 0x2460 && c <= 0x27BF) ||                                 // ①, box drawing, blocks, ■ ●, ☺ ♥, ✓
           c == 0xFE0F || (c >= 0x1F300 && c <= 0x1FAFF);                   // emoji
}

// α, π, Δ, Σ, ω of formulas in comments.
bool IsGreekLetter(std::uint32_t c)
{
    return c >= 0x0391 && c <= 0x03C9;
}

bool IsAccentedLatin(std::uint32_t c)
{
    return c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7;
}

} // namespace

bool PlausibleUtf8Text(std::string_view bytes)
{
    std::size_t plausible = 0;
    std::size_t other = 0;
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    while (pos < size && plausible + other < kCharactersLooked) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (pos + length > size)
            return false; // not well-formed: not for this rule
        std::uint32_t c = lead & (length == 4 ? 0x07u : length == 3 ? 0x0Fu : 0x1Fu);
        for (std::size_t i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(bytes[pos + i]) & 0x3Fu);
        const bool latinBeside = (pos > 0 && IsAsciiLetter(static_cast<unsigned char>(bytes[pos - 1]))) ||
                                 (pos + length < size && IsAsciiLetter(static_cast<unsigned char>(bytes[pos + length])));
        if ((c >= 0x0400 && c <= 0x052F) || IsCommonSign(c) || IsGreekLetter(c) || (IsAccentedLatin(c) && latinBeside))
            ++plausible;
        else
            ++other;
        pos += length;
    }
    return plausible > 0 && other * 2 <= plausible;
}

} // namespace Routines
