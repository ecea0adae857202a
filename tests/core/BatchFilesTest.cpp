// The rows of compile_run and run, exactly; their bytes on both systems; the
// writers; and a written compile_run.sh run by sh to its end.
#include "core/build/BatchFiles.h"
#include "core/build/BuildReport.h"
#include "core/build/CommandLines.h"

#include "base/Errors.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Routines::CommandSyntax;
using Routines::DocumentKind;
using Rows = std::vector<std::string>;

// The full C++ form, compared byte for byte: "echo. " and "echo." are different rows here. Tests
// refer to it by index: 4 is the version, 9 the compile row, 11 strip, 13 upx, 20 the program and
// 24 the pause.
const Rows kCompileRunCpp = {
    "echo off",
    "",
    "echo ----------------------Версия компилятора g++ -----------",
    "echo. ",
    "D:\\Edu\\MinGW\\bin\\g++ --version ",
    "echo.",
    "echo ------------------------------------------------------- ",
    "echo ------------------------Компиляция программы----------- ",
    "echo. ",
    "D:\\Edu\\MinGW\\bin\\g++ first.cpp -o first.exe",
    "echo. ",
    "D:\\Edu\\MinGW\\bin\\strip first.exe",
    "echo.",
    "D:\\Edu\\upx first.exe",
    "echo.",
    "echo ------------------------Конец компиляции----------------",
    "echo.",
    "echo. ",
    "echo ------------------------Запуск программы----------------",
    "echo. ",
    "first.exe",
    "echo. ",
    "echo ------------------------Конец программы-----------------",
    "echo. ",
    "pause",
};

// The input that gives kCompileRunCpp exactly; tests copy it and change a part, so a change here
// has to go with a change of the rows above. toolBinDir and exeDir end in a delimiter, since the
// rows put the tool's name straight after them.
Routines::CompileRunRows WorkedExample()
{
    Routines::CompileRunRows rows;
    rows.kind = DocumentKind::Cpp;
    rows.toolBinDir = "D:\\Edu\\MinGW\\bin\\";
    rows.exeDir = "D:\\Edu\\";
    rows.sourceName = "first.cpp";
    rows.baseName = "first";
    rows.strip = true;
    rows.compress = true;
    return rows;
}

