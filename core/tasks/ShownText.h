#pragma once
// Test files and program output as the panel shows them: bytes decoded in
// the encoding the program reads and writes, control characters made
// visible, and the first difference of two lines marked.

#include "core/tasks/TestChecker.h"
#include "core/text/TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Routines {

// The encoding of a program's input and output: on Windows the program
// writes its string literals as the source holds them (the document's
// encoding); on Linux the build turns them into UTF-8, and output that is
// not UTF-8 is shown in the document's code page.
struct OutputEncoding {
    TextEncoding primary = TextEncoding::Utf8;
    TextEncoding fallback = TextEncoding::Cp866; // for bytes that are not UTF-8 when primary is UTF-8
};
OutputEncoding ProgramOutputEncoding(const std::string& osTag, TextEncoding documentEncoding);

// UTF-8 text for the panel. Line breaks and tabs stay; CR, NUL and the other
// control characters become their visible symbols (␍, ␀ …).
std::string ShownText(std::string_view bytes, const OutputEncoding& encoding);

// A line with its differing part: before + marked + after, ready to show.
// A long line is cut around the difference ("…" at the cuts).
struct MarkedLine {
    std::string before;
    std::string marked;
    std::string after;
    bool missing = false; // there is no such line
};
struct MarkedDifference {
    MarkedLine expected;
    MarkedLine received;
};
MarkedDifference MarkDifference(const Difference& difference, const OutputEncoding& encoding);

// "«12 3[4]»" for a plain text: the marked part in square brackets,
// "(нет строки)" for a missing one.
std::string PlainMarkedLine(const MarkedLine& line);

} // namespace Routines
