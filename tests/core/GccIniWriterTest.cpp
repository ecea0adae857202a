// Writing gcc.ini: the three lines from scratch, every other section and key
// kept in an existing file, values that read back unchanged, and a failed
// write that leaves the old file alone.

#include "base/Errors.h"
#include "core/settings/GccIni.h"
#include "core/settings/IniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Compares the text made by GccIniTextWith, byte for byte, with a table of expected files, then
// repeats the check through a real folder with WriteGccIni and ReadGccIni. The table cases need no
// disk: old text, directory and mode go in, the new text comes out and is parsed again. The disk
// tests share a ProgramState whose ConfigDir points at a fresh folder for each test, so what is
// written and what is read meet in the same gcc.ini.
struct WriteCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string oldText;
    std::string dirGcc;
    std::int64_t mode;
    std::string expected;
};

class GccIniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(GccIniWriteTest, WritesTheExpectedFile)
{
    const WriteCase& c = GetParam();
    const std::string text = Routines::GccIniTextWith(c.oldText, c.dirGcc, c.mode);
    EXPECT_EQ(text, c.expected);
    // Parsing the result guards the quoting: " C:\x " is stored between double quotes and must
    // come back with its blanks but without the quotes. The lookup must also reach a second
    // [System], where DuplicateKeysBecomeOne leaves activ_compil.
    const auto back = Routines::IniFile::Parse(text);
    EXPECT_EQ(back.Value("System", "DirGCC"), c.dirGcc);
    EXPECT_EQ(back.Value("System", "activ_compil"), std::to_string(c.mode));
}

