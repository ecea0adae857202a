// Files with Cyrillic names and blanks through the Unicode file API of the
// Windows build: byte-exact load and save, the safe replace of an existing
// file, and failures that name the path and keep the old file whole.

#include "base/Errors.h"
#include "platform/FileSystem.h"
#include "support/WindowsFaultInjection.h"
#include "support/WindowsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace WindowsTestSupport;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every byte value, with CR LF, LF and CR line ends and a NUL.
std::string AllBytes()
{
    // The 16 bytes of text end in a lone CR, and the loop adds 256 more, starting with NUL. A save
    // that translated line ends or stopped at NUL would not give back these 272 bytes.
    std::string bytes = "int main()\r\n{\n}\r";
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

class WindowsFileSystemTest : public ::testing::Test {
protected:
    // The order of these members matters: folder is made inside root, and document is built from
    // folder.
    TempFolder root;
    std::string folder = root.MakeFolder("Папка с пробелом");
    std::string document = folder + "\\моя программа.cpp";
};

TEST_F(WindowsFileSystemTest, SavesAndLoadsByteExactUnderTheUnicodeName)
{
    Platform::WriteWholeFile(document, AllBytes());

    // The exact list of entries also proves that no temporary file stays beside the document. The
    // bytes are then read by the test's own helper and by the platform's reader, so a mistake in
    // writing cannot be hidden by a matching one in reading.
    EXPECT_THAT(FolderEntries(folder), ElementsAre("моя программа.cpp"));
    EXPECT_EQ(ReadBytes(document), AllBytes());
    EXPECT_EQ(Platform::ReadWholeFile(document), AllBytes());
    EXPECT_TRUE(Platform::FileExists(document));
    EXPECT_FALSE(Platform::FileExists(folder));
    EXPECT_TRUE(Platform::DirectoryExists(folder));
}

TEST_F(WindowsFileSystemTest, SaveReplacesTheFileAndLeavesNothingElse)
{
    // The old content is far longer than the new 7 bytes, so a save that overwrote in place
    // without cutting the file would leave old bytes behind.
    WriteBytes(document, std::string(100000, 'x'));

    Platform::WriteWholeFile(document, "short\r\n");

    EXPECT_EQ(ReadBytes(document), "short\r\n");
    EXPECT_THAT(FolderEntries(folder), ElementsAre("моя программа.cpp"));
}

TEST_F(WindowsFileSystemTest, ReadOnlyFileIsRefusedAndKept)
{
    WriteBytes(document, "old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(Wide(document).c_str(), FILE_ATTRIBUTE_READONLY));

    try {
        Platform::WriteWholeFile(document, "new\r\n");
        FAIL() << "a read-only file was replaced";
    } catch (const Routines::IoError& error) {
        EXPECT_THAT(error.what(), HasSubstr(document));
        EXPECT_THAT(error.what(), HasSubstr("только для чтения"));
    }
    EXPECT_EQ(ReadBytes(document), "old\r\n");
    EXPECT_THAT(FolderEntries(folder), ElementsAre("моя программа.cpp"));
}

TEST_F(WindowsFileSystemTest, FileHeldOpenByAnotherProgramIsKeptWhole)
{
    WriteBytes(document, "old\r\n");
    // Share mode 0 refuses other opens of the file, for reading, writing or deleting, until this
    // handle is closed. That is also why the content is checked after the close.
    HANDLE held = ::CreateFileW(Wide(document).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_THROW(Platform::WriteWholeFile(document, "new\r\n"), Routines::IoError);
    ::CloseHandle(held);

    EXPECT_EQ(ReadBytes(document), "old\r\n");
    // Our temporary file is gone. (Wine's ReplaceFileW leaves a file
    // "rf*.tmp" of its own after this failure, so other names are allowed.)
    EXPECT_THAT(FolderEntries(folder), Each(Not(StartsWith("~zevra-"))));
}

TEST_F(WindowsFileSystemTest, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    WriteBytes(document, "old\r\n");
    const std::string big(64 * 1024, 'x');
    // Both values lie below the 65536 bytes of big, so the save must fail in both rounds. The
    // condition ends with disk at the close of each round, which lets the later save succeed.
    for (const DWORD room : {DWORD{0}, DWORD{4096}}) {
        ScopedFullDisk disk(room);
        ASSERT_TRUE(disk.Active());
        try {
            Platform::WriteWholeFile(document, big);
            FAIL() << "a save onto a full disk succeeded";
        } catch (const Routines::IoError& error) {
            EXPECT_THAT(error.what(), HasSubstr(document));
            EXPECT_THAT(error.what(), HasSubstr("на диске нет места"));
        }
        // At least one refusal shows that the simulated full disk was really met during the save.
        EXPECT_GE(ScopedFullDisk::Refusals(), 1);
    }
    EXPECT_EQ(ReadBytes(document), "old\r\n");
    EXPECT_THAT(FolderEntries(folder), ElementsAre("моя программа.cpp"));

    // Room again: the save goes through.
    Platform::WriteWholeFile(document, big);
    EXPECT_EQ(ReadBytes(document), big);
}

// A process that is killed during a save leaves its temporary file; the next
// save into the folder removes it. Temporary files of a process that still
// runs, files held open, and names that only look alike stay.
TEST_F(WindowsFileSystemTest, NextSaveRemovesWhatAKilledSaveLeftBehind)
{
    WriteBytes(document, "old\r\n");
    const auto startSuspended = [](PROCESS_INFORMATION& info) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring line = Wide(StandInPath());
        return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                &startup, &info) != 0;
    };
    PROCESS_INFORMATION killed{};
    PROCESS_INFORMATION running{};
    ASSERT_TRUE(startSuspended(killed));
    ASSERT_TRUE(startSuspended(running));
    const auto leftover = [&](const PROCESS_INFORMATION& info, const char* rest) {
        return "~zevra-" + std::to_string(info.dwProcessId) + rest;
    };
    const std::string killedSave = Platform::SaveTemporaryNameFor(1, killed.dwProcessId);
    const std::string runningSave = Platform::SaveTemporaryNameFor(2, running.dwProcessId);
    const std::string heldOpen = Platform::SaveTemporaryNameFor(3, killed.dwProcessId);
    WriteBytes(folder + "\\" + killedSave, std::string(10000, 'k'));
    WriteBytes(folder + "\\" + runningSave, "running");
    WriteBytes(folder + "\\" + heldOpen, "held");
    // Names that only look alike, the pupil's own among them: the pattern
    // of an earlier version without the mark, a mark that does not fit.
    std::string wrongMark = Platform::SaveTemporaryNameFor(4, killed.dwProcessId);
    wrongMark[wrongMark.size() - 5] = wrongMark[wrongMark.size() - 5] == '0' ? '1' : '0';
    // A save of the same process number on another computer that shares the
    // folder: whether it still runs cannot be asked here.
    const std::string otherComputer = Platform::SaveTemporaryNameFor(7, killed.dwProcessId, 0x12345678u);
    const std::vector<std::string> lookAlikes = {leftover(killed, "-1.tmp"), leftover(killed, "-x-1.tmp"),
                                                 "~zevra--1-2.tmp", leftover(killed, "-1-2.txt"),
                                                 leftover(killed, "-123456-0.tmp"), wrongMark, otherComputer};
    for (const std::string& name : lookAlikes)
        WriteBytes(folder + "\\" + name, "keep");
    ::TerminateProcess(killed.hProcess, 9);
    ::WaitForSingleObject(killed.hProcess, INFINITE);
    HANDLE held = ::CreateFileW(Wide(folder + "\\" + heldOpen).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Platform::WriteWholeFile(document, "new\r\n");
    ::CloseHandle(held);
    ::TerminateProcess(running.hProcess, 0);
    for (HANDLE handle : {killed.hProcess, killed.hThread, running.hProcess, running.hThread})
        ::CloseHandle(handle);

    EXPECT_EQ(ReadBytes(document), "new\r\n");
    std::vector<std::string> expected = lookAlikes;
    expected.insert(expected.end(), {runningSave, heldOpen, "моя программа.cpp"});
    EXPECT_THAT(FolderEntries(folder), ::testing::UnorderedElementsAreArray(expected));
}

// A document that carries the mark of a temporary file of a process that has
// ended is never removed by its own save, while such a leftover beside it is.
TEST_F(WindowsFileSystemTest, ADocumentNamedLikeALeftoverIsKept)
{
    const std::string ownName = Platform::SaveTemporaryNameFor(5, 4000000000ul);
    WriteBytes(folder + "\\" + ownName, "old\r\n");
    WriteBytes(folder + "\\" + Platform::SaveTemporaryNameFor(6, 4000000000ul), "left\r\n");
    Platform::WriteWholeFile(folder + "\\" + ownName, "new\r\n");
    EXPECT_EQ(ReadBytes(folder + "\\" + ownName), "new\r\n");
    EXPECT_THAT(FolderEntries(folder), ElementsAre(ownName));
}

// A settings file whose name is a symbolic link (a reparse point) is
// replaced by a regular file; the file the link names stays as it was.
TEST_F(WindowsFileSystemTest, SettingsFileReplacesAPlantedLink)
{
    const std::string target = folder + "\\чужой.txt";
    const std::string link = folder + "\\key_ccpp.ini";
    WriteBytes(target, "precious\r\n");
    if (!::CreateSymbolicLinkW(Wide(link).c_str(), Wide(target).c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "this system makes no symbolic links here (error " << ::GetLastError() << ")";
    if (!Platform::IsLink(link))
        GTEST_SKIP() << "this system's symbolic links are no reparse points (Wine keeps them as Unix links)";
    Platform::ReplaceWholeFile(link, "int\r\n");
    EXPECT_FALSE(Platform::IsLink(link));
    EXPECT_EQ(ReadBytes(link), "int\r\n");
    EXPECT_EQ(ReadBytes(target), "precious\r\n");
}

TEST_F(WindowsFileSystemTest, MissingFilesAndFoldersAreReportedWithTheirPath)
{
    const std::string missingFolder = root / "нет такой папки\\a.cpp";
    const std::string missingFile = folder + "\\нет такого файла.cpp";
    // The save fails because its folder is missing, the read because its file is missing in a
    // folder that exists.
    for (const auto& [action, path] : {std::pair{"save", missingFolder}, std::pair{"read", missingFile}}) {
        try {
            if (std::string(action) == "save")
                Platform::WriteWholeFile(path, "text");
            else
                Platform::ReadWholeFile(path);
            FAIL() << action << " " << path << " did not fail";
        } catch (const Routines::IoError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + path + "\"")) << action;
        }
    }
    // The failed save must not have created the missing folder on its way.
    EXPECT_FALSE(Exists(missingFolder));
}

TEST_F(WindowsFileSystemTest, BareNamesInACyrillicCurrentFolderAreCreatedAndReplaced)
{
    // The current folder belongs to the whole process, so it is put back before the checks below,
    // which use full paths.
    const std::string saved = Platform::CurrentDirectory();
    Platform::ChangeCurrentDirectory(folder);
    const std::string current = Platform::CurrentDirectory();
    // A bare name, created and then replaced, as the batch files are.
    Platform::WriteWholeFile("рядом.c", "x");
    Platform::WriteWholeFile("рядом.c", "second");
    // Leads out of the folder and back in, so it names the same file as the bare name, and the
    // folder must still hold one entry.
    Platform::WriteWholeFile("..\\Папка с пробелом\\рядом.c", "third");
    Platform::ChangeCurrentDirectory(saved);

    // Comparing just the beginning accepts a current folder reported with or without a trailing
    // delimiter.
    EXPECT_EQ(current.substr(0, folder.size()), folder);
    EXPECT_EQ(ReadBytes(folder + "\\рядом.c"), "third");
    EXPECT_THAT(FolderEntries(folder), ElementsAre("рядом.c"));
    EXPECT_THROW(Platform::ChangeCurrentDirectory(root / "нет такой папки"), Routines::IoError);
}

} // namespace
