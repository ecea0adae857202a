#pragma once
// Short Russian explanations of the compiler's messages that pupils meet
// most, as a table: a pattern of the compiler's English text and what it
// means. Patterns are whole-text matches: "*" stands for any text and
// "«a|b»" for one of the words; each of them is numbered from 1 in the
// order they stand, and "{1}", "{2}" in the explanation repeat what they
// matched.

#include <string>
#include <string_view>
#include <vector>

namespace Routines {

struct ExplanationRule {
    const char* id;          // a short name the tests use
    const char* pattern;     // the compiler's text, quotes as plain "'"
    const char* explanation; // Russian, for a pupil
};

// In the order they are tried: the first that matches explains.
const std::vector<ExplanationRule>& ExplanationRules();

struct Explanation {
    std::string id;   // empty when nothing matched
    std::string text;
};

// The explanation of one message text (as ParseCompilerOutput gives it).
Explanation ExplainCompilerText(std::string_view text);

// Whether pattern matches the whole of text; captures get what "*" and
// "«a|b»" matched.
bool MatchPattern(std::string_view pattern, std::string_view text, std::vector<std::string>* captures = nullptr);

} // namespace Routines
