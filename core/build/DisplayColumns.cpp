#include "core/build/DisplayColumns.h"

namespace Routines {

int CharacterIndexForColumn(std::string_view utf8Line, int displayColumn, int tabWidth)
{
    int column = 1; // where the next character starts
    int index = 0;
    for (std::size_t i = 0; i < utf8Line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8Line[i]);
        if ((c & 0xC0) == 0x80)
            continue; // inside a character
        const int next = c == '\t' ? ((column - 1) / tabWidth + 1) * tabWidth + 1 : column + 1;
        if (displayColumn < next)
            return index;
        column = next;
        ++index;
    }
    return index;
}

} // namespace Routines