// Counts UTF-8 characters.
std::size_t Characters(const std::string& text)
{
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted: "Запуск" is 12 bytes
    // but 6 characters.
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(BatchFilesTest, CompileRunHasAllTwentyFiveRows)
{
    EXPECT_EQ(Routines::CompileRunBatRows(WorkedExample(), CommandSyntax::CmdBatch), kCompileRunCpp);
    for (const std::size_t banner : {2, 6, 7, 15, 18, 22})
        EXPECT_EQ(Characters(kCompileRunCpp[banner]), 61u) << kCompileRunCpp[banner];
}

TEST(BatchFilesTest, LeftOutRowsLeaveNoGap)
{
    // C kind, empty DirGCC, strip only: 24 rows.
    Routines::CompileRunRows rows;
    // toolBinDir and compress are left at their defaults: the tools are expected without a folder
    // and the upx row is missing, 25 - 1 = 24.
    rows.kind = DocumentKind::C;
    rows.exeDir = "D:\\Edu\\";
    rows.sourceName = "prog.c";
    rows.baseName = "prog";
    rows.strip = true;
    const Rows c = Routines::CompileRunBatRows(rows, CommandSyntax::CmdBatch);
    ASSERT_EQ(c.size(), 24u);
    EXPECT_EQ(c[2], "echo ----------------------Версия компилятора gcc -----------");
    EXPECT_EQ(c[4], "gcc --version ");
    EXPECT_EQ(c[9], "gcc -w prog.c -o prog.exe");
    EXPECT_EQ(c[11], "strip prog.exe");
    // Rows 12 and 13 of this result are the blank lines that stood on both sides of the upx row;
    // both stay, and the closing banner moves from 15 to 14.
    EXPECT_EQ(c[12], "echo.");
    EXPECT_EQ(c[13], "echo.");
    EXPECT_EQ(c[14], "echo ------------------------Конец компиляции----------------");

    // C++ kind, neither box: 23 rows, "echo. ", "echo.", "echo." in a row.
    Routines::CompileRunRows none = WorkedExample();
    none.strip = none.compress = false;
    const Rows cpp = Routines::CompileRunBatRows(none, CommandSyntax::CmdBatch);
    Rows expected = kCompileRunCpp;
    // From the back: with row 13 gone, 11 is still the strip row. The other order would shift upx
    // to 12.
    expected.erase(expected.begin() + 13);
    expected.erase(expected.begin() + 11);
    EXPECT_EQ(cpp, expected);
    EXPECT_EQ(Rows(cpp.begin() + 10, cpp.begin() + 13), (Rows{"echo. ", "echo.", "echo."}));

    // upx only: 24 rows, the upx row names ExeDir.
    Routines::CompileRunRows upx = WorkedExample();
    upx.strip = false;
    const Rows compressed = Routines::CompileRunBatRows(upx, CommandSyntax::CmdBatch);
    ASSERT_EQ(compressed.size(), 24u);
    EXPECT_EQ(compressed[12], "D:\\Edu\\upx first.exe");
}

TEST(BatchFilesTest, RunHasTenRows)
{
    const Rows expected = {
        "echo off",
        "",
        "echo. ",
        "echo ------------------------Запуск программы----------------",
        "echo. ",
        "first.c.exe",
        "echo. ",
        "echo ------------------------Конец программы-----------------",
        "echo. ",
        "pause",
    };
    EXPECT_EQ(Routines::RunBatRows("first.c", CommandSyntax::CmdBatch), expected);
}

TEST(BatchFilesTest, NamesThatLookLikeOptionsGetTheCurrentFolderInEveryRow)
{
    Routines::CompileRunRows rows = WorkedExample();
    rows.sourceName = "-first.cpp";
    // Both names begin with a hyphen, which the tools would read as an option; the folder in front
    // makes it a file name. The four rows that hold a name change, the other 21 stay.
    rows.baseName = "-first";
    Rows expected = kCompileRunCpp;
    expected[9] = "D:\\Edu\\MinGW\\bin\\g++ .\\-first.cpp -o .\\-first.exe";
    expected[11] = "D:\\Edu\\MinGW\\bin\\strip .\\-first.exe";
    expected[13] = "D:\\Edu\\upx .\\-first.exe";
    expected[20] = ".\\-first.exe";
    EXPECT_EQ(Routines::CompileRunBatRows(rows, CommandSyntax::CmdBatch), expected);
    EXPECT_EQ(Routines::RunBatRows("-x", CommandSyntax::CmdBatch)[5], ".\\-x.exe");
    // Here "@" is a matter for cmd, which takes it at the start of a row as the sign not to echo
    // the row.
    EXPECT_EQ(Routines::RunBatRows("@x", CommandSyntax::CmdBatch)[5], ".\\@x.exe");

    const Rows sh = Routines::CompileRunBatRows(rows, CommandSyntax::PosixShell);
    // The shell rows have quotes of their own kind: the backslashes in the tool's path call for
    // single quotes, the plain names do not. The added option tells g++ that the source is in
    // CP866.
    EXPECT_EQ(sh[9], "'D:\\Edu\\MinGW\\bin\\g++' ./-first.cpp -o ./-first.exe -finput-charset=cp866");
    EXPECT_EQ(sh[20], "./-first.exe");
    EXPECT_EQ(Routines::RunBatRows("-x", CommandSyntax::PosixShell)[5], "./-x.exe");
    EXPECT_EQ(Routines::RunBatRows("@x", CommandSyntax::PosixShell)[5], "'./@x.exe'");

    // gcc reads a file beside a source named "@first.cpp" as its options,
    // whatever comes in front of the name: such a source is refused.
    rows.sourceName = "@first.cpp";
    rows.baseName = "@first";
    for (const CommandSyntax syntax : {CommandSyntax::CmdBatch, CommandSyntax::PosixShell}) {
        try {
            Routines::CompileRunBatRows(rows, syntax);
            ADD_FAILURE() << "a source beginning with @ gave batch rows";
        } catch (const Routines::BuildProblem& refusal) {
            EXPECT_STREQ(refusal.what(), "Имя файла не может начинаться с \"@\": переименуйте файл.");
        }
    }
}

// cmd.exe runs a row that begins with one of its own command names as that
// command ("echo.exe" prints "exe", "cls.exe" clears the console), so the
// program's row gets the folder in front; names that only look alike, the
// direct line and the sh rows stay exactly as they were.
TEST(BatchFilesTest, ProgramsNamedLikeCmdsOwnCommandsRunWithTheFolderInFront)
{
    // Each entry pairs a base name with its program row. The command word ends at a character such
    // as a dot, plus, bracket, blank, semicolon or equals sign, so "set.1" is set to cmd while
    // "setup" and "time_2" are not. A blank, semicolon or equals sign also brings the quotes,
    // which go around the folder too.
    const struct {
        const char* baseName;
        const char* row;
    } cases[] = {
        {"echo", ".\\echo.exe"},     {"ECHO", ".\\ECHO.exe"},       {"Cls", ".\\Cls.exe"},
        {"rem", ".\\rem.exe"},       {"cd", ".\\cd.exe"},           {"path", ".\\path.exe"},
        {"exit", ".\\exit.exe"},     {"time", ".\\time.exe"},       {"date", ".\\date.exe"},
        {"set.1", ".\\set.1.exe"},   {"title+2", ".\\title+2.exe"}, {"dir[3]", ".\\dir[3].exe"},
        {"type=4", "\".\\type=4.exe\""}, {"if", ".\\if.exe"},           {"help", ".\\help.exe"},
        {"echo 1", "\".\\echo 1.exe\""}, {"start;x", "\".\\start;x.exe\""},
        {"  echo x", "\".\\  echo x.exe\""}, // cmd skips the blanks before the command word
        // Not cmd's: the command word goes on past the name.
        {"echo1", "echo1.exe"},       {"echoes", "echoes.exe"},       {"setup", "setup.exe"},
        {"cdrom", "cdrom.exe"},       {"time_2", "time_2.exe"},       {"эхо", "эхо.exe"},
        {"first", "first.exe"},       {"pathfinder", "pathfinder.exe"}, {"x.echo", "x.echo.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseName);
        EXPECT_EQ(Routines::RunBatRows(c.baseName, CommandSyntax::CmdBatch)[5], c.row);
        Routines::CompileRunRows rows = WorkedExample();
        rows.sourceName = std::string(c.baseName) + ".cpp";
        rows.baseName = c.baseName;
        EXPECT_EQ(Routines::CompileRunBatRows(rows, CommandSyntax::CmdBatch)[20], c.row);
        const std::string exe = std::string(c.baseName) + ".exe";
        // The line for a direct start gets no folder, just quotes where a blank, semicolon or
        // equals sign calls for them: "type=4" gives type=4.exe in quotes, "echo" gives echo.exe
        // bare.
        EXPECT_EQ(Routines::RunLine(c.baseName, CommandSyntax::WindowsCommandLine),
                  exe.find_first_of(" ;=") == std::string::npos ? exe : "\"" + exe + "\"");
    }
    EXPECT_EQ(Routines::RunBatRows("echo", CommandSyntax::PosixShell)[5], "./echo.exe");
    Routines::CompileRunRows rows = WorkedExample();
    rows.sourceName = "echo.cpp";
    rows.baseName = "echo";
    // As an argument of g++ the name is no command word, so the compile row keeps it bare.
    EXPECT_EQ(Routines::CompileRunBatRows(rows, CommandSyntax::CmdBatch)[9],
              "D:\\Edu\\MinGW\\bin\\g++ echo.cpp -o echo.exe");
}

TEST(BatchFilesTest, CmdFileIsCp866WithCrLfAfterEveryRowAndNoByteOrderMark)
{
    // Each Cyrillic letter of "Запуск" becomes one CP866 byte, the first of them 0x87; the empty
    // row leaves two CR LF pairs side by side.
    const std::string bytes = Routines::BatchFileBytes({"echo off", "", "echo Запуск", "pause"}, CommandSyntax::CmdBatch);
    EXPECT_EQ(bytes, std::string("echo off\r\n\r\necho \x87\xA0\xAF\xE3\xE1\xAA\r\npause\r\n"));
}

TEST(BatchFilesTest, ShScriptKeepsTheBannersWithLfAndWaitsForAKey)
{
    const Rows sh = Routines::CompileRunBatRows(WorkedExample(), CommandSyntax::PosixShell);
    ASSERT_EQ(sh.size(), 25u);
    EXPECT_EQ(sh[0], "#!/bin/sh");
    // "echo. " of cmd becomes "echo " and "echo." becomes "echo", so the trailing blank survives
    // the change of syntax and the row numbers stay the same in both.
    EXPECT_EQ(sh[3], "echo ");
    EXPECT_EQ(sh[5], "echo");
    for (const std::size_t banner : {2, 6, 7, 15, 18, 22})
        EXPECT_EQ(sh[banner], kCompileRunCpp[banner]);
    EXPECT_EQ(sh[20], "./first.exe");
    EXPECT_NE(sh[24].find("нажмите любую клавишу"), std::string::npos);
    // The same word stays UTF-8 here, and LF alone ends a row: a CR after #!/bin/sh would become
    // part of the interpreter's name.
    const std::string bytes = Routines::BatchFileBytes({"#!/bin/sh", "echo Запуск"}, CommandSyntax::PosixShell);
    EXPECT_EQ(bytes, "#!/bin/sh\necho Запуск\n");
}

#ifndef _WIN32

class BatchFilesWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDir = std::filesystem::current_path();
        // The folder's name has blanks and Cyrillic, so the writers are tried on such a path. The
        // unique part is the parent, so the clean-up before and after the test removes that.
        folder = std::filesystem::temp_directory_path() /
                 ("zevra-batch-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                 "Папка с пробелом";
        std::filesystem::remove_all(folder.parent_path());
        std::filesystem::create_directories(folder);
        state.OsTag = "linux";
        state.PathDelim = "/";
        state.BinSubdir = "/bin/";
        state.CompileRunBatName = "compile_run.sh";
        state.RunBatName = "run.sh";
        state.ExeDir = folder.string() + "/";
        state.FilePath = (folder / "hello.cpp").string();
    }
    void TearDown() override
    {
        std::filesystem::current_path(savedDir);
        std::filesystem::remove_all(folder.parent_path());
    }

    class NoProcess : public Platform::ConsoleProcess {
    public:
        void SetCommandLine(const std::string&) override { ADD_FAILURE() << "nothing is started by a writer"; }
        std::string CommandLine() const override { return {}; }
        void Start() override { ADD_FAILURE(); }
        void WaitForEnd() override {}
    };

    Routines::BuildContext Context(const std::string& text)
    {
        return Routines::BuildContext{state, text, false, false, process, {}, {}};
    }

    std::filesystem::path savedDir;
    std::filesystem::path folder;
    Routines::ProgramState state;
    NoProcess process;
};

std::string ShellOutput(const std::string& command)
{
    // Reads in pieces of up to 511 bytes, so a long line comes in several. A pipe that could not
    // be opened gives an empty text, and the exit status is dropped: callers judge by the output.
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    if (pipe)
        ::pclose(pipe);
    return output;
}

TEST_F(BatchFilesWriteTest, WrittenCompileRunScriptRunsToItsEndWithSh)
{
    const std::string program = "#include <iostream>\nint main() { std::cout << \"Привет, мир\" << std::endl; }";
    Routines::BuildContext context = Context(program);
    context.stripChecked = true;
    Routines::WriteCompileRunBat(context, DocumentKind::Cpp);

    EXPECT_EQ(std::filesystem::current_path(), folder);
    // The save turns LF into CR LF, writes the Cyrillic as CP866 and ends the last line, which the
    // text in the context left open.
    EXPECT_EQ(Platform::ReadWholeFile((folder / "hello.cpp").string()),
              "#include <iostream>\r\nint main() { std::cout << \"\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0\" << std::endl; }\r\n");
    const std::string script = Platform::ReadWholeFile((folder / "compile_run.sh").string());
    EXPECT_EQ(script.find('\r'), std::string::npos);
    EXPECT_EQ(script.rfind("#!/bin/sh\n\necho ----------------------Версия компилятора g++ -----------\n", 0), 0u);

    // With /dev/null as input the wait for a key at the end meets the end of input at once. The
    // quoting protects the blanks in the folder's name from the shell that popen starts.
    const std::string output = ShellOutput("cd " + Routines::QuoteForSh(folder.string()) + " && /bin/sh ./compile_run.sh </dev/null 2>&1");
    const auto start = output.find("Запуск программы");
    const auto greeting = output.find("Привет, мир");
    const auto end = output.find("Конец программы");
    ASSERT_NE(start, std::string::npos) << output;
    EXPECT_LT(start, greeting) << output;
    // A missing greeting would be npos, the largest value, and fail this comparison.
    EXPECT_LT(greeting, end) << output;
    EXPECT_NE(output.find("нажмите любую клавишу", end), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(folder / "hello.exe"));
}

TEST_F(BatchFilesWriteTest, RunScriptSavesTheDocumentButCompilesNothing)
{
    // The name ends in .cpp but the kind is C, and the program's row is expected as first.c.exe,
    // not first.exe: the kind and not the ending decides what is cut from the name.
    state.FilePath = (folder / "first.cpp").string();
    Routines::BuildContext context = Context("int main() {}");
    Routines::WriteRunBat(context, DocumentKind::C);
    const std::string script = Platform::ReadWholeFile((folder / "run.sh").string());
    EXPECT_NE(script.find("\n./first.c.exe\n"), std::string::npos) << script;
    EXPECT_TRUE(std::filesystem::exists(folder / "first.cpp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "compile_run.sh"));
}

TEST_F(BatchFilesWriteTest, FailuresReachTheCallerAndWriteNothing)
{
    // A folder that is gone: nothing saved, nothing written.
    state.FilePath = (folder / "gone" / "a.c").string();
    Routines::BuildContext context = Context("x");
    EXPECT_THROW(Routines::WriteCompileRunBat(context, DocumentKind::C), Routines::IoError);
    EXPECT_FALSE(std::filesystem::exists(folder / "compile_run.sh"));

    // The document cannot be written (a folder stands in its place): no script.
    std::filesystem::create_directory(folder / "dir.c");
    // A folder named like the document makes the save fail. The missing run.sh shows that the save
    // comes first and that no script is written after a failed one.
    state.FilePath = (folder / "dir.c").string();
    EXPECT_THROW(Routines::WriteRunBat(context, DocumentKind::C), Routines::IoError);
    EXPECT_FALSE(std::filesystem::exists(folder / "run.sh"));

    // The script cannot be written: the failure reaches the caller.
    std::filesystem::create_directory(folder / "compile_run.sh");
    // This time the document can be saved, so the failure comes from the script, whose name a
    // folder has taken.
    state.FilePath = (folder / "a.c").string();
    EXPECT_THROW(Routines::WriteCompileRunBat(context, DocumentKind::C), Routines::IoError);
}

TEST_F(BatchFilesWriteTest, Utf8AndCp866SourcesPrintTheSameCyrillic)
{
    const std::string program = "#include <iostream>\nint main() { std::cout << \"Привет, мир ╔═╗\" << std::endl; }";
    std::string outputs[2];
    const Routines::TextEncoding encodings[2] = {Routines::TextEncoding::Cp866, Routines::TextEncoding::Utf8};
    for (int i = 0; i < 2; ++i) {
        state.FileEncoding = {encodings[i], false, false};
        Routines::BuildContext context = Context(program);
        Routines::WriteCompileRunBat(context, DocumentKind::Cpp);
        const std::string source = Platform::ReadWholeFile((folder / "hello.cpp").string());
        // The search is for UTF-8 bytes, so it must fail in the CP866 source of round 0 and
        // succeed in round 1.
        EXPECT_EQ(source.find("Привет") != std::string::npos, i == 1) << "the source is written in its own encoding";
        // Otherwise a failed second compile could run the first program again and the outputs
        // would still agree.
        std::filesystem::remove(folder / "hello.exe");
        const std::string output = ShellOutput("cd " + Routines::QuoteForSh(folder.string()) + " && /bin/sh ./compile_run.sh </dev/null 2>&1");
        const auto start = output.find("Запуск программы");
        ASSERT_NE(start, std::string::npos) << output;
        // The part before the banner holds the output of the compile rows, so just what the
        // program prints is compared.
        outputs[i] = output.substr(start, output.find("Конец программы") - start);
    }
    // Equal outputs could both be wrong, so one of them is also held against the text itself.
    EXPECT_NE(outputs[0].find("Привет, мир ╔═╗"), std::string::npos) << outputs[0];
    EXPECT_EQ(outputs[0], outputs[1]);
}

#endif

} // namespace
