#pragma once
// The word that the completion list completes: the run of letters, digits
// and "_" around the caret in one line, with a "#" directly before the run
// taken as its start, so that "#inc" completes to "#include". Operators and
// other punctuation end the word and stay as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace Routines {

// True for a byte of a completion word: an ASCII letter, digit or "_", or
// any byte of a character beyond ASCII (Cyrillic letters in particular).
bool IsCompletionWordByte(char c);

// Byte offsets in a UTF-8 line: start <= caret <= end. Every byte that ends
// a word is ASCII, so a multi-byte letter is never cut.
struct CompletionWordRange {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The word around caret (a byte offset into line, clamped to its length).
CompletionWordRange CompletionWordAt(std::string_view line, std::size_t caret);

} // namespace Routines
