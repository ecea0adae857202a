/*
 * Runs each path of a table through the three extraction functions and compares extension, folder
 * and name separately. The folder comes back without its final slash unless it is the root, and
 * the extension keeps its dot and letter case.
 */
#include "core/PathRules.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* ext;
    const char* dir;
    const char* name;
};

class PathRulesTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathRulesTest, SplitsPathIntoItsParts)
{
    const PathCase& c = GetParam();
    // Only the last dot of the file name counts, and not one that begins it: "arch.tar.gz" gives
    // ".gz", while ".hidden" and "/home/my.dir/noext" give nothing.
    EXPECT_EQ(Routines::ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(Routines::ExtractFileDir(c.path), c.dir) << c.path;
    EXPECT_EQ(Routines::ExtractFileName(c.path), c.name) << c.path;
}

// Paths that split alike on both systems; the rules that differ are in
// LinuxPathRulesTest and WindowsPathRulesTest.
INSTANTIATE_TEST_SUITE_P(Paths, PathRulesTest, ::testing::Values(
    PathCase{"a.cpp", ".cpp", "", "a.cpp"},
    PathCase{"", "", "", ""},
    PathCase{"/home/pupil/lab.CPP", ".CPP", "/home/pupil", "lab.CPP"},
    PathCase{"/a.c", ".c", "/", "a.c"},
    PathCase{"/home/pupil/.hidden", "", "/home/pupil", ".hidden"},
    PathCase{"/home/my.dir/noext", "", "/home/my.dir", "noext"},
    PathCase{"/home/pupil/arch.tar.gz", ".gz", "/home/pupil", "arch.tar.gz"},
    PathCase{"/home/Ученик/мой файл.c", ".c", "/home/Ученик", "мой файл.c"}));

} // namespace
