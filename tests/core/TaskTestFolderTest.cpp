// The tests folder of a task: its name beside the source, the three naming
// conventions, adding a test, the settings file, and folders that are not
// what they should be.
#include "core/tasks/TaskTestFolder.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The calls under test build paths by joining this to the folder, so it has to be the platform's
// own delimiter.
const std::string kDelim = "\\";
#else
const std::string kDelim = "/";
#endif

std::string Utf8(const fs::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text)
{
    // Going through std::u8string makes the path decode the bytes as UTF-8; a plain std::string
    // would be read in the native narrow encoding, which on Windows need not be UTF-8.
    return fs::path(std::u8string(text.begin(), text.end()));
}

// SetUp creates only root and merely names the tests folder inside it. The folder appears with the
// first Write or with the call under test, and the tests of a missing folder depend on that.
class TaskTestFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / FromUtf8("zevra-task-tests " + std::to_string(std::random_device()()));
        fs::remove_all(root);
        fs::create_directories(root);
        folder = Utf8(root / FromUtf8("задача 1.tests"));
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& name, const std::string& bytes)
    {
        fs::create_directories(FromUtf8(folder));
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the next call lists the folder.
        std::ofstream(FromUtf8(folder) / FromUtf8(name), std::ios::binary) << bytes;
    }
    fs::path root;
    std::string folder;
};

TEST(TaskTestFolderName, BesideTheSourceNamedAfterIt)
{
    EXPECT_EQ(Routines::TestsFolderFor("/home/u/задача 1.cpp", "/"), "/home/u/задача 1.tests");
    // Only the last extension is replaced, so a.b.c keeps its a.b. An empty source path has no
    // tests folder and gives an empty name.
    EXPECT_EQ(Routines::TestsFolderFor("a.b.c", "/"), "a.b.tests");
    EXPECT_EQ(Routines::TestsFolderFor("", "/"), "");
}

TEST_F(TaskTestFolderTest, MissingFolderMeansNoTestsAndIsNotCreated)
{
    EXPECT_TRUE(Routines::ListTaskTests(folder, kDelim).empty());
    EXPECT_EQ(Routines::ReadTestSettings(folder, kDelim).timeLimitMs, 2000);
    // Listing and reading settings must leave the disk as it was; both fall back to an empty list
    // and default values.
    EXPECT_FALSE(fs::exists(FromUtf8(folder)));
}

TEST_F(TaskTestFolderTest, ConventionsAreReadInNumberOrder)
{
    Write("10.in", "x");
    Write("10.out", "y");
    Write("2.in", "a");
    Write("2.out", "b");
    Write("01", "c");
    Write("01.a", "d");
    Write("input03.txt", "e");
    Write("output03.txt", "f");
    Write("4.in", "lonely");   // its answer is missing
    Write("notes.txt", "");    // not a test
    Write("tests.ini", "checker=exact\r\n");
    const auto tests = Routines::ListTaskTests(folder, kDelim);
    // The order follows the number in the name, not the text: 01, 2, input03, 4, 10. Sorting by
    // text would put 10 before 2 and input03 last.
    ASSERT_EQ(tests.size(), 5u);
    EXPECT_EQ(tests[0].name, "01");
    EXPECT_EQ(tests[1].name, "2");
    EXPECT_EQ(tests[2].name, "input03");
    EXPECT_EQ(tests[3].name, "4");
    EXPECT_EQ(tests[4].name, "10");
    EXPECT_EQ(tests[0].answerName, "01.a");
    EXPECT_EQ(tests[2].answerPath, folder + kDelim + "output03.txt");
    // A test without its answer stays in the list. The empty path marks the answer as missing,
    // while the name still says which file would hold it.
    EXPECT_TRUE(tests[3].answerPath.empty());
    EXPECT_EQ(tests[3].answerName, "4.out");
    EXPECT_EQ(tests[4].inputSize, 1u);
}

