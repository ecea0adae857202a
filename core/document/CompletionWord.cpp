/*
 * Walks outward from the caret over word bytes, left and then right, so a caret inside a word
 * gives the whole word, and one with blanks on both sides gives an empty range.
 */
#include "core/document/CompletionWord.h"

#include <algorithm>

namespace Routines {

bool IsCompletionWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '_';
}

CompletionWordRange CompletionWordAt(std::string_view line, std::size_t caret)
{
    CompletionWordRange range;
    range.start = std::min(caret, line.size());
    range.end = range.start;
    while (range.start > 0 && IsCompletionWordByte(line[range.start - 1]))
        --range.start;
    // Tested once, after the run: in "##x" with the caret at 3, start goes to 2 and then to 1.
    if (range.start > 0 && line[range.start - 1] == '#')
        --range.start;
    while (range.end < line.size() && IsCompletionWordByte(line[range.end]))
        ++range.end;
    return range;
}

} // namespace Routines
