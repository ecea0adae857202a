#pragma once
// Reading what gcc and g++ print: the bytes turned into text lines, and the
// lines into diagnostics (file, line, column, kind, the compiler's text).
// Both the Debian and the MinGW-w64 forms are read, with or without colour,
// with Windows or Linux paths, in English or with the Russian kind words.

#include <string>
#include <string_view>
#include <vector>

namespace Routines {

struct CompilerText {
    std::string text;          // UTF-8, "\n" between lines, colour codes removed
    bool hadForeignBytes = false; // some text other than file names was not UTF-8 and was read as CP866
};

// Each line that is well-formed UTF-8 stays as it is; any other line is read
// as CP866 (the console code page of a Russian Windows, in which the
// pupils' sources are written), except its first part up to ": " (the file
// name of "file:line:column: ..."), which gcc prints in the ANSI code page
// fileNameCodePage: read as CP1251 when that is 1251, otherwise as CP866.
// Lines end at LF, CR LF or a lone CR; the terminal's escape sequences
// (colours, hyperlinks) are dropped, their text kept.
CompilerText DecodeCompilerOutput(std::string_view bytes, int fileNameCodePage = 866);

enum class DiagnosticKind { Error, Warning, Note, Other };

struct CompilerDiagnostic {
    std::string file;  // as printed: "first.cpp", "C:\\Work\\a.cpp", "g++", "collect2"; may be empty
    int line = 0;      // from 1; 0 when the message names no line
    int column = 0;    // display column from 1 (tabs to 8); 0 when none
    DiagnosticKind kind = DiagnosticKind::Other;
    std::string text;  // the compiler's own words, quotes made plain ASCII
};

// The diagnostics in the order printed. Context lines ("In function",
// "In file included from"), the quoted source with its carets and fix-it
// hints are left out; so is "compilation terminated.". A line that fits no
// form is kept with kind Other only when nothing else was recognised, so a
// stranger tool's words are still shown.
std::vector<CompilerDiagnostic> ParseCompilerOutput(std::string_view text);

// The quotes gcc uses for names (‘’ and `') as plain "'".
std::string PlainQuotes(std::string_view text);

// Russian names of the kinds: "ошибка", "предупреждение", "замечание".
const char* KindName(DiagnosticKind kind);

} // namespace Routines