TEST_F(TaskTestFolderTest, AddingCreatesTheFolderAndTakesTheNextNumber)
{
    const auto first = Routines::AddTaskTest(folder, kDelim, "1 2\n", "3\n");
    EXPECT_EQ(first.name, "1");
    Write("7.out", "orphan"); // a number in use, even without its input
    const auto second = Routines::AddTaskTest(folder, kDelim, "5 5\n", "10\n");
    // The next number is one above the highest in use, not the first gap: with 1 and the orphaned
    // 7.out present it is 8. The orphan itself is no test, so the list below has two entries.
    EXPECT_EQ(second.name, "8");
    const auto tests = Routines::ListTaskTests(folder, kDelim);
    ASSERT_EQ(tests.size(), 2u);
    std::ifstream in(FromUtf8(tests[1].answerPath), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "10\n");
}

TEST_F(TaskTestFolderTest, AddingFailsWholeWhenTheFolderCannotBeMade)
{
    std::ofstream(root / "file") << "x";
    // The parent of this folder is a regular file, so the directory cannot be created and the call
    // must throw.
    const std::string underFile = Utf8(root / "file" / "t.tests");
    EXPECT_THROW(Routines::AddTaskTest(underFile, kDelim, "1", "2"), Routines::IoError);
}

TEST_F(TaskTestFolderTest, SettingsRoundTripAndBadValuesGiveDefaults)
{
    Routines::TestSettings settings;
    settings.timeLimitMs = 1500;
    settings.checker = {Routines::CheckerKind::Numbers, 1e-4};
    // The folder does not exist yet at this point, so writing the settings has to create it.
    Routines::WriteTestSettings(folder, kDelim, settings);
    const Routines::TestSettings back = Routines::ReadTestSettings(folder, kDelim);
    EXPECT_EQ(back.timeLimitMs, 1500);
    EXPECT_EQ(back.checker.kind, Routines::CheckerKind::Numbers);
    EXPECT_DOUBLE_EQ(back.checker.tolerance, 1e-4);

    // Each bad value falls back on its own: a word for the time, an unknown checker and a negative
    // tolerance give 2000, Lines and 1e-6.
    const Routines::TestSettings bad = Routines::ParseTestSettings("time_limit_ms=soon\nchecker=fuzzy\ntolerance=-1\n");
    EXPECT_EQ(bad.timeLimitMs, 2000);
    EXPECT_EQ(bad.checker.kind, Routines::CheckerKind::Lines);
    EXPECT_DOUBLE_EQ(bad.checker.tolerance, 1e-6);
    // A number outside the range is moved to the nearest limit instead of being replaced by the
    // default.
    EXPECT_EQ(Routines::ParseTestSettings("time_limit_ms=999999999").timeLimitMs, Routines::kLongestTimeLimitMs);
    EXPECT_EQ(Routines::ParseTestSettings("time_limit_ms=1").timeLimitMs, Routines::kShortestTimeLimitMs);
}

TEST(TaskTestTyped, TypedTextGetsLineBreaksAndTheProgramsEncoding)
{
    // Both kinds of line break become the requested one, and a missing final break is added, while
    // the next case shows that an existing one is not doubled. Empty text stays empty and gets no
    // break.
    EXPECT_EQ(Routines::TypedTestBytes("1 2\r\n3", "\n", Routines::TextEncoding::Utf8), "1 2\n3\n");
    EXPECT_EQ(Routines::TypedTestBytes("1\n2\n", "\r\n", Routines::TextEncoding::Utf8), "1\r\n2\r\n");
    EXPECT_EQ(Routines::TypedTestBytes("", "\n", Routines::TextEncoding::Utf8), "");
    // The six letters become six CP866 bytes, followed by the added CR LF.
    EXPECT_EQ(Routines::TypedTestBytes("Привет", "\r\n", Routines::TextEncoding::Cp866), "\x8f\xe0\xa8\xa2\xa5\xe2\r\n");
}

} // namespace
