// Reading the compiler's output: the bytes into lines, the lines into
// diagnostics, the explanation patterns and gcc's display columns. The
// forms here are those of MinGW-w64 and Debian gcc that a Linux machine
// cannot print itself (Windows paths, the Russian kind words, CR LF);
// CompilerExplanationsTest reads the real compiler's output.
#include "core/build/CompilerExplanations.h"
#include "core/build/CompilerOutput.h"
#include "core/build/DisplayColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace Routines {

// The vector comparisons in EXPECT_EQ find this operator by argument-dependent lookup, so it has
// to live in namespace Routines; in the unnamed namespace below it would not be seen. Each of the
// five fields counts, so a wrong column alone fails a case.
bool operator==(const CompilerDiagnostic& a, const CompilerDiagnostic& b)
{
    return a.file == b.file && a.line == b.line && a.column == b.column && a.kind == b.kind && a.text == b.text;
}

// gtest prints the elements of a failed vector comparison through this operator, found by the same
// lookup. The kind appears as its enum number.
std::ostream& operator<<(std::ostream& out, const CompilerDiagnostic& d)
{
    return out << "{" << d.file << " " << d.line << ":" << d.column << " " << static_cast<int>(d.kind) << " " << d.text
               << "}";
}

} // namespace Routines

namespace {

using Routines::CompilerDiagnostic;
using Routines::DiagnosticKind;

// One run of decoder and parser: raw bytes in, diagnostics out. The order of the expected list
// matters, since the vectors are compared element by element.
struct ParseCase {
    const char* name;
    std::string output;
    std::vector<CompilerDiagnostic> expected;
};

// Each output goes through decoding first and parsing second, as colour codes, CR LF and
// typographic quotes all have to be gone from the final fields.
TEST(CompilerOutputTest, DiagnosticsOfBothCompilersAreRead)
{
    // Headings, "In file included from" lines and source quotes with a | gutter give no
    // diagnostic. A missing column reads as 0, as in "a.cpp:4:", and fatal errors share the kind
    // Error. For the linker the object file's path is dropped in favour of a.cpp, and ld's own
    // path shrinks to "ld". Some literals are split after a hex escape because \x takes every hex
    // digit that follows: \x98 joined to "cout" would swallow the c.
    const ParseCase cases[] = {
        {"DebianWithContextQuoteAndNote",
         "first.cpp: In function \xE2\x80\x98int main()\xE2\x80\x99:\n"
         "first.cpp:6:5: error: expected \xE2\x80\x98,\xE2\x80\x99 or \xE2\x80\x98;\xE2\x80\x99 before \xE2\x80\x98"
         "cout\xE2\x80\x99\n"
         "    6 |     cout << a;\n"
         "      |     ^~~~\n"
         "first.cpp:1:1: note: \xE2\x80\x98std::cout\xE2\x80\x99 is defined in header \xE2\x80\x98<iostream>\xE2\x80\x99\n"
         "  +++ |+#include <iostream>\n",
         {{"first.cpp", 6, 5, DiagnosticKind::Error, "expected ',' or ';' before 'cout'"},
          {"first.cpp", 1, 1, DiagnosticKind::Note, "'std::cout' is defined in header '<iostream>'"}}},
        {"MinGWWindowsPathsAndCrLf",
         "C:\\Users\\\xD0\xA3\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBA\\\xD0\x9C\xD0\xBE\xD0\xB8 "
         "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B\\a.cpp:12:3: warning: unused variable "
         "'x' [-Wunused-variable]\r\n"
         "In file included from C:/MinGW/include/c++/12.2.0/iostream:39,\r\n"
         "                 from a.cpp:1:\r\n"
         "C:/MinGW/include/c++/12.2.0/ostream:754:5: note: candidate: 'template<class _Ostream> f'\r\n"
         "compilation terminated.\r\n",
         {{"C:\\Users\\Ученик\\Мои программы\\a.cpp", 12, 3, DiagnosticKind::Warning,
           "unused variable 'x' [-Wunused-variable]"},
          {"C:/MinGW/include/c++/12.2.0/ostream", 754, 5, DiagnosticKind::Note, "candidate: 'template<class _Ostream> f'"}}},
        {"ColourCodesAndFatalError",
         "\x1b[01m\x1b[Ka.cpp:1:10:\x1b[m\x1b[K \x1b[01;31m\x1b[Kfatal error: \x1b[m\x1b[Kiostrem: No such file or "
         "directory\n",
         {{"a.cpp", 1, 10, DiagnosticKind::Error, "iostrem: No such file or directory"}}},
        {"RussianKindWords",
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.cpp:3:1: \xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0: "
         "expected ';'\n"
         "a.cpp:4: \xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4\xD1\x83\xD0\xBF\xD1\x80\xD0\xB5\xD0\xB6\xD0\xB4\xD0\xB5\xD0\xBD\xD0\xB8"
         "\xD0\xB5: x\n",
         {{"привет.cpp", 3, 1, DiagnosticKind::Error, "expected ';'"}, {"a.cpp", 4, 0, DiagnosticKind::Warning, "x"}}},
        {"LinkerOfMinGWAndDebian",
         "C:/MinGW/bin/../lib/gcc/x86_64-w64-mingw32/12.2.0/../../../../x86_64-w64-mingw32/bin/ld.exe: "
         "C:\\Users\\u\\AppData\\Local\\Temp\\ccAbc.o:a.cpp:(.text+0x10): undefined reference to `f()'\n"
         "C:/MinGW/x86_64-w64-mingw32/bin/ld.exe: cannot open output file first.exe: Permission denied\n"
         "/usr/bin/ld: /usr/lib/x86_64-linux-gnu/Scrt1.o: in function `_start':\n"
         "(.text+0x17): undefined reference to `main'\n"
         "collect2.exe: error: ld returned 1 exit status\n",
         {{"a.cpp", 0, 0, DiagnosticKind::Error, "undefined reference to 'f()'"},
          {"ld", 0, 0, DiagnosticKind::Error, "cannot open output file first.exe: Permission denied"},
          {"", 0, 0, DiagnosticKind::Error, "undefined reference to 'main'"},
          {"collect2.exe", 0, 0, DiagnosticKind::Error, "ld returned 1 exit status"}}},
        {"DriverMessages",
         "g++.exe: error: first.cpp: No such file or directory\ng++.exe: fatal error: no input files\n",
         {{"g++.exe", 0, 0, DiagnosticKind::Error, "first.cpp: No such file or directory"},
          {"g++.exe", 0, 0, DiagnosticKind::Error, "no input files"}}},
        {"StrangerToolIsShownAsItSpeaks",
         "Segmentation fault\n\nsomething else\n",
         {{"", 0, 0, DiagnosticKind::Other, "Segmentation fault"}, {"", 0, 0, DiagnosticKind::Other, "something else"}}},
    };
    // Lines of no known form become Other in the last case, where nothing in the output is
    // recognised; beside real diagnostics, such as "compilation terminated." in the MinGW case,
    // they are left out. The blank line between the two messages gives no entry.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Routines::CompilerText text = Routines::DecodeCompilerOutput(c.output);
        // Cyrillic and typographic quotes are valid UTF-8 here, so they must not count as foreign.
        EXPECT_FALSE(text.hadForeignBytes);
        EXPECT_EQ(Routines::ParseCompilerOutput(text.text), c.expected);
    }
}

