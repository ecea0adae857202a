#include "core/build/DisplayColumns.h"

#include "core/text/CodePages.h"

#include <cstdint>
#include <vector>

namespace Routines {
namespace {

constexpr int kCompilerTabWidth = 8;

int NextTabStop(int column, int tabWidth)
{
    return ((column - 1) / tabWidth + 1) * tabWidth + 1;
}

// The columns a character takes on gcc's screen: 0 for combining marks and
// zero-width characters, 2 for wide ones, 1 otherwise.
int CompilerWidth(std::uint32_t c)
{
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x200B && c <= 0x200F) ||
        (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF)
        return 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
        (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
        (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD))
        return 2;
    return 1;
}

// The UTF-8 character at bytes[pos] as gcc decodes it: its length and code
// point, or length 0 when the bytes there are no well-formed character.
struct Decoded {
    std::size_t length = 0;
    std::uint32_t code = 0;
};

Decoded DecodeAt(std::string_view bytes, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return {};
    }
    if (pos + length > bytes.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {length, code};
}

// Per character of the line: the column gcc starts it at and the columns
// it takes there (0 for a character gcc counted inside the one before).
struct Place {
    int column;
    int width;
};

std::vector<Place> CompilerPlaces(std::string_view utf8Line, const CompilerReading& reading)
{
    std::vector<Place> places;
    if (reading.BytesAsUtf8()) {
        const std::string bytes = reading.fileEncoding == TextEncoding::Cp1251 ? EncodeCp1251(utf8Line) : EncodeCp866(utf8Line);
        int column = 1;
        for (std::size_t pos = 0; pos < bytes.size();) {
            if (bytes[pos] == '\t') {
                const int next = NextTabStop(column, kCompilerTabWidth);
                places.push_back({column, next - column});
                column = next;
                ++pos;
                continue;
            }
            const Decoded decoded = DecodeAt(bytes, pos);
            const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
            const int width = decoded.length == 0 ? 1 : CompilerWidth(decoded.code);
            places.push_back({column, width});
            for (std::size_t i = 1; i < length; ++i)
                places.push_back({column, 0}); // the bytes of one character in gcc's eyes
            column += width;
            pos += length;
        }
        return places;
    }
    int column = 1;
    for (std::size_t pos = 0; pos < utf8Line.size();) {
        const Decoded decoded = DecodeAt(utf8Line, pos);
        const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
        const int width = utf8Line[pos] == '\t' ? NextTabStop(column, kCompilerTabWidth) - column
                          : decoded.length == 0 ? 1
                                                : CompilerWidth(decoded.code);
        places.push_back({column, width});
        column += width;
        pos += length;
    }
    return places;
}

} // namespace

int CharacterIndexForColumn(std::string_view utf8Line, int displayColumn, int tabWidth)
{
    int column = 1; // where the next character starts
    int index = 0;
    for (std::size_t i = 0; i < utf8Line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8Line[i]);
        if ((c & 0xC0) == 0x80)
            continue; // inside a character
        const int next = c == '\t' ? NextTabStop(column, tabWidth) : column + 1;
        if (displayColumn < next)
            return index;
        column = next;
        ++index;
    }
    return index;
}

CompilerReading ReadingOfCompileLine(std::string_view compileLine, TextEncoding fileEncoding)
{
    return {fileEncoding, compileLine.find(" -finput-charset=") != std::string_view::npos};
}

int DocumentColumnForCompilerColumn(std::string_view utf8Line, int compilerColumn, const CompilerReading& reading)
{
    const std::vector<Place> places = CompilerPlaces(utf8Line, reading);
    // The character gcc pointed at: the one whose columns hold the column
    // (the first of a group gcc counted as one).
    std::size_t index = places.size();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].width > 0 && compilerColumn < places[i].column + places[i].width) {
            index = i;
            break;
        }
    }
    // Its column as CharacterIndexForColumn counts.
    int column = 1;
    std::size_t pos = 0;
    for (std::size_t character = 0; pos < utf8Line.size() && character < index; ++character) {
        column = utf8Line[pos] == '\t' ? NextTabStop(column, kCompilerTabWidth) : column + 1;
        const Decoded decoded = DecodeAt(utf8Line, pos);
        pos += decoded.length == 0 ? 1 : decoded.length;
    }
    return column;
}

} // namespace Routines
