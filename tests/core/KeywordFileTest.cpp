// The keyword file: lines split at every kind of line break, written back
// with CR LF after each line, and read failures reported with the path.

#include "base/Errors.h"
#include "core/settings/KeywordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Lines = std::vector<std::string>;

// Three groups of tests cover the split and join of lines in memory, the same lines written to and
// read from a real folder, and the path of the file. The disk tests build on the join: the bytes
// written must equal what JoinKeywordLines returns, and reading must give the lines back.
struct SplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

class KeywordFileSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(KeywordFileSplitTest, SplitsIntoItems)
{
    EXPECT_EQ(Routines::SplitKeywordLines(GetParam().text), GetParam().lines);
}

// A break ends an item and opens none after it, so "\r\n" is one empty item and not two, while a
// last line without a break, the "d" of MixedBreaks, still counts. CR followed by LF is one break:
// "a\r\n\nb" has a single empty item in the middle.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordFileSplitTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"CrLf", "iostream\r\ninclude\r\nint\r\n", {"iostream", "include", "int"}},
        SplitCase{"MixedBreaks", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        SplitCase{"EmptyLinesAreItems", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
        SplitCase{"LoneLineBreak", "\r\n", {""}},
        SplitCase{"CrThenLfIsOneBreak", "a\r\n\nb", {"a", "", "b"}},
        SplitCase{"BlanksKept", "  long long \t\r\n", {"  long long \t"}},
        SplitCase{"CyrillicKept", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n", {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}},
        SplitCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFint\r\n", {"int"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(KeywordFileJoinTest, EveryLineEndsWithCrLfTheLastToo)
{
    EXPECT_EQ(Routines::JoinKeywordLines({}), "");
    EXPECT_EQ(Routines::JoinKeywordLines({""}), "\r\n");
    EXPECT_EQ(Routines::JoinKeywordLines({"int", " a b ", ""}), "int\r\n a b \r\n\r\n");
}

// Splitting drops one byte order mark at the start of the text, so joining puts an extra one
// before a first item that begins with a mark. Later items need none, and get none.
TEST(KeywordFileJoinTest, FirstItemBeginningWithAByteOrderMarkReadsBack)
{
    const Lines lines{"\xEF\xBB\xBFint", "\xEF\xBB\xBF"};
    const std::string text = Routines::JoinKeywordLines(lines);
    EXPECT_EQ(text, "\xEF\xBB\xBF\xEF\xBB\xBFint\r\n\xEF\xBB\xBF\r\n");
    EXPECT_EQ(Routines::SplitKeywordLines(text), lines);
    EXPECT_EQ(Routines::JoinKeywordLines({"int", "\xEF\xBB\xBF"}), "int\r\n\xEF\xBB\xBF\r\n");
}

class KeywordFileDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the folder name keeps the tests of this fixture apart, as they use
        // the same file name.
        folder = std::filesystem::temp_directory_path() /
                 ("zevra-keywords-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const char* name) const { return (folder / name).string(); }
    std::string Bytes(const std::string& path) const
    {
        // Binary mode leaves CR LF as stored, so the comparison with the joined text is exact.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

TEST_F(KeywordFileDiskTest, WrittenLinesReadBackUnchanged)
{
    const Lines lines{"int", "", "  unsigned char ", "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE"};
    const std::string path = PathOf("key_ccpp.ini");
    Routines::WriteKeywordFile(path, lines);
    EXPECT_EQ(Bytes(path), Routines::JoinKeywordLines(lines));
    EXPECT_EQ(Routines::ReadKeywordFile(path), lines);
}

TEST_F(KeywordFileDiskTest, MissingFileFailsNamingIt)
{
    const std::string path = PathOf("key_ccpp.ini");
    try {
        Routines::ReadKeywordFile(path);
        // Reached only when the read threw nothing, as SetUp makes the folder but no file in it.
        FAIL() << "no failure";
    } catch (const Routines::IoError& failure) {
        EXPECT_NE(std::string(failure.what()).find(path), std::string::npos) << failure.what();
    }
}

TEST(KeywordFilePathTest, LiesInTheSettingsFolder)
{
    Routines::ProgramState state;
    // A folder different from ConfigDir, so a path built from the wrong one fails the test.
    state.ExeDir = "/usr/bin/";
    state.ConfigDir = "/opt/zevra/";
    EXPECT_EQ(Routines::KeywordFilePath(state), "/opt/zevra/key_ccpp.ini");
}

} // namespace