// The first line can only become an Error if its bytes are turned into the Russian kind word
// before parsing, so the kind checks the decoding too.
TEST(CompilerOutputTest, BytesThatAreNotUtf8AreReadAsCp866AndSaidSo)
{
    // A Russian MinGW prints in the console code page: "ошибка" in CP866.
    const std::string output = "a.cpp:2:1: \xAE\xE8\xA8\xA1\xAA\xA0: x\nb.cpp:1:1: error: y\n\xFF\xFE\n";
    const Routines::CompilerText text = Routines::DecodeCompilerOutput(output);
    EXPECT_TRUE(text.hadForeignBytes);
    const auto diagnostics = Routines::ParseCompilerOutput(text.text);
    // The third line, FF FE, must add no diagnostic. ASSERT rather than EXPECT, because the
    // indexing below would run past the end of a shorter vector.
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[0].kind, DiagnosticKind::Error);
    EXPECT_EQ(diagnostics[0].text, "x");
    EXPECT_EQ(diagnostics[1].file, "b.cpp");
}

// What a terminal would obey in the compiler's output becomes plain text:
// escape sequences go with their own bytes only, every line break counts.
TEST(CompilerOutputTest, TerminalSequencesAndLineBreaksBecomePlainLines)
{
    // Here text is the decoder's whole result, line breaks included, before any parsing.
    struct Case {
        const char* name;
        std::string output;
        std::string text;
    };
    // A cut-short sequence stops at the first byte that cannot belong to it, so the Cyrillic
    // letter after it survives, while a command never ended takes the rest of the text with it. Of
    // a hyperlink only the visible label stays. In "c\r\r\nd" the first CR is a break of its own
    // and CR LF is the second, which leaves an empty line between c and d.
    const Case cases[] = {
        {"colour", "\x1b[01;31m\x1b[Kerror:\x1b[m\x1b[K x", "error: x"},
        {"cut-short sequence before a Cyrillic letter", "a\x1b[Ж\x1b[1;Я", "aЖЯ"},
        {"cut-short sequence at the end", "a\x1b[12", "a"},
        {"lone ESC at the end", "a\x1b", "a"},
        {"hyperlink ended by ST", "\x1b]8;;file:///tmp/a.cpp\x1b\\a.cpp\x1b]8;;\x1b\\:3:1: error: x", "a.cpp:3:1: error: x"},
        {"hyperlink ended by BEL", "\x1b]8;;https://gcc.gnu.org/\a[-Wunused]\x1b]8;;\a", "[-Wunused]"},
        {"unended command", "ok\x1b]8;;http://x", "ok"},
        {"character set", "\x1b(Bplain", "plain"},
        {"breaks by CR alone", "a.cpp:1:1: error: x\rb.cpp:2:1: error: y\r", "a.cpp:1:1: error: x\nb.cpp:2:1: error: y\n"},
        {"CR LF and LF", "a\r\nb\nc\r\r\nd", "a\nb\nc\n\nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Routines::CompilerText text = Routines::DecodeCompilerOutput(c.output);
        EXPECT_EQ(text.text, c.text);
        // Removing terminal sequences is no re-reading of bytes, so it must not raise the flag.
        EXPECT_FALSE(text.hadForeignBytes);
    }
    // The same through the parser: were a lone CR not a break, both messages would run together
    // into one diagnostic. The last line needs no break at its end.
    const auto diagnostics = Routines::ParseCompilerOutput(
        Routines::DecodeCompilerOutput("a.cpp:1:1: error: x\rb.cpp:2:1: warning: y").text);
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[1].file, "b.cpp");
}

