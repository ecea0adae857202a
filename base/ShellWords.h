#pragma once
// The sh rules for one word: quoting a name so that /bin/sh reads it as one
// argument, and reading the first word of a sh command line back. The core
// writes Linux command lines with them; the console process reads the
// program's name out of such a line.

#include <string>
#include <string_view>

namespace Routines {

// Single quotes around a name with anything outside letters, digits and
// "_ . / + - :" ("'" itself becomes '\''). Bytes of multi-byte UTF-8
// characters count as letters: sh never interprets them.
std::string QuoteForSh(std::string_view name);

// The first word of a sh command line with its quoting removed ('...',
// "..." and backslashes), and where it ends in the line.
struct ShellWord {
    std::string text;
    std::string::size_type end = 0;
    bool quoted = false; // some part of it was quoted or escaped
};
ShellWord FirstShellWord(std::string_view line);

} // namespace Routines
