// The checkers of the task tests, the first difference with its marked
// characters, and the texts the panel shows for them.
#include "core/tasks/ShownText.h"
#include "core/tasks/TestChecker.h"
#include "core/tasks/TestVerdict.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Routines::CheckerKind;

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits and underscores. The two texts are std::string rather than const char* because
// one row contains a zero byte.
struct CheckCase {
    const char* name;
    CheckerKind kind;
    std::string expected;
    std::string received;
    bool accepted;
};

class CheckerCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckerCases, AcceptsOrRefuses)
{
    const CheckCase& c = GetParam();
    // The tolerance goes to every kind of checker, but it is the Numbers rows that are chosen
    // around it.
    Routines::Checker checker{c.kind, 1e-6};
    // CompareOutput returns an empty optional when the output is accepted and a description of the
    // first difference otherwise, hence the negation.
    EXPECT_EQ(!Routines::CompareOutput(c.expected, c.received, checker).has_value(), c.accepted)
        << "expected «" << c.expected << "» received «" << c.received << "»";
}

// The Numbers rows show that the tolerance of 1e-6 may be met relatively: 1000000000 and
// 1000000000.5 are 0.5 apart, yet that is only 5e-10 of the value. 0.333 and 0.334 differ by 1e-3
// and fail either way. Items that are not numbers must match exactly, so YES and yes differ. The
// binary row passes its length of 3, because a plain literal would end at its leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    TaskTests, CheckerCases,
    ::testing::Values(
        CheckCase{"lines_same", CheckerKind::Lines, "3\n", "3\n", true},
        CheckCase{"lines_no_final_break", CheckerKind::Lines, "3\n", "3", true},
        CheckCase{"lines_crlf", CheckerKind::Lines, "1 2\r\n3\r\n", "1 2\n3\n", true},
        CheckCase{"lines_trailing_blanks", CheckerKind::Lines, "1 2\n", "1 2  \t\n\n\n", true},
        CheckCase{"lines_leading_blank_counts", CheckerKind::Lines, "1 2\n", " 1 2\n", false},
        CheckCase{"lines_inner_blank_counts", CheckerKind::Lines, "1 2\n", "1  2\n", false},
        CheckCase{"lines_blank_line_inside_counts", CheckerKind::Lines, "1\n2\n", "1\n\n2\n", false},
        CheckCase{"lines_empty_both", CheckerKind::Lines, "", "\n\n", true},
        CheckCase{"lines_missing_output", CheckerKind::Lines, "5\n", "", false},
        CheckCase{"lines_extra_output", CheckerKind::Lines, "5\n", "5\n6\n", false},
        CheckCase{"lines_binary_same", CheckerKind::Lines, std::string("\0\x01\xff", 3), std::string("\0\x01\xff", 3), true},
        CheckCase{"exact_same", CheckerKind::Exact, "3\r\n", "3\r\n", true},
        CheckCase{"exact_crlf_differs", CheckerKind::Exact, "3\r\n", "3\n", false},
        CheckCase{"exact_trailing_blank_differs", CheckerKind::Exact, "3\n", "3 \n", false},
        CheckCase{"tokens_layout_free", CheckerKind::Tokens, "1 2 3\n", "1\n2   3", true},
        CheckCase{"tokens_word_differs", CheckerKind::Tokens, "1 2 3", "1 2 4", false},
        CheckCase{"tokens_numbers_as_words", CheckerKind::Tokens, "1.0", "1", false},
        CheckCase{"numbers_tolerance", CheckerKind::Numbers, "0.3333333", "0.33333333", true},
        CheckCase{"numbers_relative", CheckerKind::Numbers, "1000000000", "1000000000.5", true},
        CheckCase{"numbers_too_far", CheckerKind::Numbers, "0.333", "0.334", false},
        CheckCase{"numbers_plus_sign", CheckerKind::Numbers, "+2", "2.0000000", true},
        CheckCase{"numbers_words_exact", CheckerKind::Numbers, "YES 1.5", "yes 1.5", false},
        CheckCase{"numbers_nan_never", CheckerKind::Numbers, "1", "nan", false},
        CheckCase{"numbers_count_differs", CheckerKind::Numbers, "1 2", "1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskTestDifference, LinesGiveTheLineTheTwoTextsAndTheMarkedCharacters)
{
    const auto difference = Routines::CompareOutput("10\n1234\n7\n", "10\r\n1294\r\n7\r\n", {});
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->line, 2u);
    EXPECT_EQ(difference->expectedLine, "1234");
    EXPECT_EQ(difference->receivedLine, "1294");
    // Lines count from 1 but columns from 0: the 9 stands after the two characters 1 and 2.
    EXPECT_EQ(difference->receivedColumn, 2u);
    // UTF-8 is the preferred reading; CP866 serves for bytes that are not valid UTF-8.
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    // The brackets hold what is left after the common beginning 12 and the common end 4 are taken
    // away.
    EXPECT_EQ(Routines::DifferenceText(*difference, utf8),
              "Строка 2: ожидалось «12[3]4», получено «12[9]4».");
}

TEST(TaskTestDifference, MissingAndExtraLinesAreNamed)
{
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    const auto shorter = Routines::CompareOutput("1\n2\n", "1\n", {});
    ASSERT_TRUE(shorter);
    // With no received line to compare, the whole expected line is marked and the text says that
    // the output ended.
    EXPECT_EQ(Routines::DifferenceText(*shorter, utf8), "Строка 2: ожидалось «[2]», а вывод программы закончился.");
    const auto longer = Routines::CompareOutput("1\n", "1\nотладка\n", {});
    ASSERT_TRUE(longer);
    EXPECT_EQ(Routines::DifferenceText(*longer, utf8), "Строка 2: ожидался конец вывода, получено «[отладка]».");
    // An inserted part is marked as what is new, the rest as common.
    const auto inserted = Routines::CompareOutput("abc\n", "abXYc\n", {});
    ASSERT_TRUE(inserted);
    // The common beginning ab and the common end c use up the expected line, so its brackets are
    // empty and show where the insertion belongs.
    EXPECT_EQ(Routines::DifferenceText(*inserted, utf8), "Строка 1: ожидалось «ab[]c», получено «ab[XY]c».");
}

TEST(TaskTestDifference, ExactShowsTheInvisibleCarriageReturn)
{
    // Lines would accept this pair; Exact counts the CR, which must then be drawn as a symbol, or
    // both sides would look the same.
    const auto difference = Routines::CompareOutput("3\r\n", "3\n", {CheckerKind::Exact, 0});
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->line, 1u);
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    EXPECT_EQ(Routines::DifferenceText(*difference, utf8), "Строка 1: ожидалось «3[␍]», получено «3[]».");
}

