#pragma once
// Advice that reads the pupil's program before it is given: the name a
// misspelt word most likely was, the header and the std:: a standard name
// needs (never what the program already has), and advice that fits this
// system (install commands, the settings window's choices).

#include "core/build/SourceFacts.h"

#include <string>
#include <string_view>
#include <vector>

namespace Routines {

struct ExplanationContext {
    const SourceFacts* source = nullptr; // null or not known: the program's text is not at hand
    int line = 0;                        // of the message in the program, from 1; 0: elsewhere (then the advice
                                         // reads no line of the program)
    int column = 0;                      // display column from 1; 0: none
    std::string osTag;                   // "win", "linux"; empty: not known
    bool cDocument = false;              // a C program, also when its text is not at hand
};

struct Advice {
    std::string text;  // Russian; empty: say nothing rather than guess
    std::string cause; // what went wrong, the same for rows of one cause ("include:iostream"); may be empty
};

// The advice of rule id for a message whose pattern captured captures, or
// false when the table's own text stands.
bool ReadingAdvice(std::string_view id, const std::vector<std::string>& captures, const ExplanationContext& context,
                   Advice& advice);

// A name as an explanation quotes it: very long ones cut.
std::string QuotedName(std::string_view name);

} // namespace Routines
