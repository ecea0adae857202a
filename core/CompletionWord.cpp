/*
 * Finds the word around the caret by widening an empty range in both directions until a
 * word-ending character or the line's edge.
 */
#include "core/CompletionWord.h"

#include <algorithm>

namespace Routines {

bool EndsCompletionWord(char c)
{
    // Where char is signed, bytes from 0x80 on would be negative and pass the blank test,
    // splitting Russian words.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || kCompletionEndOfWordChars.find(c) != std::string_view::npos;
}

CompletionWordRange CompletionWordAt(std::string_view line, std::size_t caret)
{
    CompletionWordRange range;
    // In "a.size(" with the caret at 4, start moves back to 2 and end forward to 6, giving "size";
    // between two ending characters the range stays empty.
    range.start = std::min(caret, line.size());
    range.end = range.start;
    while (range.start > 0 && !EndsCompletionWord(line[range.start - 1]))
        --range.start;
    while (range.end < line.size() && !EndsCompletionWord(line[range.end]))
        ++range.end;
    return range;
}

} // namespace Routines