// Expected texts end lines with CR LF whatever the old text used, and have one blank line before a
// later section. In DuplicateKeysBecomeOne the first DirGCC takes the value "n", the second and
// the one in the later [System] vanish, activ_compil is replaced where it stood, and DirGCC=o
// under [Other] stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, GccIniWriteTest,
    ::testing::Values(
        WriteCase{"FromScratch", "", "C:\\MinGW", 3, "[System]\r\nDirGCC=C:\\MinGW\r\nactiv_compil=3\r\n"},
        WriteCase{"FromScratchEmptyDirAndModeZero", "", "", 0, "[System]\r\nDirGCC=\r\nactiv_compil=0\r\n"},
        WriteCase{"NegativeMode", "", "", -12, "[System]\r\nDirGCC=\r\nactiv_compil=-12\r\n"},
        WriteCase{"ReplacesBothKeysKeepsOthers",
                  "[Editor]\nFont=Courier New\n\n\n[System]\nDirGCC=old\nExtra = 1\nactiv_compil=1\n[Tail]\nx=\"q\"\n",
                  "D:\\MinGW", 2,
                  "[Editor]\r\nFont=Courier New\r\n\r\n[System]\r\nDirGCC=D:\\MinGW\r\nExtra = 1\r\nactiv_compil=2\r\n"
                  "\r\n[Tail]\r\nx=\"q\"\r\n"},
        WriteCase{"AddsMissingSectionAtTheEnd", "[Editor]\r\nFont=Courier\r\n", "", 1,
                  "[Editor]\r\nFont=Courier\r\n\r\n[System]\r\nDirGCC=\r\nactiv_compil=1\r\n"},
        WriteCase{"AddsMissingKeyKeepsCommentAndSpelling", "[system]\r\ndirgcc = old\r\n; note\r\n", "new", 7,
                  "[system]\r\nDirGCC=new\r\n; note\r\nactiv_compil=7\r\n"},
        WriteCase{"DuplicateKeysBecomeOne",
                  "[System]\nDirGCC=a\nDirGCC=b\n[Other]\nDirGCC=o\n[System]\nactiv_compil=9\nDirGCC=c\n", "n", 3,
                  "[System]\r\nDirGCC=n\r\n\r\n[Other]\r\nDirGCC=o\r\n\r\n[System]\r\nactiv_compil=3\r\n"},
        WriteCase{"ByteOrderMarkCrOnlyAndKeyOutsideSectionKept", "\xEF\xBB\xBFtop=1\r[System]\rDirGCC=x\r", "y", 1,
                  "\xEF\xBB\xBFtop=1\r\n\r\n[System]\r\nDirGCC=y\r\nactiv_compil=1\r\n"},
        // The mark's bytes after blank lines are part of a line, not a mark:
        // written first, they would hide the new section behind the old one.
        WriteCase{"ByteOrderMarkAfterBlankLinesStaysALine", "\r\n\n\xEF\xBB\xBF[System]\r\nactiv_compil=3\r\n", "", 2,
                  "\r\n\xEF\xBB\xBF[System]\r\nactiv_compil=3\r\n\r\n[System]\r\nDirGCC=\r\nactiv_compil=2\r\n"},
        WriteCase{"BlanksAndCyrillicAsTheyAre", "", "C:\\Program Files\\\xD0\x9C\xD0\xBE\xD0\xB9 MinGW", 3,
                  "[System]\r\nDirGCC=C:\\Program Files\\\xD0\x9C\xD0\xBE\xD0\xB9 MinGW\r\nactiv_compil=3\r\n"},
        WriteCase{"BlankAtAnEndIsQuoted", "", " C:\\x ", 3, "[System]\r\nDirGCC=\" C:\\x \"\r\nactiv_compil=3\r\n"},
        WriteCase{"QuotedValueIsQuotedAgain", "", "'x'", 3, "[System]\r\nDirGCC=\"'x'\"\r\nactiv_compil=3\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A plain TEST may share this suite name because the table's tests run under the prefix "Cases/".
TEST(GccIniWriteTest, DamagedFilesNeverLoseTheirReadableParts)
{
    const std::string longValue(10000, 'v');
    // The length 11 is given because the text begins with a zero byte; without it the string would
    // end there and be empty.
    for (const std::string& old : {std::string("\0\x01\xFF\n[\x80]\0=\n\xFE", 11), std::string("[System]\n=\n[]\n==\n"),
                                   "[Keep]\nlong=" + longValue + "\n"}) {
        // The old text's own parse serves as the expectation, so the test fixes no meaning for
        // damaged lines, only that whatever was readable before reads the same afterwards.
        const auto before = Routines::IniFile::Parse(old);
        const auto after = Routines::IniFile::Parse(Routines::GccIniTextWith(old, "d", 1));
        EXPECT_EQ(after.Value("System", "DirGCC"), "d");
        for (const auto& section : before.Sections()) {
            for (const auto& line : section.lines) {
                // [System] is left out because its two keys are meant to change, and lines before
                // the first header because they have no section name to look up.
                if (line.isKey && section.hasHeader && !Routines::EqualsIgnoringAsciiCase(section.name, "System")) {
                    EXPECT_EQ(after.Value(section.name, line.key), before.Value(section.name, line.key));
                }
            }
        }
    }
}

TEST(GccIniWriteTest, LineBreakInTheDirectoryIsRefused)
{
    // Written as it is, this value would end at the break and its rest would become a key line of
    // its own, activ_compil=5.
    EXPECT_THROW(Routines::GccIniTextWith("", "C:\\a\r\nactiv_compil=5", 1), Routines::ZevraError);
}

class GccIniDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the folders of one run apart; a folder left by an earlier run is
        // removed before use.
        folder = std::filesystem::temp_directory_path() /
                 ("zevra-gccini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ConfigDir = folder.string() + static_cast<char>(std::filesystem::path::preferred_separator);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Read(const std::filesystem::path& path) const
    {
        // Binary mode keeps CR LF visible on Windows, where text mode would turn it into a bare LF
        // and hide wrong line ends.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::filesystem::path& path, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the test goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path folder;
    Routines::ProgramState state;
};

TEST_F(GccIniDiskTest, WrittenFileReadsBackAndKeepsOtherSections)
{
    Write(folder / "gcc.ini", "[Other]\r\nk=v\r\n[System]\r\nDirGCC=old\r\nactiv_compil=1\r\n");
    state.DirGCC = "C:\\Program Files\\MinGW";
    state.ToolchainMode = 3;
    Routines::WriteGccIni(state);
    EXPECT_EQ(Read(folder / "gcc.ini"),
              "[Other]\r\nk=v\r\n\r\n[System]\r\nDirGCC=C:\\Program Files\\MinGW\r\nactiv_compil=3\r\n");

    // A fresh state, so the values compared below can come only from the file.
    Routines::ProgramState reread;
    reread.ConfigDir = state.ConfigDir;
    Routines::ReadGccIni(reread);
    EXPECT_EQ(reread.DirGCC, state.DirGCC);
    EXPECT_EQ(reread.ToolchainMode, 3);
}

TEST_F(GccIniDiskTest, ReaderDefaultsAndMissingFile)
{
    state.DirGCC = "kept";
    Routines::ReadGccIni(state); // no file: nothing changes
    EXPECT_EQ(state.DirGCC, "kept");
    EXPECT_EQ(state.ToolchainMode, 0);

    // A file that exists but lacks DirGCC clears the old value, and a mode that is no number gives
    // 1, unlike the missing file above, which leaves "kept" and 0.
    Write(folder / "gcc.ini", "[System]\r\nactiv_compil=abc\r\n");
    Routines::ReadGccIni(state);
    EXPECT_EQ(state.DirGCC, "");
    EXPECT_EQ(state.ToolchainMode, 1);
}

TEST_F(GccIniDiskTest, UnwritableTargetThrowsAndLeavesNothingBehind)
{
    std::filesystem::create_directory(folder / "gcc.ini"); // a folder where the file should be
    state.DirGCC = "x";
    EXPECT_THROW(Routines::WriteGccIni(state), Routines::IoError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "gcc.ini"));
    // The one entry is the blocking folder itself, so the failed write has left no other file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

} // namespace
