#pragma once
// What an explanation may read in the pupil's program before it chooses
// its advice: the lines with comments and the insides of quotes blanked
// (so that a word in a comment or a text is never taken for code), the
// files named in #include lines and where using namespace std; stands.

#include <string>
#include <string_view>
#include <vector>

namespace Routines {

struct SourceFacts {
    bool known = false;              // false: the program's text is not at hand
    bool cDocument = false;          // a C program (.c), not C++
    std::vector<std::string> lines;  // code only: comments and quoted text turned into blanks
    std::vector<std::string> includes; // "iostream", "stdio.h": what the #include lines name
    int usingStdLine = 0;            // the first line (from 1) with using namespace std; 0: none
    std::vector<std::string> words;  // the names the code holds, each once, in the order they first stand
};

SourceFacts ReadSourceFacts(std::string_view text, bool cDocument);

// Whether an #include line names header ("iostream", "math.h").
bool HasInclude(const SourceFacts& facts, std::string_view header);

// The code of a line (from 1); empty beyond the text.
std::string_view CodeLine(const SourceFacts& facts, int line);

// Whether a line holds name as a whole word.
bool LineHasWord(std::string_view line, std::string_view name);

// The names (letters, digits, "_") that the program's code holds, each once.
const std::vector<std::string>& CodeWords(const SourceFacts& facts);

// The code that follows the display column (from 1) of a line, from the end
// of the word that starts there; blanks skipped.
std::string_view AfterWordAt(const SourceFacts& facts, int line, int column);

// The code from the display column on, blanks at its start skipped.
std::string_view FromColumn(const SourceFacts& facts, int line, int column);

// The code before the display column, blanks at its end dropped.
std::string_view BeforeColumn(const SourceFacts& facts, int line, int column);

struct NameUse {
    int line = 0;            // from 1; 0: not found
    bool function = false;   // "type name(" : a function's heading
    std::string heading;     // for a function: its heading up to ")" as written
};

// A line that declares name with a type in front ("int summa", "double f(",
// "string s"), other than skipLine; the first such line.
NameUse FindDeclaration(const SourceFacts& facts, std::string_view name, int skipLine = 0);

} // namespace Routines