TEST(TaskTestDifference, TokensNameTheWordAndItsLine)
{
    const auto difference = Routines::CompareOutput("1 2\n3 4\n", "1 2\n3\n5\n", {CheckerKind::Tokens, 0});
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->word, 4u);
    EXPECT_EQ(difference->line, 3u);
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    EXPECT_EQ(Routines::DifferenceText(*difference, utf8), "Слово 4 (строка 3): ожидалось «3 [4]», получено «[5]».");
}

TEST(TaskTestDifference, CyrillicIsMarkedByWholeCharacters)
{
    // UTF-8 output: the marked part never cuts a letter in two.
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    // In UTF-8 в is D0 B2 and б is D0 B1. A comparison by bytes would count the shared D0 as
    // common and leave half a letter inside the brackets.
    const auto utf = Routines::CompareOutput("Привет\n", "Прибет\n", {});
    ASSERT_TRUE(utf);
    EXPECT_EQ(Routines::DifferenceText(*utf, utf8), "Строка 1: ожидалось «При[в]ет», получено «При[б]ет».");
    // CP866 bytes (a Windows program's output) are decoded by the code page.
    const std::string cp866Want = "\x8f\xe0\xa8\xa2\xa5\xe2\n";  // Привет
    const std::string cp866Got = "\x8f\xe0\xa8\xa1\xa5\xe2\n";   // Прибет
    const auto cp = Routines::CompareOutput(cp866Want, cp866Got, {});
    ASSERT_TRUE(cp);
    const Routines::OutputEncoding windows = Routines::ProgramOutputEncoding("win", Routines::TextEncoding::Cp866);
    EXPECT_EQ(Routines::DifferenceText(*cp, windows), "Строка 1: ожидалось «При[в]ет», получено «При[б]ет».");
    // On Linux, output that is not UTF-8 falls back to the document's code page.
    const Routines::OutputEncoding linux = Routines::ProgramOutputEncoding("linux", Routines::TextEncoding::Cp866);
    // The first byte, 0x8F, cannot begin a UTF-8 character, so the fallback applies and the result
    // equals the Windows one.
    EXPECT_EQ(Routines::DifferenceText(*cp, linux), "Строка 1: ожидалось «При[в]ет», получено «При[б]ет».");
}

