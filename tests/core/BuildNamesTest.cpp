// The names cut by the kind and every command line of the build, byte for
// byte, on both systems.
#include "core/build/BuildNames.h"
#include "core/build/BuildReport.h"
#include "core/build/CommandLines.h"

#include <gtest/gtest.h>

namespace {

using Routines::CommandSyntax;
using Routines::DocumentKind;

TEST(BuildNamesTest, BaseNameIsCutByTheKindNotByTheExtension)
{
    struct Case {
        const char* filePath;
        DocumentKind kind;
        const char* sourceName;
        const char* baseName;
    };
    // The Cyrillic rows tell characters from bytes: прим.c has six characters, and taking off four
    // leaves пр, while a cut of four UTF-8 bytes would leave при. A path without a slash is its
    // own source name, and an empty path stays empty through both steps.
    const Case cases[] = {
        {"/work/prog.c", DocumentKind::C, "prog.c", "prog"},
        {"/work/first.cpp", DocumentKind::Cpp, "first.cpp", "first"},
        {"/work/first.cpp", DocumentKind::C, "first.cpp", "first.c"},
        {"/work/a.c", DocumentKind::Cpp, "a.c", ""},
        {"/work/ab.c", DocumentKind::Cpp, "ab.c", ""},
        {"/work/.c", DocumentKind::C, ".c", ""},
        {"/home/pupil/мой файл.cpp", DocumentKind::Cpp, "мой файл.cpp", "мой файл"},
        {"/home/pupil/прим.c", DocumentKind::Cpp, "прим.c", "пр"}, // characters, not bytes
        {"prog.c", DocumentKind::C, "prog.c", "prog"},
        {"", DocumentKind::C, "", ""},
    };
    for (const Case& c : cases) {
        // The loop goes on after a failed EXPECT, so the trace is what ties a failure to its row.
        SCOPED_TRACE(c.filePath);
        const std::string sourceName = Routines::SourceName(c.filePath);
        EXPECT_EQ(sourceName, c.sourceName);
        // BaseName is given the result of SourceName, not the path, so a wrong source name shows
        // up here as well.
        EXPECT_EQ(Routines::BaseName(sourceName, c.kind), c.baseName);
        // The std::string is needed, as two C strings cannot be joined with +. An empty base name
        // still gives ".exe".
        EXPECT_EQ(Routines::ExeName(Routines::BaseName(sourceName, c.kind)), std::string(c.baseName) + ".exe");
    }
}

TEST(BuildNamesTest, ToolBinDirIsEmptyOrTheFolderWithBin)
{
    Routines::ProgramState state;
    state.BinSubdir = "\\bin\\";
    // This check has to come before DirGCC is set: with no compiler folder the result is empty
    // even though BinSubdir is filled, and the tools are then called by their bare names.
    EXPECT_EQ(Routines::ToolBinDir(state), "");
    state.DirGCC = "D:\\Edu\\MinGW";
    // The two fields are joined as they stand. The separators come from BinSubdir, and its last
    // one lets a tool's name be appended directly.
    EXPECT_EQ(Routines::ToolBinDir(state), "D:\\Edu\\MinGW\\bin\\");
    state.BinSubdir = "/bin/";
    state.DirGCC = "/opt/mingw";
    EXPECT_EQ(Routines::ToolBinDir(state), "/opt/mingw/bin/");
}

TEST(BuildNamesTest, WorkedExampleOnWindowsIsByteExact)
{
    const std::string bin = "D:\\Edu\\MinGW\\bin\\";
    const auto direct = CommandSyntax::WindowsCommandLine;
    const auto batch = CommandSyntax::CmdBatch;
    // For names without special characters both Windows syntaxes must give the same text; a
    // percent sign is one case where they part.
    for (const CommandSyntax syntax : {direct, batch}) {
        EXPECT_EQ(Routines::CompileLine(bin, DocumentKind::Cpp, "first.cpp", "first", syntax),
                  "D:\\Edu\\MinGW\\bin\\g++ first.cpp -o first.exe");
        EXPECT_EQ(Routines::StripLine(bin, "first", syntax), "D:\\Edu\\MinGW\\bin\\strip first.exe");
        // The space after --version belongs to the expected bytes, for both compilers.
        EXPECT_EQ(Routines::VersionLine(bin, DocumentKind::Cpp, syntax), "D:\\Edu\\MinGW\\bin\\g++ --version ");
        EXPECT_EQ(Routines::VersionLine(bin, DocumentKind::C, syntax), "D:\\Edu\\MinGW\\bin\\gcc --version ");
        EXPECT_EQ(Routines::RunLine("first", syntax), "first.exe");
        // The kind, not the extension, picks the compiler: C gives gcc with -w even for a .cpp
        // source. The base name first.c is what BaseName cuts from first.cpp for C, hence
        // first.c.exe.
        EXPECT_EQ(Routines::CompileLine(bin, DocumentKind::C, "first.cpp", "first.c", syntax),
                  "D:\\Edu\\MinGW\\bin\\gcc -w first.cpp -o first.c.exe");
    }
    EXPECT_EQ(Routines::CompressLine("", "first", direct), "upx first.exe");
    EXPECT_EQ(Routines::CompressLine("D:\\Edu\\", "first", batch), "D:\\Edu\\upx first.exe");
    EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, "first.cpp", "first", direct), "g++ first.cpp -o first.exe");
    EXPECT_EQ(Routines::CompileLine("", DocumentKind::C, "prog.c", "prog", direct), "gcc -w prog.c -o prog.exe");
    EXPECT_EQ(Routines::StripLine("", "prog", direct), "strip prog.exe");
    // An empty base name, as a.c gets when taken as Cpp, is still built into a line, with .exe as
    // the program.
    EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, "a.c", "", direct), "g++ a.c -o .exe");
    EXPECT_EQ(Routines::BatchStartLine("compile_run.bat", direct), "compile_run.bat");
}

