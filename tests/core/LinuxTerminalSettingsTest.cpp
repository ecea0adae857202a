// The Linux terminal's settings for a readable Cyrillic console: which
// terminals count as xterm, and the UTF-8 character type given to the
// terminal when the current locale has none.

#include "platform/TerminalSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Both lists hold NAME=value entries and are compared whole, so the order of entries and the
// untouched variables are checked too.
struct LocaleCase {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> expected;
};

void PrintTo(const LocaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class Utf8CharacterTypeTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Utf8CharacterTypeTest, TerminalGetsUtf8OnlyWhenTheLocaleInForceLacksIt)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(Platform::WithUtf8CharacterType(c.environment), c.expected);
}

// LC_ALL outranks LC_CTYPE, which outranks LANG, and an empty value counts as unset. When LC_ALL
// is in force without UTF-8, it must itself be replaced, since a new LC_CTYPE would have no
// effect: the old LC_ALL=C goes and LC_ALL=C.UTF-8 is added at the end. LC_ALLX shows that a
// variable's name is matched up to its equals sign.
INSTANTIATE_TEST_SUITE_P(Locales, Utf8CharacterTypeTest, ::testing::Values(
    LocaleCase{"NoLocaleAtAll", {"PATH=/usr/bin"}, {"PATH=/usr/bin", "LC_CTYPE=C.UTF-8"}},
    LocaleCase{"Utf8Lang", {"LANG=ru_RU.UTF-8"}, {"LANG=ru_RU.UTF-8"}},
    LocaleCase{"Utf8SpelledLower", {"LANG=ru_RU.utf8"}, {"LANG=ru_RU.utf8"}},
    LocaleCase{"Latin1Lang", {"LANG=C", "HOME=/h"}, {"LANG=C", "HOME=/h", "LC_CTYPE=C.UTF-8"}},
    LocaleCase{"EmptyLang", {"LANG="}, {"LANG=", "LC_CTYPE=C.UTF-8"}},
    LocaleCase{"Utf8CtypeOverLatin1Lang", {"LANG=POSIX", "LC_CTYPE=C.UTF-8"}, {"LANG=POSIX", "LC_CTYPE=C.UTF-8"}},
    LocaleCase{"Latin1CtypeOverUtf8Lang", {"LANG=ru_RU.UTF-8", "LC_CTYPE=ru_RU.KOI8-R"},
               {"LANG=ru_RU.UTF-8", "LC_CTYPE=C.UTF-8"}},
    LocaleCase{"LcAllDecides", {"LC_ALL=C", "LC_CTYPE=ru_RU.UTF-8"}, {"LC_CTYPE=ru_RU.UTF-8", "LC_ALL=C.UTF-8"}},
    LocaleCase{"Utf8LcAll", {"LC_ALL=ru_RU.UTF-8", "LANG=C"}, {"LC_ALL=ru_RU.UTF-8", "LANG=C"}},
    LocaleCase{"NameThatOnlyBeginsAlike", {"LC_ALLX=ru_RU.UTF-8"}, {"LC_ALLX=ru_RU.UTF-8", "LC_CTYPE=C.UTF-8"}}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// Builds a small folder of programs and links for each test, so the result doesn't depend on the
// terminals installed on the machine.
class XtermRecognitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("zevra-xterm-test-" + std::to_string(::getpid()));
        // A run that was cut short may have left a folder under the same process number, and its
        // old links would make create_symlink fail.
        fs::remove_all(root);
        fs::create_directories(root / "alternatives");
    }
    void TearDown() override { fs::remove_all(root); }
    // Every program gets the same content, so only the names and links can tell one terminal from
    // another.
    void Program(const fs::path& path) { std::ofstream(path) << "#!/bin/sh\n"; }
    fs::path root;
};

TEST_F(XtermRecognitionTest, XtermDirectlyOrBehindLinksAndWrappersOthersNot)
{
    for (const char* name : {"xterm", "lxterm", "uxterm", "gnome-terminal", "konsole", "xterm-like"})
        Program(root / name);
    // x-terminal-emulator -> alternatives/x-terminal-emulator -> the terminal
    const auto viaAlternatives = [&](const char* target) {
        // create_symlink fails if the link already exists, so both are removed before each use.
        // Removing a link leaves its target alone, and on the first call, with nothing to remove,
        // fs::remove just returns false.
        fs::remove(root / "alternatives" / "x-terminal-emulator");
        fs::remove(root / "x-terminal-emulator");
        fs::create_symlink(root / target, root / "alternatives" / "x-terminal-emulator");
        fs::create_symlink(root / "alternatives" / "x-terminal-emulator", root / "x-terminal-emulator");
        return Platform::IsXterm((root / "x-terminal-emulator").string());
    };
    EXPECT_TRUE(Platform::IsXterm((root / "xterm").string()));
    EXPECT_TRUE(viaAlternatives("xterm"));
    EXPECT_TRUE(viaAlternatives("lxterm"));
    EXPECT_TRUE(viaAlternatives("uxterm"));
    EXPECT_FALSE(viaAlternatives("gnome-terminal"));
    EXPECT_FALSE(viaAlternatives("konsole"));
    // The file name must match as a whole: beginning with "xterm" is not enough. A path that
    // doesn't exist gives false, not an exception.
    EXPECT_FALSE(Platform::IsXterm((root / "xterm-like").string()));
    EXPECT_FALSE(Platform::IsXterm((root / "missing").string()));
}

TEST(XtermOptionsTest, TrueTypeMonospaceFontWithCyrillicAtAReadableSizeInALargerWindow)
{
    // Each option and its value are separate arguments, so the blanks in the font name need no
    // quoting. The geometry counts character cells: 100 columns by 30 rows.
    EXPECT_EQ(Platform::XtermOptions(),
              (std::vector<std::string>{"-fa", "DejaVu Sans Mono", "-fs", "12", "-geometry", "100x30"}));
}

} // namespace