// A MinGW on a Russian Windows prints the file name as the ANSI code page
// has it (CP1251) and quotes the CP866 source as it is: the name is read
// in 1251, the rest in 866, and a line whose only foreign bytes are the
// name is no reason for the notice.
TEST(CompilerOutputTest, FileNamesInTheAnsiCodePageAreReadAsSuch)
{
    // "программа.cpp" in CP1251, then a CP866 "ошибка" in a quoted line.
    const std::string name1251 = "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0.cpp";
    // The name starts both lines, once before a position and once before a heading, and must be
    // recognised in either place.
    const std::string output = name1251 + ":6:5: error: expected ';' before 'cout'\n" + name1251 +
                               ": In function 'int main()':\n";
    // The second argument is the ANSI code page in which file names are tried.
    const Routines::CompilerText ansi = Routines::DecodeCompilerOutput(output, 1251);
    EXPECT_FALSE(ansi.hadForeignBytes);
    const auto diagnostics = Routines::ParseCompilerOutput(ansi.text);
    // Only the first line is a diagnostic; the "In function" heading gives none.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].file, "программа.cpp");
    EXPECT_EQ(diagnostics[0].line, 6);

    // One line in two code pages: AE E8 after the name is "ош" in CP866 but would be "®и" in
    // CP1251. These bytes lie outside the name, so the flag is raised.
    const Routines::CompilerText quoted = Routines::DecodeCompilerOutput(name1251 + ":2:1: error: \xAE\xE8", 1251);
    EXPECT_TRUE(quoted.hadForeignBytes);
    EXPECT_EQ(quoted.text, "программа.cpp:2:1: error: ош");

    // Any other ANSI code page: the whole line is CP866, as before.
    EXPECT_EQ(Routines::DecodeCompilerOutput("\xAE:1:1: error: x", 1252).text, "о:1:1: error: x");
}

// The message is 3000 letters of two bytes each, 6000 bytes, far above the bound of 2100 checked
// below. It goes straight to the parser, being UTF-8 already, so the cut is seen to be the
// parser's.
TEST(CompilerOutputTest, HugeLinesAreCutBetweenCharacters)
{
    std::string line = "a.cpp:1:1: error: ";
    for (int i = 0; i < 3000; ++i)
        line += "\xD0\xB6"; // ж
    const auto diagnostics = Routines::ParseCompilerOutput(line);
    ASSERT_EQ(diagnostics.size(), 1u);
    const std::string& text = diagnostics[0].text;
    EXPECT_LT(text.size(), 2100u);
    // The ellipsis takes three bytes in UTF-8, so the last whole letter before it sits five bytes
    // from the end.
    EXPECT_EQ(text.substr(text.size() - 3), "…");
    // A cut in the middle of a letter would leave B6 D0 here instead of D0 B6.
    EXPECT_EQ(text.substr(text.size() - 5, 2), "\xD0\xB6");
    // An empty id means that no rule matched; a cut text must still go through the matcher and
    // come out unexplained.
    EXPECT_EQ(Routines::ExplainCompilerText(text).id, "");
}

