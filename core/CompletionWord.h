#pragma once
// The word that the completion list completes: the run of characters around
// the caret in one line, ended by blanks, control characters and the
// end-of-word characters "()[].".

#include <cstddef>
#include <string>
#include <string_view>

namespace Routines {

inline constexpr std::string_view kCompletionEndOfWordChars = "()[].";

// True for a character that ends a completion word.
bool EndsCompletionWord(char c);

// Byte offsets in a UTF-8 line: start <= caret <= end. The end-of-word
// characters are ASCII, so a multi-byte letter is never cut.
struct CompletionWordRange {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The word around caret (a byte offset into line, clamped to its length).
CompletionWordRange CompletionWordAt(std::string_view line, std::size_t caret);

} // namespace Routines
