// The questions asked before text would be lost, and the recovery file that
// keeps the text when no one can be asked at the end of the session.

#include "core/document/Questions.h"
#include "core/document/Recovery.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so CR LF pairs reach the comparison unchanged on Windows
// too. A path that is no regular file gets size 0 and so an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::is_regular_file(path) ? fs::file_size(path) : 0, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Copying through iterators works whether u8string gives a std::string (C++17) or a std::u8string
// (C++20).
std::string Utf8(const fs::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(QuestionsTest, NameTheFileOrSayItHasNone)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/ученик/first.cpp", "Сохранить изменения в «first.cpp»?"},
        {"/home/ученик/lab 1/задача 1.c", "Сохранить изменения в «задача 1.c»?"},
        {"lab.h", "Сохранить изменения в «lab.h»?"},
        {"", "Сохранить изменения в «Без имени»?"},
    };
    // Only the last path component appears in the question; an empty path takes the wording for a
    // document without a name.
    for (const auto& [path, question] : cases)
        EXPECT_EQ(Routines::SaveChangesQuestion(path), question) << path;
    EXPECT_EQ(Routines::ReplaceFileQuestion("/tmp/Мои работы/вторая.cpp"),
              "Файл «вторая.cpp» уже существует. Заменить его?");
    EXPECT_EQ(Routines::ReplaceWithTemplateQuestion("/home/ученик/lab 1/задача 1.cpp"),
              "Заменить программу в «задача 1.cpp» новым шаблоном?");
    EXPECT_STREQ(Routines::kSaveKeywordListQuestion, "Сохранить изменения в списке ключевых слов?");
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // Two random numbers keep test runs that share the temporary directory apart.
        root = fs::temp_directory_path() / ("zevra-recovery-" + std::to_string(random()) + "-" + std::to_string(random()));
        // The blank and the Cyrillic letters make each test below pass its folder as real UTF-8
        // text, which a plain ASCII name would not exercise.
        folder = root / fs::u8path("Папка Zevra");
        fs::create_directories(folder);
        folderText = Utf8(folder) + static_cast<char>(fs::path::preferred_separator);
    }
    void TearDown() override
    {
        // The error_code overload reports failure without throwing, so a file that cannot be
        // removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    fs::path folder;
    std::string folderText; // with a final delimiter, as the program's folders are
};

TEST_F(RecoveryTest, EachEndWritesANewFileAndTheNoticeNamesThemUntilTaken)
{
    const std::string first = Routines::WriteRecoveryFile(folderText, Routines::DocumentKind::Cpp, "Привет\nмир");
    EXPECT_EQ(first, folderText + "zevra-recovery.cpp");
    // The text is stored in code page 866, one byte a letter: six bytes for the first word, three
    // for the second. The LF becomes CR LF, and a final CR LF is added though the text had none.
    EXPECT_EQ(ReadFile(fs::u8path(first)), "\x8F\xE0\xA8\xA2\xA5\xE2\r\n\xAC\xA8\xE0\r\n"); // as a save writes it

    // A second end never replaces the first file.
    const std::string second = Routines::WriteRecoveryFile(folderText, Routines::DocumentKind::Cpp, "int x;");
    EXPECT_EQ(second, folderText + "zevra-recovery-2.cpp");
    const std::string header = Routines::WriteRecoveryFile(folderText, Routines::DocumentKind::Header, "int f();");
    // The number is counted per extension: the .h name is still free, so it gets no suffix
    // although two .cpp files exist.
    EXPECT_EQ(header, folderText + "zevra-recovery.h");
    EXPECT_EQ(ReadFile(fs::u8path(first)), "\x8F\xE0\xA8\xA2\xA5\xE2\r\n\xAC\xA8\xE0\r\n");

    // The notice gathers the paths of all three writes in the order they were made. Taking it also
    // deletes the notice file, which is why the second call returns an empty list.
    EXPECT_EQ(Routines::TakeRecoveryNotice(folderText), (std::vector<std::string>{first, second, header}));
    EXPECT_FALSE(fs::exists(folder / Routines::kRecoveryNoticeName));
    EXPECT_TRUE(Routines::TakeRecoveryNotice(folderText).empty()); // told once
    EXPECT_TRUE(fs::exists(fs::u8path(second)));                   // the files stay
}

TEST_F(RecoveryTest, AFolderThatCannotTakeItFails)
{
    std::ofstream(folder / "not a folder") << "x";
    // The folder path runs through a regular file, so nothing can be created below it. Writing
    // reports this with IoError, while asking for the notice there just gives an empty list.
    const std::string inAFile = Utf8(folder / "not a folder") + static_cast<char>(fs::path::preferred_separator);
    EXPECT_THROW(Routines::WriteRecoveryFile(inAFile, Routines::DocumentKind::C, "x"), Routines::IoError);
    EXPECT_TRUE(Routines::TakeRecoveryNotice(inAFile).empty());
}

TEST(RecoveryMessageTest, NamesEveryFileAndSaysWhatToDo)
{
    EXPECT_EQ(Routines::RecoveryMessage({"/home/u/Zevra/zevra-recovery.cpp"}),
              "Когда сеанс работы завершался, в редакторе оставался несохранённый текст. Он записан в файл:\n"
              "/home/u/Zevra/zevra-recovery.cpp\n"
              "Откройте его кнопкой «Открыть», чтобы продолжить работу.");
    // More than one path switches the message to the plural («файлы», «Откройте их») and puts each
    // path on its own line.
    const std::string two = Routines::RecoveryMessage({"a.cpp", "b.c"});
    EXPECT_NE(two.find("файлы:\na.cpp\nb.c\nОткройте их"), std::string::npos) << two;
}

} // namespace
