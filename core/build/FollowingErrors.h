#pragma once
// One mistake often makes the compiler report several: a missing #include
// gives an error for cout, cin and endl; an unclosed quote or bracket
// confuses the rest of its line. This marks such rows as probably
// following from the earlier error, so that each cause is explained once,
// and puts the first error first.

#include "core/build/BuildReport.h"
#include "core/build/SourceFacts.h"

#include <vector>

namespace Routines {

// rows in the compiler's order, with their explanations; facts: the
// program, or not known. Without markFollowing only the order changes.
void ArrangeDiagnosticRows(std::vector<BuildMessage>& rows, const SourceFacts& facts, bool markFollowing = true);

// The row of a message that follows from the error in line.
std::string FollowsText(int line);
// The row of a message with the same cause as the error in line.
std::string SameCauseText(int line);

} // namespace Routines