TEST(BuildNamesTest, LinuxLinesReadCp866AndRunFromTheCurrentFolder)
{
    const auto sh = CommandSyntax::PosixShell;
    EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, "first.cpp", "first", sh),
              "g++ first.cpp -o first.exe -finput-charset=cp866");
    EXPECT_EQ(Routines::CompileLine("/opt/mingw/bin/", DocumentKind::C, "prog.c", "prog", sh),
              "/opt/mingw/bin/gcc -w prog.c -o prog.exe -finput-charset=cp866");
    // A POSIX shell looks up a command without a slash on PATH only, so the program needs "./" to
    // be found in the current folder.
    EXPECT_EQ(Routines::RunLine("first", sh), "./first.exe");
    // The quotes go round the prefix and the name together, so the shell sees one word.
    EXPECT_EQ(Routines::RunLine("my prog", sh), "'./my prog.exe'");
    // Here the program is an operand and not the command, so it needs no "./".
    EXPECT_EQ(Routines::CompressLine("", "first", sh), "upx first.exe");
    // The script is handed to /bin/sh as an argument, so it can run without the execute
    // permission.
    EXPECT_EQ(Routines::BatchStartLine("compile_run.sh", sh), "/bin/sh ./compile_run.sh");
}

TEST(BuildNamesTest, LinuxInputCharsetFollowsTheDocumentsEncodingWindowsLinesNeverChange)
{
    using Routines::TextEncoding;
    // UTF-8 is what gcc expects of a source by default, so that row has no charset option. Only
    // the POSIX text is listed, because the Windows text is one and the same for the three
    // encodings.
    const struct {
        TextEncoding encoding;
        const char* posix;
    } cases[] = {
        {TextEncoding::Cp866, "g++ first.cpp -o first.exe -finput-charset=cp866"},
        {TextEncoding::Cp1251, "g++ first.cpp -o first.exe -finput-charset=cp1251"},
        {TextEncoding::Utf8, "g++ first.cpp -o first.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, "first.cpp", "first", CommandSyntax::PosixShell, c.encoding),
                  c.posix);
        for (const CommandSyntax windows : {CommandSyntax::WindowsCommandLine, CommandSyntax::CmdBatch})
            EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, "first.cpp", "first", windows, c.encoding),
                      "g++ first.cpp -o first.exe");
    }
}

TEST(BuildNamesTest, HostileNamesStayOneArgumentInEveryLine)
{
    // The tool, the source and the program are quoted one by one, while -w and -o stay bare, so
    // each remains an argument of its own.
    EXPECT_EQ(Routines::CompileLine("C:\\Program Files\\MinGW\\bin\\", DocumentKind::C, "my prog.c", "my prog",
                                    CommandSyntax::WindowsCommandLine),
              "\"C:\\Program Files\\MinGW\\bin\\gcc\" -w \"my prog.c\" -o \"my prog.exe\"");
    // In a batch file cmd expands percent signs even inside quotes, so each is doubled to stand
    // for itself. The quotes keep & from starting a second command.
    EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, "100%&x.cpp", "100%&x", CommandSyntax::CmdBatch),
              "g++ \"100%%&x.cpp\" -o \"100%%&x.exe\"");
    // Nothing can be escaped inside single quotes in sh, so the quote in the name closes the
    // string, follows as \' and opens it again: a;b'c becomes 'a;b'\''c'.
    EXPECT_EQ(Routines::CompileLine("/home/p/My Tools/bin/", DocumentKind::Cpp, "a;b'c.cpp", "a;b'c",
                                    CommandSyntax::PosixShell),
              "'/home/p/My Tools/bin/g++' 'a;b'\\''c.cpp' -o 'a;b'\\''c.exe' -finput-charset=cp866");
    // Only the part with a space is quoted; x.exe stays bare, and the Cyrillic letters pass
    // unchanged.
    EXPECT_EQ(Routines::CompressLine("D:\\Мои программы\\", "x", CommandSyntax::CmdBatch), "\"D:\\Мои программы\\upx\" x.exe");
}

