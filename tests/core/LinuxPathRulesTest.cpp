// Linux paths: only "/" ends the folder part; ":" and "\" are ordinary
// characters of a name there.

#include "core/build/BuildNames.h"
#include "core/PathRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Each row holds a path and the extension, folder and name that the path functions must take from
// it. One test runs all four functions on the row, and SourceName must agree with ExtractFileName.
struct LinuxPathCase {
    const char* name;
    const char* path;
    const char* fileExt;
    const char* directory;
    const char* fileName;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const LinuxPathCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinuxPathRulesTest : public ::testing::TestWithParam<LinuxPathCase> {};

TEST_P(LinuxPathRulesTest, OnlyTheSlashEndsTheFolder)
{
    const LinuxPathCase& c = GetParam();
    EXPECT_EQ(Routines::ExtractFileExt(c.path), c.fileExt);
    EXPECT_EQ(Routines::ExtractFileDir(c.path), c.directory);
    EXPECT_EQ(Routines::ExtractFileName(c.path), c.fileName);
    EXPECT_EQ(Routines::SourceName(c.path), c.fileName);
}

// Without a slash the folder is empty and the whole text is the name, as for "C:a.cpp". The folder
// loses its closing slash except at the root, where "//a.c" keeps "//".
INSTANTIATE_TEST_SUITE_P(Paths, LinuxPathRulesTest, ::testing::Values(
    LinuxPathCase{"ColonInName", "/home/pupil/lab 1/a:b.cpp", ".cpp", "/home/pupil/lab 1", "a:b.cpp"},
    LinuxPathCase{"ColonInFolder", "/srv/class:7/x.cpp", ".cpp", "/srv/class:7", "x.cpp"},
    LinuxPathCase{"BackslashInName", "/tmp/a\\b.cpp", ".cpp", "/tmp", "a\\b.cpp"},
    LinuxPathCase{"DotAfterBackslash", "/tmp/dir.x\\name", ".x\\name", "/tmp", "dir.x\\name"},
    LinuxPathCase{"DriveLookalike", "C:a.cpp", ".cpp", "", "C:a.cpp"},
    LinuxPathCase{"WindowsLookalike", "C:\\Work\\a.cpp", ".cpp", "", "C:\\Work\\a.cpp"},
    LinuxPathCase{"ColonBeforeRoot", "a:/b.c", ".c", "a:", "b.c"},
    LinuxPathCase{"DoubleSlashRoot", "//a.c", ".c", "//", "a.c"}),
    [](const ::testing::TestParamInfo<LinuxPathCase>& info) { return std::string(info.param.name); });

} // namespace
