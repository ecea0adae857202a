// A symbolic link planted in the settings folder in place of gcc.ini,
// key_ccpp.ini or the recovery notice: the program's own saves replace the
// link by a regular file and never write, nor read into the new file, what
// the link names. A document opened through a link is still saved into the
// link's target.

#include "core/document/Document.h"
#include "core/document/Recovery.h"
#include "core/settings/GccIni.h"
#include "core/settings/KeywordFile.h"
#include "core/ProgramState.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test builds a temporary settings folder and a second folder beside it, places a symbolic
// link in the first that points into the second, and calls a save or read of the program. It then
// looks at both ends: what the link's name has become, and what happened to the target. The
// parameterised tests run the same checks for each settings file, with the save itself carried in
// the row.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct PlantedLink {
    const char* label;
    const char* name; // in the settings folder
    // Receives the folder with a closing slash, since the rows append the file name directly or
    // store the folder as ConfigDir.
    std::function<void(const std::string& settingsFolder)> save;
};

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // Random numbers keep runs going on at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("zevra-links-" + std::to_string(random()) + "-" + std::to_string(random()));
        settings = root / "settings";
        fs::create_directories(settings);
        fs::create_directories(root / "elsewhere");
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    fs::path settings;
};

class PlantedLinkTest : public SettingsFolderTest, public ::testing::WithParamInterface<PlantedLink> {};

TEST_P(PlantedLinkTest, TheLinkIsReplacedAndItsTargetLeftAlone)
{
    const PlantedLink& planted = GetParam();
    const fs::path target = root / "elsewhere" / "precious.txt";
    // The word "secret" is the marker that the last check looks for in the new file.
    const std::string precious = "C:\\secret\\one.cpp\r\nC:\\secret\\two.cpp\r\n";
    WriteFile(target, precious);
    const fs::path name = settings / planted.name;
    fs::create_symlink(target, name);

    planted.save(settings.string() + "/");

    EXPECT_EQ(ReadFile(target), precious) << "written through the link";
    // Asked of the name itself, whereas is_regular_file follows links and would also accept a link
    // left in place, since its target is a regular file.
    EXPECT_FALSE(fs::is_symlink(name));
    // Fatal on failure, as the content check below would pass on a missing file, which reads as
    // empty text.
    ASSERT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(ReadFile(name).find("secret"), std::string::npos) << "the link's target was read into the new file";
}

TEST_P(PlantedLinkTest, ADanglingLinkIsReplacedToo)
{
    const PlantedLink& planted = GetParam();
    // Never created, so a save that opened the link for writing would make this file appear.
    const fs::path target = root / "elsewhere" / "new.txt";
    const fs::path name = settings / planted.name;
    fs::create_symlink(target, name);

    planted.save(settings.string() + "/");

    EXPECT_FALSE(fs::exists(target)) << "created through the link";
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_TRUE(fs::is_regular_file(name));
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, PlantedLinkTest,
    ::testing::Values(
        PlantedLink{"GccIni", "gcc.ini",
                    [](const std::string& folder) {
                        Routines::ProgramState state;
                        state.ConfigDir = folder;
                        state.DirGCC = "C:\\MinGW";
                        Routines::WriteGccIni(state);
                    }},
        PlantedLink{"KeywordFile", "key_ccpp.ini",
                    [](const std::string& folder) {
                        Routines::WriteKeywordFile(folder + "key_ccpp.ini", {"int", "main"});
                    }},
        PlantedLink{"RecoveryNotice", Routines::kRecoveryNoticeName,
                    [](const std::string& folder) {
                        // The notice is not written directly: saving a recovery file must leave
                        // one under this name, and that is the step that meets the link.
                        Routines::WriteRecoveryFile(folder, Routines::DocumentKind::Cpp, "int main() {}");
                    }}),
    [](const ::testing::TestParamInfo<PlantedLink>& info) { return std::string(info.param.label); });

// What a planted notice names is never offered at the next start.
TEST_F(SettingsFolderTest, APlantedNoticeIsNotReadAtTheNextStart)
{
    const fs::path target = root / "elsewhere" / "precious.txt";
    WriteFile(target, "/home/other/secret.cpp\r\n");
    fs::create_symlink(target, settings / Routines::kRecoveryNoticeName);
    // The target holds a well-formed path line, so an empty result shows that the link was not
    // followed. The call also removes the link but leaves the target's bytes as they were.
    EXPECT_TRUE(Routines::TakeRecoveryNotice(settings.string() + "/").empty());
    EXPECT_FALSE(fs::is_symlink(settings / Routines::kRecoveryNoticeName));
    EXPECT_EQ(ReadFile(target), "/home/other/secret.cpp\r\n");
}

TEST_F(SettingsFolderTest, ADocumentOpenedThroughALinkIsSavedIntoItsTarget)
{
    const fs::path target = root / "elsewhere" / "настоящий.cpp";
    WriteFile(target, "old\r\n");
    const fs::path link = settings / "ссылка.cpp";
    fs::create_symlink(target, link);
    // The opposite rule to that of the settings files: the user chose this link, so it stays and
    // its target gets the new text, here with a closing CR LF added.
    Routines::SaveDocument(link.string(), "new", {});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "new\r\n");
}

} // namespace
