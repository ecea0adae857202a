// Names that a CP866 batch file cannot hold are refused before anything is
// saved or written; the sh script holds them exactly.
#include "core/build/BatchFileNames.h"
#include "core/build/BatchFiles.h"

#include "base/Errors.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Routines::BatchFileParts;
using Routines::DocumentKind;

// A path written with "\\", in the form of the system the test runs on:
// the name and folder rules follow the system's delimiter.
std::string Native(std::string path)
{
#ifndef _WIN32
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
#endif
    return path;
}

// A state for a batch file on whatever system the test runs. Just FilePath goes through Native;
// ExeDir and DirGCC keep their backslashes, so messages that quote them are compared with
// backslashes, while one that quotes the document's folder needs Native.
Routines::ProgramState WindowsState(const std::string& windowsPath)
{
    const std::string filePath = Native(windowsPath);
    Routines::ProgramState state;
    state.OsTag = "win";
    state.PathDelim = "\\";
    state.BinSubdir = "\\bin\\";
    state.CompileRunBatName = "compile_run.bat";
    state.RunBatName = "run.bat";
    state.ExeDir = "D:\\Edu\\";
    state.DirGCC = "D:\\Edu\\MinGW";
    state.FilePath = filePath;
    return state;
}

// The message, or empty when the names pass.
std::string Refusal(const Routines::ProgramState& state, BatchFileParts parts)
{
    // An exception of another type is not caught here and fails the test instead of looking like a
    // refusal.
    try {
        Routines::CheckNamesForBatchFile(state, parts);
    } catch (const Routines::ZevraError& error) {
        return error.what();
    }
    return {};
}

struct HostileName {
    const char* path;
    // A value that holds a quote is already the rest of the message's line, closing quote
    // included. The em space needs that, because its code is named after it.
    const char* first; // the character the message names
};

// Each of these would reach cmd through a best-fit substitute as one of its
// own characters (or as a blank that splits the name).
const HostileName kHostile[] = {
    {"D:\\Work\\x＆echo＞PWNED1.txt＆.cpp", "＆"},
    {"D:\\Work\\«x&echo＞PWNED2.txt&».cpp", "«"},
    {"D:\\Work\\x％OS％.cpp", "％"},
    {"D:\\Work\\Тест café.cpp", "é"},
    {"D:\\Work\\a“b”.cpp", "“"},
    {"D:\\Work\\a″b＂c.cpp", "″"},
    {"D:\\Work\\（）＜＞｜；，＝＼＾.cpp", "（"},
    {"D:\\Work\\a¦b.cpp", "¦"},
    {"D:\\Work\\a\u2003b.cpp", "\u2003\" (невидимый знак U+2003)"},
    {"D:\\Work\\¡hola!.cpp", "¡"},
};

TEST(BatchFileNamesTest, RefusesADocumentNameWithItsFirstUnheldCharacter)
{
    for (const HostileName& name : kHostile) {
        const std::string message = Refusal(WindowsState(name.path), {});
        const std::string fileName = std::string(name.path).substr(std::string("D:\\Work\\").size());
        // For "é" the expected text goes on with the letter and a closing quote, for the em space
        // with the blank, the quote and the code in brackets.
        const std::string sign = std::string(name.first).find('"') == std::string::npos ? name.first + std::string("\"")
                                                                                        : std::string(name.first);
        // rfind from position 0 tests for a beginning, so what follows the line break is left
        // open. In a name with several such characters just the first is expected.
        EXPECT_EQ(message.rfind("Имя файла \"" + fileName + "\" нельзя записать в bat-файл: в кодировке DOS (CP866) нет знака \"" +
                                    sign + ".\n",
                                0),
                  0u)
            << message;
    }
}

