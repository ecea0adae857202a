// Saving and reading documents on disk: the safe replacement, the refusals,
// and the faults that must leave the old file whole (full disk, vanished or
// closed folder, no permission), in a folder whose name has Cyrillic letters,
// blanks and the characters & % '.

#include "core/document/Document.h"
#include "core/document/Recovery.h"
#include "base/Errors.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::is_regular_file(path) ? fs::file_size(path) : 0, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Utf8(const fs::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A name of its own for every run: the same test may run in several
        // build folders at once.
        std::random_device random;
        root = fs::temp_directory_path() / ("zevra-documents-" + std::to_string(random()) + "-" + std::to_string(random()));
        folder = root / fs::u8path("Папка с & % ' знаками");
        fs::create_directories(folder);
        fs::permissions(root, fs::perms::all);
        fs::permissions(folder, fs::perms::all);
        document = folder / fs::u8path("моя программа.cpp");
        path = Utf8(document);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::all, ignored);
        fs::remove_all(root, ignored);
    }

    // The names in the document's folder, so that a stray temporary file shows.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(Utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string SaveFailure(const std::string& editorText)
    {
        try {
            Routines::SaveDocument(path, editorText, {});
        } catch (const Routines::IoError& failure) {
            return failure.what();
        }
        return {};
    }

    fs::path root;
    fs::path folder;
    fs::path document;
    std::string path; // the document the test saves
};

TEST_F(DocumentSaveTest, CreatesThenReplacesTheFileKeepingItsPermissions)
{
    Routines::SaveDocument(path, "первый\nтекст", {});
    EXPECT_EQ(ReadFile(document), "\xAF\xA5\xE0\xA2\xEB\xA9\r\n\xE2\xA5\xAA\xE1\xE2\r\n");

    fs::permissions(document, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Routines::SaveDocument(path, "int a;", {});
    EXPECT_EQ(ReadFile(document), "int a;\r\n");
#ifndef _WIN32 // Windows keeps the file's security settings; it has no mode bits to compare
    EXPECT_EQ(fs::status(document).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"моя программа.cpp"});
}

TEST_F(DocumentSaveTest, EmptyEditorWritesAnEmptyFile)
{
    WriteFile(document, "old\r\n");
    Routines::SaveDocument(path, "", {});
    EXPECT_TRUE(fs::exists(document));
    EXPECT_EQ(ReadFile(document), "");
}

// One empty line loads as the empty text, as an empty file does; saved
// unchanged, each file reads back as it was written.
TEST_F(DocumentSaveTest, FileOfOneEmptyLineKeepsItsLineBreak)
{
    for (const std::string old : {"\r\n", "\n", "\r", ""}) {
        SCOPED_TRACE(testing::PrintToString(old));
        WriteFile(document, old);
        const std::string text = Routines::LoadDocumentText(path, "\n");
        EXPECT_EQ(text, "");
        Routines::SaveDocument(path, text, {});
        EXPECT_EQ(ReadFile(document), old);
    }
    // A text emptied in the editor empties any other file.
    WriteFile(document, "x\r\n");
    Routines::SaveDocument(path, "", {});
    EXPECT_EQ(ReadFile(document), "");
    WriteFile(document, "\r\n\r\n");
    Routines::SaveDocument(path, "", {});
    EXPECT_EQ(ReadFile(document), "");
}

