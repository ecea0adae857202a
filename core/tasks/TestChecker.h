#pragma once
// How a program's output is compared with a test's expected output, and
// where the two first differ.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Routines {

enum class CheckerKind {
    Lines,   // line by line: blanks at line ends, blank lines at the end and CR LF / LF do not count
    Exact,   // byte for byte
    Tokens,  // word by word: any run of blanks and line breaks separates words
    Numbers, // word by word, numbers equal within a tolerance
};

struct Checker {
    CheckerKind kind = CheckerKind::Lines;
    double tolerance = 1e-6; // Numbers: absolute or relative difference allowed
};

// The first place where the received output differs from the expected one.
// Lines are counted from 1: line is the received output's line (the
// expected output's when the program wrote nothing there). The texts are
// the bytes of the two lines without their line break; the columns are
// byte offsets of the first byte that differs inside each line.
struct Difference {
    std::size_t line = 0;
    std::string expectedLine;
    std::string receivedLine;
    bool expectedMissing = false; // the expected output has nothing there: the program wrote more
    bool receivedMissing = false; // the program's output ended before this place
    std::size_t expectedColumn = 0;
    std::size_t receivedColumn = 0;
    // Tokens and Numbers: the word counted from 1, the two words.
    std::size_t word = 0;
    std::string expectedWord;
    std::string receivedWord;
};

// Nothing when the output is accepted.
std::optional<Difference> CompareOutput(std::string_view expected, std::string_view received, const Checker& checker);

// The names the tests folder stores ("lines", "exact", "tokens", "numbers")
// and those the panel shows.
const char* CheckerSettingName(CheckerKind kind);
std::optional<CheckerKind> ParseCheckerSetting(std::string_view text);
std::string CheckerCaption(const Checker& checker);

} // namespace Routines
