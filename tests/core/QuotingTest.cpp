// Quoting per receiver: names that need nothing stay as they are; hostile
// names become one argument and never a second command.
#include "core/build/Quoting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using Routines::FirstShellWord;
using Routines::QuoteForCmdBatch;
using Routines::QuoteForSh;
using Routines::QuoteForWindowsCommandLine;

// One row holds a raw name and the form each receiver must get. The strings are C++ literals, so a
// doubled backslash here is a single one in the tested text.
struct QuotingCase {
    const char* name;
    const char* windowsLine;
    const char* cmdBatch;
    const char* sh;
};

// Only the batch column doubles percent signs, because cmd reads %% in a batch file as one literal
// percent. In the Program Files row the last backslash is doubled inside the quotes, since the
// Windows argument rules would otherwise read \" as a literal quote. sh has no escape inside
// single quotes, so it's.c closes the quote, adds \' and opens it again. The empty name needs a
// pair of quotes, or the argument would vanish.
const QuotingCase kCases[] = {
    {"first.cpp", "first.cpp", "first.cpp", "first.cpp"},
    {"D:\\Edu\\MinGW\\bin\\g++", "D:\\Edu\\MinGW\\bin\\g++", "D:\\Edu\\MinGW\\bin\\g++", "'D:\\Edu\\MinGW\\bin\\g++'"},
    {"/usr/bin/g++", "/usr/bin/g++", "/usr/bin/g++", "/usr/bin/g++"},
    {"my prog.c", "\"my prog.c\"", "\"my prog.c\"", "'my prog.c'"},
    {"a&calc.c", "\"a&calc.c\"", "\"a&calc.c\"", "'a&calc.c'"},
    {"50%.c", "\"50%.c\"", "\"50%%.c\"", "'50%.c'"},
    {"%PATH%.c", "\"%PATH%.c\"", "\"%%PATH%%.c\"", "'%PATH%.c'"},
    {"a^b.c", "\"a^b.c\"", "\"a^b.c\"", "'a^b.c'"},
    {"it's.c", "it's.c", "it's.c", "'it'\\''s.c'"},
    {"$(reboot).c", "\"$(reboot).c\"", "\"$(reboot).c\"", "'$(reboot).c'"},
    {"a;rm -rf x.c", "\"a;rm -rf x.c\"", "\"a;rm -rf x.c\"", "'a;rm -rf x.c'"},
    {"a,b.c", "\"a,b.c\"", "\"a,b.c\"", "'a,b.c'"},
    {"a|b.c", "\"a|b.c\"", "\"a|b.c\"", "'a|b.c'"},
    {"a`id`.c", "a`id`.c", "a`id`.c", "'a`id`.c'"},
    {"привет.cpp", "привет.cpp", "привет.cpp", "привет.cpp"},
    {"мой файл.cpp", "\"мой файл.cpp\"", "\"мой файл.cpp\"", "'мой файл.cpp'"},
    {"C:\\Program Files\\MinGW\\bin\\", "\"C:\\Program Files\\MinGW\\bin\\\\\"", "\"C:\\Program Files\\MinGW\\bin\\\\\"",
     "'C:\\Program Files\\MinGW\\bin\\'"},
    {"", "\"\"", "\"\"", "''"},
};

TEST(QuotingTest, EveryReceiverHasItsOwnRule)
{
    for (const QuotingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuoteForWindowsCommandLine(c.name), c.windowsLine);
        EXPECT_EQ(QuoteForCmdBatch(c.name), c.cmdBatch);
        EXPECT_EQ(QuoteForSh(c.name), c.sh);
    }
}

TEST(QuotingTest, FirstShellWordUndoesTheShQuoting)
{
    for (const QuotingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The unquoted tail shows that the word's end is the offset just past the closing quote:
        // the rest of the line must come back whole, with its leading blank.
        const std::string line = QuoteForSh(c.name) + " -o x";
        const Routines::ShellWord word = FirstShellWord(line);
        EXPECT_EQ(word.text, c.name);
        EXPECT_EQ(line.substr(word.end), " -o x");
    }
    // Leading blanks are skipped, and the quoted part, the escaped blank and the c join into one
    // word that stops before d.
    EXPECT_EQ(FirstShellWord("  \"a b\"\\ c d").text, "a b c");
    EXPECT_EQ(FirstShellWord("   ").text, "");
}

#ifndef _WIN32
// The real sh receives each quoted name as exactly one argument and runs
// nothing else.
TEST(QuotingTest, ShSeesOneArgumentAndRunsNothingElse)
{
    for (const QuotingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // printf repeats its format for each further argument, so a name split in two would print
        // two bracket pairs. 2>&1 brings the shell's complaints into the compared output as well.
        const std::string command = "printf '[%s]' " + QuoteForSh(c.name) + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
        EXPECT_EQ(output, std::string("[") + c.name + "]");
    }
}
#endif

} // namespace