// A * captures any run of text, and «a|b» captures whichever alternative stands there; captures
// come in pattern order. The pattern must cover the text from first to last character, so an extra
// x in front or a "did you mean" tail makes it fail.
TEST(CompilerOutputTest, PatternsMatchWholeTextsAndCapture)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
        std::vector<std::string> captures;
    };
    // Where the quotes are decides the capture: a * outside them gives 'cout' with its quotes, a *
    // between them gives summ without. 'cinx' fails because the closing quote must follow the
    // alternative at once.
    const Case cases[] = {
        {"expected ';' before *", "expected ';' before 'cout'", true, {"'cout'"}},
        {"expected ';' before *", "xexpected ';' before 'cout'", false, {}},
        {"'*' was not declared in this scope", "'x' was not declared in this scope; did you mean 'y'?", false, {}},
        {"'*' was not declared in this scope; did you mean '*'?", "'summ' was not declared in this scope; did you mean 'sum'?",
         true, {"summ", "sum"}},
        {"'«cout|cin»' was not declared*", "'cin' was not declared in this scope", true, {"cin", " in this scope"}},
        {"'«cout|cin»' was not declared*", "'cinx' was not declared", false, {}},
        {"a function-definition is not allowed here before '{' token",
         "a function-definition is not allowed here before '{' token", true, {}},
        {"*: No such file or directory", "iostrem: No such file or directory", true, {"iostrem"}},
        {"", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        std::vector<std::string> captures;
        EXPECT_EQ(Routines::MatchPattern(c.pattern, c.text, &captures), c.matches);
        // After a failed match the content of captures is left unchecked, so callers should not
        // rely on it.
        if (c.matches)
            EXPECT_EQ(captures, c.captures);
    }
    // The suggestion comes from the second capture: summ is the first, sum the second, and only
    // sum appears in the explanation.
    EXPECT_EQ(Routines::ExplainCompilerText("'summ' was not declared in this scope; did you mean 'sum'?").text,
              "Может быть, вы имели в виду «sum»?");
}

TEST(CompilerOutputTest, EveryRuleHasAnIdAnExplanationAndAWellFormedPattern)
{
    std::vector<std::string> ids;
    for (const Routines::ExplanationRule& rule : Routines::ExplanationRules()) {
        SCOPED_TRACE(rule.id);
        EXPECT_NE(std::string(rule.explanation), "");
        const std::string pattern = rule.pattern;
        // Counts the occurrences of a mark. An alternative left open, such as «cout|cin without
        // its closing mark, gives 1 against 0 and fails the comparison below.
        auto count = [&pattern](const std::string& mark) {
            std::size_t n = 0;
            for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("«"), count("»"));
        // The id is searched among those of earlier rules and added only afterwards; added first,
        // it would find itself.
        EXPECT_EQ(std::find(ids.begin(), ids.end(), rule.id), ids.end()) << "twice";
        ids.push_back(rule.id);
    }
    // With an empty table the loop would pass without checking anything, so a lower bound on the
    // rules is kept.
    EXPECT_GE(ids.size(), 25u);
}

