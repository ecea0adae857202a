// The tolerant INI reader: what a hand-edited or damaged settings file gives.

#include "core/settings/IniFile.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <optional>
#include <string>

namespace {

// One input and the value expected from it. The name becomes part of the test's name, so it must
// be unique and hold only letters and digits.
struct ReadCase {
    const char* name;
    // A std::string and not a C string, because the Binary case holds zero bytes and needs its
    // length of 11 given.
    std::string text;
    // nullopt means the key was not found, while an empty string means it was found with nothing
    // after the '='.
    std::optional<std::string> dirGcc; // value of System/DirGCC
};

class IniFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniFileReadTest, FindsTheValue)
{
    const auto ini = Routines::IniFile::Parse(GetParam().text);
    EXPECT_EQ(ini.Value("System", "DirGCC"), GetParam().dirGcc);
}

// Quotes are removed once and only as a matching pair: ""a b"" keeps its inner pair, and a lone
// quote stays. Blanks inside quotes survive, though blanks around a bare value go. A section that
// appears twice is searched in both places, with names compared regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileReadTest,
    ::testing::Values(
        ReadCase{"Empty", "", std::nullopt},
        ReadCase{"Plain", "[System]\r\nDirGCC=C:\\MinGW\r\nactiv_compil=3\r\n", "C:\\MinGW"},
        ReadCase{"NamesIgnoreCase", "[SYSTEM]\r\ndirgcc=x\r\n", "x"},
        ReadCase{"BlanksAroundEqualsAndHeader", "  [ System ]  \n\t DirGCC \t=  C:\\Program Files\\MinGW  \n",
                 "C:\\Program Files\\MinGW"},
        ReadCase{"CommentsSkipped", "; DirGCC=no\n[System]\n# DirGCC=no\n;DirGCC=no\nDirGCC=yes\n", "yes"},
        ReadCase{"OnePairOfQuotesStripped", "[System]\nDirGCC=\"\"a b\"\"\n", "\"a b\""},
        ReadCase{"SingleQuotes", "[System]\nDirGCC=' x '\n", " x "},
        ReadCase{"UnmatchedQuotesKept", "[System]\nDirGCC=\"a'\n", "\"a'"},
        ReadCase{"LoneQuoteKept", "[System]\nDirGCC=\"\n", "\""},
        ReadCase{"KeyOutsideAnySectionIgnored", "DirGCC=top\n[System]\n", std::nullopt},
        ReadCase{"FirstDuplicateKeyWins", "[System]\nDirGCC=a\nDirGCC=b\n", "a"},
        ReadCase{"DuplicateSectionsSearchedInOrder", "[System]\nx=1\n[Other]\nDirGCC=o\n[system]\nDirGCC=s\n", "s"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[System]\r\nDirGCC=b\r\n", "b"},
        ReadCase{"CrOnlyLines", "[Other]\rDirGCC=o\r[System]\rDirGCC=c\r", "c"},
        ReadCase{"NoFinalLineBreak", "[System]\nDirGCC=last", "last"},
        ReadCase{"UnclosedHeader", "[System\nDirGCC=u\n", "u"},
        ReadCase{"LineWithoutEqualsSkipped", "[System]\nnonsense\nDirGCC=v\n", "v"},
        ReadCase{"EmptyValue", "[System]\nDirGCC=\n", ""},
        ReadCase{"CyrillicValue", "[System]\nDirGCC=D:\\\xD0\xA8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0\n",
                 "D:\\\xD0\xA8\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0"},
        ReadCase{"Binary", std::string("\0\x01\xFF[\x80]\0=\n\xFE\xFF", 11), std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(IniFileReadTest, LongValueIsReadWhole)
{
    // Long enough to exceed a line buffer of a few kilobytes, so a cut value would show.
    const std::string longValue(10000, 'x');
    EXPECT_EQ(Routines::IniFile::Parse("[System]\nDirGCC=" + longValue + "\n").Value("System", "DirGCC"), longValue);
}

TEST(ParseInt64Test, DecimalOrHexadecimalWithAnOptionalSign)
{
    // The sign comes before the prefix, so "-$10" is -16. The lowest value needs a magnitude one
    // above INT64_MAX, so the range must be judged together with the sign.
    const std::vector<std::pair<const char*, long long>> good = {
        {"0", 0}, {"3", 3}, {"-7", -7}, {"+3", 3}, {"+0", 0},
        {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
        {"$1F", 31}, {"$1f", 31}, {"0x1F", 31}, {"0X1f", 31}, {"-$10", -16}, {"+0x2", 2}, {"$0", 0},
        {"$7FFFFFFFFFFFFFFF", INT64_MAX}, {"-0x8000000000000000", INT64_MIN},
    };
    for (const auto& [text, value] : good)
        EXPECT_EQ(Routines::ParseInt64(text), value) << text;
    // The whole string must be a number: blanks, a second sign, a sign after the prefix and a
    // prefix without digits are refused. "$8000000000000000" is one too large without a minus, and
    // "1F" has no prefix to make it hexadecimal.
    for (const char* bad : {"", "abc", "1x", "1.0", "9223372036854775808", "-9223372036854775809", "-", "+", " 1", "1 ",
                            "++1", "+-1", "$", "0x", "$G", "0x1G", "$$1", "0x-1", "$-1", "$+1", "$8000000000000000",
                            "x1F", "1F", "0b1", "&17"})
        EXPECT_EQ(Routines::ParseInt64(bad), std::nullopt) << bad;
}

} // namespace
