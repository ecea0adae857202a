#pragma once
// The words pupils mean when the compiler does not know a name: the C and
// C++ keywords and the standard names they use most, each with the header
// it needs, and the nearest of them to a misspelt word.

#include <string>
#include <string_view>
#include <vector>

namespace Routines {

// How a word stands in a line, so that a suggestion fits where it is used.
enum class WordShape {
    Any,        // a keyword that stands anywhere (return, else)
    Output,     // followed by "<<" (cout, cerr)
    Input,      // followed by ">>" (cin)
    Call,       // followed by "(" (printf, sqrt, main, if, while)
    Type,       // followed by a name or "<" (int, string, vector)
    AfterArrows, // after "<<" (endl, fixed; setw also takes "(")
    Directive,  // after "#" (include, define)
};

struct StandardName {
    const char* name;
    const char* header;  // for C++ ("iostream"); null: none
    const char* cHeader; // for C ("stdio.h"); null: C++ only
    bool inStd;          // C++: needs std:: or using namespace std;
    WordShape shape;
    // Further headers that declare it as well (with libstdc++), space-separated.
    const char* alsoIn;
};

// The standard name, or null.
const StandardName* FindStandardName(std::string_view name);

// Whether word is a keyword of C or C++ that pupils use.
bool IsPupilKeyword(std::string_view word);

// The edit distance ignoring letter case, a swap of two neighbours counting
// as one change; stops early above limit (returns limit + 1).
int NameDistance(std::string_view a, std::string_view b, int limit);

// Where a word stands: the code before it and after it on its line.
struct WordPlace {
    bool known = false; // false: the line is not at hand, every shape fits
    std::string_view before;
    std::string_view after;
};

// The keyword or standard name nearest to word within a small distance
// (letter case ignored; short words only differ in case) whose shape fits
// its place, or "" when none is close. Ties go to the name pupils use more.
std::string ClosestPupilWord(std::string_view word, bool cDocument, const WordPlace& place);

// The nearest of the given names, on the same terms; "" when none is close.
std::string ClosestOf(std::string_view word, const std::vector<std::string>& names);

// The largest distance still taken as a slip for a word of this length.
int SlipLimit(std::string_view word);

// The shape of a keyword or standard name.
WordShape ShapeOf(std::string_view word);

// Whether a name with shape may stand in place.
bool ShapeFits(WordShape shape, const WordPlace& place);

// Cyrillic letters that look like Latin ones turned into those ("сout" with
// a Russian "с" -> "cout"); "" when other non-Latin letters remain.
std::string LatinLookalike(std::string_view word);

// Whether word holds letters beyond ASCII (Russian letters, for example).
bool HasNonLatin(std::string_view word);

} // namespace Routines
