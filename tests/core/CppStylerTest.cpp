// The C/C++ styler's runs and its styled pieces for the page writer. That
// each byte gets the editor's look is shown against the editor's lexer in
// tests/ui/CppStylerMatchesEditorTest.cpp; here: the quick styling agrees
// with the step-by-step one, the pieces carry the text, and the second
// reading replays the first.

#include "core/html/StyledCppText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class Collector final : public Routines::CppRunSink {
public:
    void Runs(const Routines::CppStyleRun* runs, std::size_t count) override { all.insert(all.end(), runs, runs + count); }
    std::vector<Routines::CppStyleRun> all;
};

std::vector<Routines::CppStyleRun> RunsOf(const std::string& text, Routines::CppStyling styling)
{
    Collector collector;
    Routines::StyleCppText(text, collector, styling);
    return collector.all;
}

// Styled pairs written out from the runs, byte by byte.
std::string PairsOf(const std::string& text, const std::vector<Routines::CppStyleRun>& runs)
{
    std::string pairs;
    std::size_t at = 0;
    for (const Routines::CppStyleRun& run : runs) {
        for (; at < run.end; ++at) {
            pairs += text[at];
            pairs += static_cast<char>(run.style);
        }
    }
    return pairs;
}

// Texts where the quick styling passes over long stretches: comments,
// strings and preprocessor lines with Cyrillic, names, blanks, and the
// places where a skip must stop (line ends, backslashes, quotes, stars).
std::vector<std::string> Texts()
{
    std::vector<std::string> texts = {
        "",
        "int main()\n{\n    return 0;\n}\n",
        "// Комментарий с \\\n продолжением\r\nint x = 1; /* блок * / ** */ int y;\r\n",
        "/** @param x ширина \\brief */ int f(); /// @return длина\n//! ok @ x\n",
        "#include <iostream> // c\n#define S \"a /* b */ \\\" c\" /* d\n e */ f\n#   if 1\nint a;\n#endif\n",
        "s = \"строка \\\" с кавычкой\" + 'x' + '\\'' + \"незакрытая\nint z;\n",
        "x = R\"ограничитель(сырая\n)ограничитель\" + @\"дословно \"\" текст\" + u8\"юникод\";\n",
        "a = b / c; d = (/регулярное[/]/g); return /x\\/y/; 12'345'678 0x1Fp-3 1e+5 3_km \"q\"_s\n",
        "\tint\tx\v=\f1 ;   \t  long_name_with_цифры_123   ;  \\  \\\n   next\n",
    };
    // Random mixes of the same fragments, from a fixed start.
    const std::vector<std::string> fragments = {"/*", "*/", "//", "\"", "'", "\\", "\n", "\r\n", "\r", "#", " ", "\t",
                                                "int", "x", "1", "e", "+", "R\"", "(", ")", "@", "ж", "\xD0", "<", ">",
                                                "/", "*", "return", "include", "define", "_", "$", "."};
    std::mt19937 random(2024);
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 80);
        for (int k = 0; k < count; ++k)
            text += fragments[random() % fragments.size()];
        texts.push_back(text);
    }
    return texts;
}

TEST(CppStylerTest, RunsCoverTheTextInOrderWithDifferentNeighbours)
{
    for (const std::string& text : Texts()) {
        const auto runs = RunsOf(text, Routines::CppStyling::Quick);
        std::size_t end = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_GT(runs[i].end, end);
            if (i != 0)
                EXPECT_NE(runs[i].style, runs[i - 1].style);
            end = runs[i].end;
        }
        EXPECT_EQ(end, text.size()) << text;
    }
}

TEST(CppStylerTest, QuickStylingGivesTheRunsOfTheStepByStepOne)
{
    for (const std::string& text : Texts()) {
        const auto quick = RunsOf(text, Routines::CppStyling::Quick);
        const auto stepwise = RunsOf(text, Routines::CppStyling::StepByStep);
        EXPECT_EQ(PairsOf(text, quick), PairsOf(text, stepwise)) << text;
    }
}

TEST(CppStylerTest, PiecesOfAnySizeCarryTheStyledTextAndTheSecondReadingReplaysIt)
{
    for (const std::string& text : Texts()) {
        const std::string expected = PairsOf(text, RunsOf(text, Routines::CppStyling::StepByStep));
        for (const std::size_t pieceBytes : {std::size_t(1), std::size_t(3), std::size_t(16), std::size_t(17), std::size_t(1) << 18}) {
            Routines::StyledCppText styled(pieceBytes);
            for (int reading = 0; reading < 2; ++reading) {
                std::string pairs;
                styled.Read(text, [&](std::string_view piece) {
                    EXPECT_FALSE(piece.empty());
                    EXPECT_LE(piece.size(), 2 * pieceBytes);
                    pairs += piece;
                });
                EXPECT_EQ(pairs, expected) << "reading " << reading << ", pieces of " << pieceBytes << ": " << text;
            }
        }
    }
}

// A raw string whose delimiter never meets "(" runs to the end of the text:
// styled in one pass, without a copy of the rest of the text per character.
TEST(CppStylerTest, RawStringWithoutParenthesisAndLongLinesStyleInOnePass)
{
    const std::string text = "int a; R\"" + std::string(1 << 20, 'x') + "\n" + std::string(1 << 20, ' ') + "int b;";
    const auto runs = RunsOf(text, Routines::CppStyling::Quick);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].style, Routines::CppLookStyle::ReservedWord);
    EXPECT_EQ(runs[1].style, Routines::CppLookStyle::Plain);
    EXPECT_EQ(runs[2].style, Routines::CppLookStyle::String);
    EXPECT_EQ(runs[2].end, text.size());
}

// Conditions the editor's own lexer never finishes with (it recurses
// without end, or doubles its work at each level) and very long ones: each
// is evaluated in a bounded time and the text is styled whole.
TEST(CppStylerTest, SelfReferringMacrosAndLongConditionsEnd)
{
    std::string plus = "(1)";
    for (int i = 1; i < 20000; ++i)
        plus += "+(1)";
    const std::string text = "#define M (M)+(M)\n#if M\nint a;\n#endif\n#define N (N)\n#if N\n#endif\n#if " + plus +
                             "\nint b;\n#endif\n#if " + std::string(4000, '(') + "1" + std::string(4000, ')') +
                             "\n#endif\nint c;\n";
    const auto runs = RunsOf(text, Routines::CppStyling::Quick);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().end, text.size());
    EXPECT_EQ(runs.back().style, Routines::CppLookStyle::Plain); // " c;\n" after the reserved word
}

} // namespace
