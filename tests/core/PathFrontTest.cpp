// The toolchain's folder put in front of a PATH value, with the separators
// and comparisons of both systems.

#include "platform/PathFront.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FrontCase {
    const char* name;
    const char* path;
    const char* folder;
    const char* expected;
};

void PrintTo(const FrontCase& c, std::ostream* out)
{
    *out << c.name;
}

// The comparison handed to PathWithFolderFirst: final slashes don't count, so "/t/bin/" equals
// "/t/bin".
bool Same(const std::string& a, const std::string& b)
{
    auto trimmed = [](std::string s) {
        // The size check keeps the root folder as "/"; without it the root would shrink to an
        // empty string and equal an empty entry.
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return trimmed(a) == trimmed(b);
}

class PathFrontTest : public ::testing::TestWithParam<FrontCase> {};

TEST_P(PathFrontTest, FolderComesFirstOnce)
{
    const FrontCase& c = GetParam();
    EXPECT_EQ(Platform::PathWithFolderFirst(std::string(c.path), std::string(c.folder), ':', Same), c.expected);
}

// In LaterEntriesDropped both "/t/bin/" and "/t/bin" go, and the folder is put in front as it was
// given. Empty entries stay because they mean the current folder in a Linux PATH. For the same
// reason EmptyPath must give "/t/bin" with no separator after it.
INSTANTIATE_TEST_SUITE_P(Cases, PathFrontTest, ::testing::Values(
    FrontCase{"InFront", "/usr/bin:/bin", "/t/bin", "/t/bin:/usr/bin:/bin"},
    FrontCase{"AlreadyFirst", "/t/bin:/usr/bin", "/t/bin", "/t/bin:/usr/bin"},
    FrontCase{"LaterEntriesDropped", "/usr/bin:/t/bin/:/bin:/t/bin", "/t/bin", "/t/bin:/usr/bin:/bin"},
    FrontCase{"EmptyEntriesKept", "/usr/bin::/bin:", "/t/bin", "/t/bin:/usr/bin::/bin:"},
    FrontCase{"EmptyPath", "", "/t/bin", "/t/bin"},
    FrontCase{"NoFolder", "/usr/bin", "", "/usr/bin"},
    FrontCase{"OnlyTheFolder", "/t/bin/", "/t/bin", "/t/bin"}),
    [](const ::testing::TestParamInfo<FrontCase>& info) { return std::string(info.param.name); });

TEST(PathFrontWideTest, WindowsSeparatorAndWideText)
{
    // Plain equality will do here, as the folder isn't in the old value; the point is the wide
    // strings and the semicolon.
    const auto same = [](const std::wstring& a, const std::wstring& b) { return a == b; };
    EXPECT_EQ(Platform::PathWithFolderFirst(std::wstring(L"C:\\Windows;D:\\Зевра\\bin"), std::wstring(L"D:\\Зевра\\bin"),
                                            L';', same),
              L"D:\\Зевра\\bin;C:\\Windows");
}

} // namespace