// A leading "@" makes gcc, strip and upx read a response file, a leading
// "-" an option, and cmd drops a leading "@" of a command: such names get
// the current folder in front. Names with "@" or "-" elsewhere stay as they are.
TEST(BuildNamesTest, NamesThatLookLikeOptionsGetTheCurrentFolder)
{
    const auto direct = CommandSyntax::WindowsCommandLine;
    const auto batch = CommandSyntax::CmdBatch;
    const auto sh = CommandSyntax::PosixShell;
    // A null compile means that CompileLine must throw BuildProblem for this row; the other three
    // lines are expected all the same.
    struct Case {
        CommandSyntax syntax;
        const char* sourceName;
        const char* baseName;
        const char* compile;
        const char* strip;
        const char* compress;
        const char* run;
    };
    // Prefix and quotes are decided separately. In sh an "@" anywhere brings quotes, so x@- is
    // quoted without a prefix in its strip line, while -x gets the prefix and no quotes.
    const Case cases[] = {
        // gcc reads a file beside a source "@rsp.cpp" as options, whatever
        // folder comes in front of the name: no compile line is made for it.
        {direct, "@rsp.cpp", "@rsp", nullptr, "strip .\\@rsp.exe", "upx .\\@rsp.exe", ".\\@rsp.exe"},
        {batch, "@rsp.cpp", "@rsp", nullptr, "strip .\\@rsp.exe", "upx .\\@rsp.exe", ".\\@rsp.exe"},
        {sh, "@rsp.cpp", "@rsp", nullptr, "strip './@rsp.exe'", "upx './@rsp.exe'", "'./@rsp.exe'"},
        {direct, "-x.cpp", "-x", "g++ .\\-x.cpp -o .\\-x.exe", "strip .\\-x.exe", "upx .\\-x.exe", ".\\-x.exe"},
        {batch, "-my prog.cpp", "-my prog", "g++ \".\\-my prog.cpp\" -o \".\\-my prog.exe\"",
         "strip \".\\-my prog.exe\"", "upx \".\\-my prog.exe\"", "\".\\-my prog.exe\""},
        {sh, "-x.cpp", "-x", "g++ ./-x.cpp -o ./-x.exe -finput-charset=cp866", "strip ./-x.exe", "upx ./-x.exe",
         "./-x.exe"},
        // The source keeps its name when only the program would be misread, and back.
        {direct, "a.cpp", "", "g++ a.cpp -o .exe", "strip .exe", "upx .exe", ".exe"},
        {sh, "x@-.cpp", "x@-", "g++ 'x@-.cpp' -o 'x@-.exe' -finput-charset=cp866", "strip 'x@-.exe'",
         "upx 'x@-.exe'", "'./x@-.exe'"},
        {batch, "a-b.cpp", "a-b", "g++ a-b.cpp -o a-b.exe", "strip a-b.exe", "upx a-b.exe", "a-b.exe"},
        {direct, ".@x.cpp", ".@x", "g++ .@x.cpp -o .@x.exe", "strip .@x.exe", "upx .@x.exe", ".@x.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceName);
        // The null has to be sorted out first, since comparing a std::string with a null pointer
        // is undefined.
        if (c.compile != nullptr)
            EXPECT_EQ(Routines::CompileLine("", DocumentKind::Cpp, c.sourceName, c.baseName, c.syntax), c.compile);
        else
            EXPECT_THROW(Routines::CompileLine("", DocumentKind::Cpp, c.sourceName, c.baseName, c.syntax),
                         Routines::BuildProblem);
        EXPECT_EQ(Routines::StripLine("", c.baseName, c.syntax), c.strip);
        EXPECT_EQ(Routines::CompressLine("", c.baseName, c.syntax), c.compress);
        // In sh the run line has "./" for ordinary names too, and a name like -x must get it once,
        // not twice. On Windows ordinary names run without a prefix.
        EXPECT_EQ(Routines::RunLine(c.baseName, c.syntax), c.run);
    }
    // The tool's own folder is never prefixed, whatever it begins with.
    EXPECT_EQ(Routines::CompileLine("-tools/bin/", DocumentKind::C, "-a.c", "-a", sh),
              "-tools/bin/gcc -w ./-a.c -o ./-a.exe -finput-charset=cp866");
}

TEST(BuildNamesTest, SyntaxFollowsTheSystem)
{
    Routines::ProgramState state;
    state.OsTag = "win";
    // A line for starting a process and a line written into a script are separate choices: on
    // Windows they differ, because cmd reads a batch file by its own rules, while on Linux the
    // shell reads both.
    EXPECT_EQ(Routines::ProcessSyntax(state), CommandSyntax::WindowsCommandLine);
    EXPECT_EQ(Routines::ScriptSyntax(state), CommandSyntax::CmdBatch);
    state.OsTag = "linux";
    EXPECT_EQ(Routines::ProcessSyntax(state), CommandSyntax::PosixShell);
    EXPECT_EQ(Routines::ScriptSyntax(state), CommandSyntax::PosixShell);
}

} // namespace
