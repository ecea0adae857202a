// The word that the completion list replaces: its extent around the caret.

#include "core/document/CompletionWord.h"

#include <gtest/gtest.h>

namespace {

// Table rows feed one parameterised test, which passes a line and a caret to CompletionWordAt and
// compares the returned range. Offsets count bytes from the start of the line, and end is one past
// the last byte of the word, so an empty word has start equal to end. A row's name becomes the
// name of its test, so it must be unique and made of letters and digits.
struct WordCase {
    const char* name;
    std::string line;
    std::size_t caret;
    std::size_t start;
    std::size_t end;
};

class CompletionWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(CompletionWordTest, FindsTheWordAroundTheCaret)
{
    const WordCase& c = GetParam();
    const Routines::CompletionWordRange range = Routines::CompletionWordAt(c.line, c.caret);
    EXPECT_EQ(range.start, c.start);
    EXPECT_EQ(range.end, c.end);
}

// In "std.cout.x" the caret at 6 stands between "o" and "u"; the word grows left to the dot at 3
// and right to the dot at 8, giving 4 to 8. A "#" belongs only at the front and only once, so
// "##in" starts at 1 and "in#x" ends at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionWordTest,
    ::testing::Values(
        WordCase{"EmptyLine", "", 0, 0, 0},
        WordCase{"CaretAtWordEnd", "    in", 6, 4, 6},
        WordCase{"CaretInsideWordTakesBothParts", "include", 2, 0, 7},
        WordCase{"BracketsAndDotEnd", "(a)b[c]d.e", 5, 5, 6},
        WordCase{"DotEndsBothSides", "std.cout.x", 6, 4, 8},
        WordCase{"BlankAndTabEnd", "a\tint  b", 3, 2, 5},
        WordCase{"OperatorsAndPunctuationEnd", "x=in;", 3, 2, 4},
        WordCase{"PlusEnds", "a+in", 4, 2, 4},
        WordCase{"StarEnds", "*in", 3, 1, 3},
        WordCase{"BangEnds", "!in", 3, 1, 3},
        WordCase{"SemicolonEnds", ";in", 3, 1, 3},
        WordCase{"CommaEnds", ",in", 3, 1, 3},
        WordCase{"LessEnds", "<in", 3, 1, 3},
        WordCase{"BraceEnds", "{in}", 3, 1, 3},
        WordCase{"QuoteAndColonEnd", "\"ab\"::cd'", 6, 6, 8},
        WordCase{"DigitsAndUnderscoreBelong", "x = my_var2+1", 8, 4, 11},
        WordCase{"LeadingHashStarts", "#inc", 4, 0, 4},
        WordCase{"LeadingHashAfterBlanks", "  #include <x>", 5, 2, 10},
        WordCase{"HashAloneBeforeTheCaret", "#", 1, 0, 1},
        WordCase{"CaretRightAfterTheHash", "#in", 1, 0, 3},
        WordCase{"OnlyOneHash", "##in", 4, 1, 4},
        WordCase{"HashInsideEnds", "in#x", 1, 0, 2},
        WordCase{"CaretAfterBlankGivesEmptyWord", "int ", 4, 4, 4},
        WordCase{"CaretBeyondLineIsClamped", "abc", 10, 0, 3},
        WordCase{"CyrillicLettersStayWhole", "(\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE)", 3, 1, 11}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

} // namespace
