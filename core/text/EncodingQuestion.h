#pragma once
// What the pupil is told before a save would replace characters that the
// document's encoding cannot hold.

#include "core/text/CodePages.h"
#include "core/text/TextEncoding.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Routines {

// How many of the characters the question lists.
inline constexpr std::size_t kQuestionCharacters = 5;

// The characters of the text that a save in encoding would replace: the
// first kQuestionCharacters, and whether there are more.
struct ReplacedCharacters {
    std::vector<UnheldCharacter> first;
    bool more = false;
};
ReplacedCharacters FindReplacedCharacters(std::string_view editorText, TextEncoding encoding);

// The question's text: the encoding, each character with its code and line,
// and the choice between saving as UTF-8 and cancelling.
std::string ReplacedCharactersQuestion(TextEncoding encoding, const ReplacedCharacters& replaced);

} // namespace Routines