// Columns start at 1 and tabs reach to multiples of 8; indexes start at 0 and count characters,
// not bytes. In "ab\tc" the tab fills columns 3 to 8, so c at column 9 has index 3. A column
// beyond the end gives the line's length: 40 on "abc" becomes 3.
TEST(CompilerOutputTest, DisplayColumnsBecomeCharacterIndexes)
{
    struct Case {
        const char* line;
        int column;
        int index;
    };
    const Case cases[] = {
        {"int x;", 1, 0},
        {"int x;", 5, 4},
        {"\tx = y;", 9, 1},   // the tab fills columns 1 to 8
        {"\tx = y;", 13, 5},
        {"\tx = y;", 4, 0},   // inside the tab
        {"ab\tc", 9, 3},
        {"\tx = \"\xD0\xBF\xD1\x80\" + z;", 20, 12}, // Cyrillic letters are one column each
        {"abc", 40, 3},
        {"", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
        EXPECT_EQ(Routines::CharacterIndexForColumn(c.line, c.column), c.index);
    }
}

// gcc's column on a line with Russian text, as gcc 12 prints it (measured),
// turned into the column of the same character in the document. Without
// -finput-charset gcc takes a code page's bytes for UTF-8: a byte that is no
// UTF-8 counts one column, and «тип» in CP866 (E2 A8 AF) or «Д»» in CP1251
// (C4 BB) is one character. With it, or for a UTF-8 file, gcc counts the
// characters, a Chinese one as two columns.
TEST(CompilerOutputTest, CompilerColumnsOnRussianLinesFollowHowGccReadTheFile)
{
    using Routines::TextEncoding;
    // The lines are written here as UTF-8, while the encoding in each case says how the file was
    // saved. In this one y is the 41st character; gcc reading CP866 bytes as UTF-8 sees «тип» as
    // one column instead of three and reports 39.
    const std::string cp866Line = "int main() { const char* s = \"тип мир\"; y = 1; }";
    const std::string cp1251Line = "int main() { const char* s = \"«Д» мир\"; y = 1; }";
    // The two Chinese characters take columns 31 to 34 for gcc but 31 and 32 in the document,
    // hence 42 against 40 for y. Column 32 is the second half of the first character and goes back
    // to its start, 31.
    const std::string utf8Line = "int main() { const char* s = \"日本 мир\"; y = 1; }";
    // The second tab absorbs the difference: it starts at column 37 for gcc and 39 in the
    // document, but both reach column 40, so y is at 41 either way. Shifting by a fixed amount
    // after «тип» would get this wrong.
    const std::string tabLine = "int main() {\tconst char* s = \"тип\";\ty = 1; }";
    const char* windowsLine = "g++.exe prog.cpp -o prog.exe";
    const char* linuxLine = "g++ prog.cpp -o prog -finput-charset=cp866";
    struct Case {
        const char* name;
        // A reference, so the strings must outlive the table. The ASCII case binds a temporary
        // made from a literal; brace initialisation of an aggregate keeps it alive as long as the
        // array, which a constructor added to Case would end.
        const std::string& line;
        TextEncoding encoding;
        const char* compileLine;
        int compilerColumn;
        int documentColumn;
    };
    // Column 100 is far beyond the end and becomes 49, one past the 48 characters of the line.
    const Case cases[] = {
        {"CP866 on Windows: «тип» one column", cp866Line, TextEncoding::Cp866, windowsLine, 39, 41},
        {"CP866 on Windows: at «тип»", cp866Line, TextEncoding::Cp866, windowsLine, 31, 31},
        {"CP866 on Windows: at «мир»", cp866Line, TextEncoding::Cp866, windowsLine, 33, 35},
        {"CP866 on Windows: beyond the end", cp866Line, TextEncoding::Cp866, windowsLine, 100, 49},
        {"CP866 with -finput-charset", cp866Line, TextEncoding::Cp866, linuxLine, 41, 41},
        {"CP1251 on Windows: «Д» one column", cp1251Line, TextEncoding::Cp1251, windowsLine, 40, 41},
        {"CP1251 with -finput-charset", cp1251Line, TextEncoding::Cp1251, "g++ prog.cpp -o prog -finput-charset=cp1251", 41, 41},
        {"UTF-8 on Windows: Chinese two columns", utf8Line, TextEncoding::Utf8, windowsLine, 42, 40},
        {"UTF-8 on Linux", utf8Line, TextEncoding::Utf8, "g++ prog.cpp -o prog", 42, 40},
        {"UTF-8: inside a wide character", utf8Line, TextEncoding::Utf8, windowsLine, 32, 31},
        {"CP866 with tabs on Windows", tabLine, TextEncoding::Cp866, windowsLine, 41, 41},
        {"CP866 with tabs on Windows: at «тип»", tabLine, TextEncoding::Cp866, windowsLine, 34, 34},
        {"ASCII line", "int x = y;", TextEncoding::Cp866, windowsLine, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's encoding alone does not settle how gcc counts: the same CP866 line maps 39 to
        // 41 without -finput-charset and 41 to 41 with it, so the compile line is needed as well.
        const Routines::CompilerReading reading = Routines::ReadingOfCompileLine(c.compileLine, c.encoding);
        const int column = Routines::DocumentColumnForCompilerColumn(c.line, c.compilerColumn, reading);
        EXPECT_EQ(column, c.documentColumn);
        // The jump reads the column back as the same character.
        EXPECT_EQ(Routines::CharacterIndexForColumn(c.line, column), Routines::CharacterIndexForColumn(c.line, c.documentColumn));
    }
}

} // namespace