TEST(BatchFileNamesTest, NamesTheFolderTheToolchainOrTheProgramFolder)
{
    // The file name a.cpp passes, so the refusal is about the folder, which is quoted without a
    // last delimiter. The document's folder is checked even with both parts off.
    EXPECT_NE(Refusal(WindowsState("D:\\Café\\a.cpp"), {}).find("Имя папки \"" + Native("D:\\Café") +
                                                                 "\" нельзя записать в bat-файл: в кодировке DOS (CP866) нет знака \"é\"."),
              std::string::npos);

    Routines::ProgramState state = WindowsState("D:\\Work\\a.cpp");
    state.DirGCC = "C:\\MinGW＆x";
    // The same state passes and is then refused: a part is checked when the caller says that the
    // rows will hold it.
    EXPECT_EQ(Refusal(state, {}), "") << "run holds no toolchain row";
    EXPECT_NE(Refusal(state, {.toolchain = true}).find("\"C:\\MinGW＆x\" нельзя записать в bat-файл: в кодировке DOS (CP866) нет знака \"＆\"."),
              std::string::npos);

    state = WindowsState("D:\\Work\\a.cpp");
    state.ExeDir = "D:\\Édu\\";
    EXPECT_EQ(Refusal(state, {.toolchain = true}), "") << "without upx the file names no program folder";
    EXPECT_NE(Refusal(state, {.programFolder = true}).find("\"D:\\Édu\\\" нельзя записать в bat-файл: в кодировке DOS (CP866) нет знака \"É\"."),
              std::string::npos);
}

TEST(BatchFileNamesTest, NamesCp866HoldsPass)
{
    // The check asks whether CP866 has the character, not whether cmd gives it a meaning: & % ^ ;
    // and = pass here, as do №, Ё and the box lines. first.cpp has no folder at all.
    for (const char* path : {"D:\\Мои программы & 100%\\программа №1.cpp", "D:\\Work\\a&b^c(d)!e;f,g=h.cpp",
                             "D:\\Work\\╔═╗ ░▒▓ ё Ё °.cpp", "first.cpp"}) {
        EXPECT_EQ(Refusal(WindowsState(path), {.toolchain = true, .programFolder = true}), "") << path;
    }
}

#ifndef _WIN32

class BatchFileNamesWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDir = std::filesystem::current_path();
        // The process number and the test's name keep runs side by side out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("zevra-batchnames-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The writers may have made the folder current, so the test leaves it before removing it,
        // and later tests start where this one did.
        std::filesystem::current_path(savedDir);
        std::filesystem::remove_all(folder);
    }

    class NoProcess : public Platform::ConsoleProcess {
    public:
        void SetCommandLine(const std::string&) override { ADD_FAILURE(); }
        std::string CommandLine() const override { return {}; }
        void Start() override { ADD_FAILURE(); }
        void WaitForEnd() override {}
    };

    std::filesystem::path savedDir;
    std::filesystem::path folder;
    NoProcess process;
};

TEST_F(BatchFileNamesWriteTest, RefusedNameSavesNothingAndWritesNoBatchFile)
{
    const std::string source = (folder / "Тест café.cpp").string();
    Platform::WriteWholeFile(source, "old\r\n");
    Routines::ProgramState state = WindowsState(source);
    state.DirGCC.clear();
    for (const bool compileRun : {true, false}) {
        Routines::BuildContext context{state, "new", false, false, process, {}};
        if (compileRun)
            EXPECT_THROW(Routines::WriteCompileRunBat(context, DocumentKind::Cpp), Routines::ZevraError);
        else
            EXPECT_THROW(Routines::WriteRunBat(context, DocumentKind::Cpp), Routines::ZevraError);
        // The old text on disk shows that the check comes before the save: the context carries
        // "new", which a save would have put there.
        EXPECT_EQ(Platform::ReadWholeFile(source), "old\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "compile_run.bat"));
        EXPECT_FALSE(std::filesystem::exists(folder / "run.bat"));
        // A writer that goes through leaves the document's folder current; a refused one must not
        // get that far.
        EXPECT_EQ(std::filesystem::current_path(), savedDir);
    }
}

TEST_F(BatchFileNamesWriteTest, ShScriptKeepsTheNameExactly)
{
    Routines::ProgramState state;
    state.OsTag = "linux";
    state.PathDelim = "/";
    state.BinSubdir = "/bin/";
    state.CompileRunBatName = "compile_run.sh";
    state.RunBatName = "run.sh";
    state.ExeDir = folder.string() + "/";
    state.FilePath = (folder / "x＆echo＞PWNED1.txt＆.cpp").string();
    Routines::BuildContext context{state, "int main() {}", false, false, process, {}};
    Routines::WriteCompileRunBat(context, DocumentKind::Cpp);
    const std::string script = Platform::ReadWholeFile((folder / "compile_run.sh").string());
    // Full-width ＆ and ＞ mean nothing to sh, so the names stand there unquoted and unchanged; with
    // no DirGCC set the row begins with a bare g++.
    EXPECT_NE(script.find("g++ x＆echo＞PWNED1.txt＆.cpp -o x＆echo＞PWNED1.txt＆.exe"), std::string::npos) << script;
}

#endif

} // namespace
