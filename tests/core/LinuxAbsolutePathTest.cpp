// Names relative to the current folder made full, as the system resolves
// them: "." and doubled delimiters dropped, ".." through a linked folder to
// the parent of its target, lexically where the folder does not exist.

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

class LinuxAbsolutePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        root = fs::canonical(fs::temp_directory_path()) /
               ("zevra-absolute-" + std::to_string(random()) + "-" + std::to_string(random()));
        fs::create_directories(root / "work" / "sub");
        fs::create_directories(root / "real" / "deep");
        fs::create_directory_symlink(root / "real" / "deep", root / "work" / "link");
        saved = fs::current_path();
        fs::current_path(root / "work");
    }
    void TearDown() override
    {
        fs::current_path(saved);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    fs::path saved;
};

TEST_F(LinuxAbsolutePathTest, RelativeNamesBecomeTheFullPathTheSystemWouldOpen)
{
    const std::string work = (root / "work").string();
    const std::string real = (root / "real").string();
    const struct {
        std::string given;
        std::string full;
    } cases[] = {
        {"a.cpp", work + "/a.cpp"},
        {"./a.cpp", work + "/a.cpp"},
        {"sub//./a.cpp", work + "/sub/a.cpp"},
        {"../a.cpp", root.string() + "/a.cpp"},
        {"sub/../../a.cpp", root.string() + "/a.cpp"},
        {"link/a.cpp", work + "/link/a.cpp"},      // the link is kept
        {"link/../b.cpp", real + "/b.cpp"},        // its parent is its target's
        {"gone/../c.cpp", work + "/c.cpp"},        // no such folder: lexically
        {"Папка с пробелом/файл.c", work + "/Папка с пробелом/файл.c"},
        {"sub/", work + "/sub/"},
        {"/x/./y//z.cpp", "/x/y/z.cpp"},
        {"/../a.cpp", "/a.cpp"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::AbsolutePath(c.given), c.full) << c.given;
}

} // namespace
