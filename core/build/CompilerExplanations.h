#pragma once
// Short Russian explanations of the compiler's messages that pupils meet
// most, as a table: a pattern of the compiler's English text and what it
// means. Patterns are whole-text matches: "*" stands for any text and
// "«a|b»" for one of the words; each of them is numbered from 1 in the
// order they stand, and "{1}", "{2}" in the explanation repeat what they
// matched. For the rules whose right advice depends on the pupil's program
// or the system (names, headers, a missing «;»), ExplanationAdvice reads
// them and its text replaces the table's.

#include "core/build/ExplanationAdvice.h"

#include <string>
#include <string_view>
#include <vector>

namespace Routines {

struct ExplanationRule {
    const char* id;          // a short name the tests use
    const char* pattern;     // the compiler's text, quotes as plain "'"
    const char* explanation; // Russian, for a pupil: at most two short sentences, what to do first
    const char* cause = nullptr; // rows whose rules name the same cause come from one mistake
};

// In the order they are tried: the first that matches explains.
const std::vector<ExplanationRule>& ExplanationRules();

struct Explanation {
    std::string id;   // empty when nothing matched
    std::string text; // may be empty also when a rule matched: nothing sure to say
    std::string cause; // the same for messages of one mistake ("include:iostream"); may be empty
};

// The explanation of one message text (as ParseCompilerOutput gives it);
// the context lets the advice read the program and fit this system.
Explanation ExplainCompilerText(std::string_view text, const ExplanationContext& context);
// Without the program's text or the system.
Explanation ExplainCompilerText(std::string_view text);

// Whether pattern matches the whole of text; captures get what "*" and
// "«a|b»" matched.
bool MatchPattern(std::string_view pattern, std::string_view text, std::vector<std::string>* captures = nullptr);

} // namespace Routines