TEST_F(DocumentSaveTest, ReadOnlyDocumentIsRefusedAndKept)
{
    WriteFile(document, "old\r\n");
    fs::permissions(document, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string message = SaveFailure("new");
    EXPECT_NE(message.find(Utf8(document)), std::string::npos) << message;
    EXPECT_NE(message.find("только для чтения"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(document), "old\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"моя программа.cpp"});
}

TEST_F(DocumentSaveTest, FolderThatVanishedIsReportedAndNothingIsCreated)
{
    path = Utf8(folder / "gone" / "a.cpp");
    const std::string message = SaveFailure("x");
    EXPECT_NE(message.find("Не удалось сохранить файл \"" + path + "\""), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST_F(DocumentSaveTest, FolderGivenAsTheFileIsRefusedOnReadAndSave)
{
    path = Utf8(folder);
    EXPECT_NE(SaveFailure("x").find("это папка"), std::string::npos);
    try {
        Platform::ReadWholeFile(path);
        ADD_FAILURE() << "a folder was read as a file";
    } catch (const Routines::IoError& failure) {
        EXPECT_NE(std::string(failure.what()).find("это папка"), std::string::npos) << failure.what();
    }
}

TEST_F(DocumentSaveTest, EmptyNameIsAnErrorNotACrash)
{
    path.clear();
    EXPECT_THROW(Routines::SaveDocument(path, "x", {}), Routines::IoError);
    EXPECT_THROW(Routines::LoadDocumentText("", "\n"), Routines::IoError);
}

TEST_F(DocumentSaveTest, VeryLongSingleLineAndNulBytesRoundTrip)
{
    std::string bytes(100 * 1024 * 1024, 'x');
    bytes[0] = '\0';
    bytes[1] = '\x8F'; // П
    bytes += "\r\n";
    WriteFile(document, bytes);
    Routines::SaveDocument(path, Routines::LoadDocumentText(path, "\n"), {});
    EXPECT_TRUE(ReadFile(document) == bytes);
}

#ifndef _WIN32

// Runs action in a child process, as an unprivileged user when asked (the
// permission checks do not hold for root) and with a file-size limit when
// one is given; gives "" on success, else the failure's message.
std::string InChild(const std::function<void()>& action, bool unprivileged, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails with EFBIG instead
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (unprivileged && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        std::string result;
        try {
            action();
        } catch (const std::exception& failure) {
            result = failure.what();
            if (result.empty())
                result = "?";
        }
        if (::write(channel[1], result.data(), result.size()) < 0)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return result;
}

TEST_F(DocumentSaveTest, FullDiskLeavesTheOldFileWholeAndNoTemporaryFile)
{
    WriteFile(document, "old text\r\n");
    const std::string big(64 * 1024, 'a');
    const std::string message = InChild([this, &big] { Routines::SaveDocument(path, big, {}); }, false, 4096);
    EXPECT_NE(message.find("Не удалось сохранить файл"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(document), "old text\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"моя программа.cpp"});
}

TEST_F(DocumentSaveTest, ClosedFolderButWritableFileIsWrittenInPlace)
{
    WriteFile(document, "old text\r\n");
    fs::permissions(document, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(InChild([this] { Routines::SaveDocument(path, "новый", {}); }, true), "");
    EXPECT_EQ(ReadFile(document), "\xAD\xAE\xA2\xEB\xA9\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"моя программа.cpp"});

    // In place, a full disk is found before the old content is touched.
    const std::string message = InChild([this] { Routines::SaveDocument(path, std::string(64 * 1024, 'b'), {}); }, true, 4096);
    EXPECT_NE(message.find("Не удалось сохранить файл"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(document), "\xAD\xAE\xA2\xEB\xA9\r\n");
}

TEST_F(DocumentSaveTest, ClosedFolderAndNoFileIsReported)
{
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string message = InChild([this] { Routines::SaveDocument(path, "x", {}); }, true);
    EXPECT_NE(message.find("нет доступа"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(document));
}

TEST_F(DocumentSaveTest, UnreadableFileIsReported)
{
    WriteFile(document, "secret\r\n");
    fs::permissions(document, fs::perms::owner_write);
    const std::string message = InChild([this] { Routines::LoadDocumentText(path, "\n"); }, true);
    EXPECT_NE(message.find("Не удалось открыть файл \"" + path + "\": нет доступа."), std::string::npos) << message;
}

// A save killed in a child process (here by the file-size limit's signal)
// leaves its temporary file behind; the next save into the folder removes
// it, and only it: not a temporary file that a running save holds, nor
// another user's, nor anything that merely looks alike.
TEST_F(DocumentSaveTest, NextSaveRemovesWhatAKilledSaveLeftBehind)
{
    WriteFile(document, "old text\r\n");
    const pid_t saver = ::fork();
    if (saver == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Routines::SaveDocument(path, std::string(1 << 20, 'k'), {});
        } catch (...) {
        }
        ::_exit(0); // not reached: the signal ends the save
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    std::vector<std::string> left = FolderNames();
    ASSERT_EQ(left.size(), 2u);
    const std::string leftover = left[0];
    ASSERT_EQ(leftover.rfind(".zevra-save-", 0), 0u) << leftover;
    EXPECT_EQ(ReadFile(document), "old text\r\n");

    // A save in progress: another process holds its temporary file locked.
    const fs::path busy = folder / Platform::SaveTemporaryNameFor(1);
    WriteFile(busy, "busy");
    int locked[2];
    int release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(locked[0]);
        ::close(release[1]);
        const int fd = ::open(busy.c_str(), O_RDONLY);
        const bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        char byte = ok ? '1' : '0';
        if (::write(locked[1], &byte, 1) != 1)
            ::_exit(2);
        while (::read(release[0], &byte, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');

    const fs::path foreign = folder / Platform::SaveTemporaryNameFor(2);
    WriteFile(foreign, "another user's");
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    // Names that only look alike, the pupil's own among them (the six letters
    // or digits that an earlier version used, a mark that does not fit).
    std::string wrongMark = Platform::SaveTemporaryNameFor(3);
    wrongMark.back() = wrongMark.back() == '0' ? '1' : '0';
    const std::vector<std::string> lookAlikes = {".zevra-save-12345", ".zevra-save-1234567", "x.zevra-save-abcdef",
                                                 ".zevra-save-ab.def", ".zevra-save-abc123", ".zevra-save-Busy01",
                                                 wrongMark, Platform::SaveTemporaryNameFor(4) + "x"};
    for (const std::string& name : lookAlikes)
        WriteFile(folder / name, "keep");
    const std::string folderName = Platform::SaveTemporaryNameFor(5);
    const std::string linkName = Platform::SaveTemporaryNameFor(6);
    fs::create_directory(folder / folderName);
    fs::create_symlink(document, folder / linkName);

    Routines::SaveDocument(path, "new", {});
    ::close(release[1]);
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ::close(locked[0]);

    EXPECT_EQ(ReadFile(document), "new\r\n");
    std::vector<std::string> expected = lookAlikes;
    expected.insert(expected.end(), {busy.filename().string(), folderName, linkName, foreign.filename().string(),
                                     "моя программа.cpp"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
    EXPECT_EQ(ReadFile(busy), "busy");
}

// A document whose name looks like a save's temporary file, even one that
// carries the mark, is never removed by its own save: a save that fails
// (here on a full disk) leaves it whole.
TEST_F(DocumentSaveTest, ADocumentNamedLikeATemporaryFileSurvivesItsFailedSave)
{
    for (const std::string& name : {std::string(".zevra-save-abc123"), Platform::SaveTemporaryNameFor(7)}) {
        SCOPED_TRACE(name);
        const fs::path own = folder / name;
        WriteFile(own, "old text\r\n");
        const std::string ownPath = Utf8(own);
        const std::string message =
            InChild([&ownPath] { Routines::SaveDocument(ownPath, std::string(64 * 1024, 'a'), {}); }, false, 4096);
        EXPECT_NE(message.find("Не удалось сохранить файл"), std::string::npos) << message;
        EXPECT_EQ(ReadFile(own), "old text\r\n");
        Routines::SaveDocument(ownPath, "new", {});
        EXPECT_EQ(ReadFile(own), "new\r\n");
        fs::remove(own);
    }
}

// Three savers in one folder at the same time, each with a document of its
// own: every cleaner runs while the others' temporary files exist, and no
// save may fail for it.
TEST_F(DocumentSaveTest, SavesAtTheSameTimeInOneFolderNeverFail)
{
    constexpr int kSavers = 3;
    constexpr int kSaves = 1000;
    std::vector<std::string> failures[kSavers];
    std::vector<std::thread> savers;
    for (int saver = 0; saver < kSavers; ++saver) {
        savers.emplace_back([this, saver, &failures] {
            const std::string own = Utf8(folder / ("документ " + std::to_string(saver) + ".cpp"));
            for (int i = 0; i < kSaves; ++i) {
                try {
                    Routines::SaveDocument(own, "save " + std::to_string(i), {});
                } catch (const std::exception& failure) {
                    failures[saver].push_back(failure.what());
                }
            }
        });
    }
    for (std::thread& saver : savers)
        saver.join();
    for (int saver = 0; saver < kSavers; ++saver) {
        EXPECT_TRUE(failures[saver].empty()) << failures[saver].size() << " failed, first: " << failures[saver].front();
        EXPECT_EQ(ReadFile(folder / ("документ " + std::to_string(saver) + ".cpp")),
                  "save " + std::to_string(kSaves - 1) + "\r\n");
    }
    EXPECT_EQ(FolderNames().size(), static_cast<std::size_t>(kSavers)) << "a temporary file was left";
}

// A save written into the file itself (its folder takes no new files) that
// is cut off in the middle, here by the file-size limit after a part of the
// new text, as a kill or a power cut would: the old text is kept in the
// settings folder and offered at the next start.
TEST_F(DocumentSaveTest, AnInPlaceSaveCutOffKeepsTheOldTextForTheNextStart)
{
    const fs::path settings = root / "настройки";
    fs::create_directories(settings);
    fs::permissions(settings, fs::perms::all);
    const std::string settingsFolder = Utf8(settings) + "/";
    Platform::SetInPlaceKeeper(Routines::OldTextKeeper(settingsFolder));

    const std::string old(300, 'o');
    WriteFile(document, old);
    fs::permissions(document, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);

    // A whole save keeps nothing.
    EXPECT_EQ(InChild([this] { Routines::SaveDocument(path, std::string(250, 'w'), {}); }, true), "");
    EXPECT_EQ(ReadFile(document), std::string(250, 'w') + "\r\n");
    EXPECT_TRUE(fs::is_empty(settings));
    WriteFile(document, old);

    // The cut comes once the copy is kept: from then on no write may pass
    // the 100th byte of a file.
    const std::string message = InChild(
        [this, &settingsFolder] {
            Platform::InPlaceKeeper keeper = Routines::OldTextKeeper(settingsFolder);
            Platform::SetInPlaceKeeper({[keeper](const std::string& saved, const std::string& oldBytes) {
                                            std::string kept = keeper.keep(saved, oldBytes);
                                            const rlimit limit{100, 100};
                                            ::setrlimit(RLIMIT_FSIZE, &limit);
                                            return kept;
                                        },
                                        keeper.release});
            Routines::SaveDocument(path, std::string(200, 'n'), {});
        },
        true);
    EXPECT_NE(message.find("Не удалось сохранить файл"), std::string::npos) << message;
    ASSERT_EQ(ReadFile(document), std::string(100, 'n') + std::string(200, 'o')) << "the cut did not tear the file";

    const std::vector<std::string> lines = Routines::TakeRecoveryNotice(settingsFolder);
    ASSERT_EQ(lines.size(), 1u);
    const std::string copy = settingsFolder + "zevra-recovery.cpp";
    EXPECT_EQ(lines[0], copy + "\t" + path);
    EXPECT_EQ(ReadFile(fs::u8path(copy)), old);
    const std::string offer = Routines::RecoveryMessage(lines);
    EXPECT_NE(offer.find("Сохранение файла \"" + path + "\" было прервано"), std::string::npos) << offer;
    EXPECT_NE(offer.find(copy), std::string::npos) << offer;
    Platform::SetInPlaceKeeper({});
}

TEST_F(DocumentSaveTest, SavingThroughASymbolicLinkKeepsTheLink)
{
    const fs::path target = folder / "настоящий.cpp";
    WriteFile(target, "old\r\n");
    fs::create_symlink(target, document);
    Routines::SaveDocument(path, "new", {});
    EXPECT_TRUE(fs::is_symlink(document));
    EXPECT_EQ(ReadFile(target), "new\r\n");
}

#endif

} // namespace