TEST(TaskTestDifference, LongLinesAreCutAroundTheDifference)
{
    // The texts differ at offset 1000 only, far from both ends, so the shown line has to be cut on
    // both sides.
    const std::string want = std::string(1000, 'a') + "X" + std::string(1000, 'b');
    const std::string got = std::string(1000, 'a') + "Y" + std::string(1000, 'b');
    const auto difference = Routines::CompareOutput(want, got, {});
    ASSERT_TRUE(difference);
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    const std::string text = Routines::DifferenceText(*difference, utf8);
    // The size is in bytes. A side cut to 60 letters, the marked one and 60 more, between two
    // three-byte ellipses, takes 129 bytes, so two such sides and the wording stay below 400.
    EXPECT_LT(text.size(), 400u);
    EXPECT_NE(text.find("…" + std::string(60, 'a') + "[X]" + std::string(60, 'b') + "…"), std::string::npos);
}

TEST(TaskTestShownText, ControlCharactersBecomeVisible)
{
    const Routines::OutputEncoding utf8{Routines::TextEncoding::Utf8, Routines::TextEncoding::Cp866};
    // The length of 8 keeps the zero byte from ending the string. Line feed and tab stay as
    // layout, while NUL, CR and DEL turn into symbols.
    EXPECT_EQ(Routines::ShownText(std::string("a\0b\r\n\tc\x7f", 8), utf8), "a␀b␍\n\tc␡");
    // Bytes that are not UTF-8 under a UTF-8 preference: the code page.
    EXPECT_EQ(Routines::ShownText("\x8f\xe0\xa8", utf8), "При");
}

TEST(TaskTestTexts, VerdictsTimesAndSummary)
{
    EXPECT_STREQ(Routines::VerdictText(Routines::Verdict::Passed), "Верно");
    EXPECT_STREQ(Routines::VerdictText(Routines::Verdict::WrongAnswer), "Неверный ответ");
    EXPECT_STREQ(Routines::VerdictText(Routines::Verdict::TimeLimit), "Превышено время");
    EXPECT_STREQ(Routines::VerdictText(Routines::Verdict::RuntimeError), "Ошибка выполнения");
    EXPECT_STREQ(Routines::VerdictText(Routines::Verdict::OutputTooLarge), "Слишком большой вывод");
    EXPECT_STREQ(Routines::VerdictText(Routines::Verdict::NotCompiled), "Не скомпилировалось");
    EXPECT_EQ(Routines::TimeText(0), "0,00 с");
    // Times are rounded to hundredths of a second and written with a decimal comma: 46 ms is 0.046
    // s and gives 0,05, while 2004 ms gives 2,00.
    EXPECT_EQ(Routines::TimeText(46), "0,05 с");
    EXPECT_EQ(Routines::TimeText(2004), "2,00 с");
    // The fifth outcome keeps its default verdict, which must not count as passed: the total of 5
    // comes from the size of the vector, the 3 from the verdicts set below.
    std::vector<Routines::TestOutcome> outcomes(5);
    for (int i = 0; i < 3; ++i)
        outcomes[static_cast<std::size_t>(i)].verdict = Routines::Verdict::Passed;
    outcomes[3].verdict = Routines::Verdict::WrongAnswer;
    EXPECT_EQ(Routines::SummaryText(outcomes), "Пройдено 3 из 5");
    // A whole number of seconds is written without a fraction, other limits with two digits. The
    // flag adds the hint that the program waits for a key.
    EXPECT_NE(Routines::TimeLimitText(2000, false).find("за 2 с"), std::string::npos);
    EXPECT_NE(Routines::TimeLimitText(1500, true).find("за 1,50 с"), std::string::npos);
    EXPECT_NE(Routines::TimeLimitText(2000, true).find("ждёт нажатия клавиши"), std::string::npos);
}

TEST(TaskTestTexts, KeyWaitsInTheSource)
{
    EXPECT_TRUE(Routines::SourceWaitsForKey("#include <conio.h>\nint main() { getch(); }"));
    EXPECT_TRUE(Routines::SourceWaitsForKey("int main() { system(\"pause\"); }"));
    EXPECT_TRUE(Routines::SourceWaitsForKey("std::ifstream tty(\"/dev/tty\");"));
    // The templates' wait reads standard input: at the end of a test's
    // input it returns at once, so it is no wait for a key here.
    EXPECT_FALSE(Routines::SourceWaitsForKey("int main() { int a; cin >> a; cin.get(); }"));
}

TEST(TaskTestTexts, CheckerNamesRoundTrip)
{
    for (CheckerKind kind : {CheckerKind::Lines, CheckerKind::Exact, CheckerKind::Tokens, CheckerKind::Numbers})
        EXPECT_EQ(Routines::ParseCheckerSetting(Routines::CheckerSettingName(kind)), kind);
    // An unknown name gives no value rather than a default; falling back to a checker is left to
    // whoever reads the setting.
    EXPECT_FALSE(Routines::ParseCheckerSetting("fuzzy"));
    EXPECT_EQ(Routines::CheckerCaption({CheckerKind::Numbers, 1e-6}), "Числа с точностью 1e-06");
}

} // namespace
