#include "core/build/CommandLines.h"

#include "core/build/BuildNames.h"
#include "core/build/BuildReport.h"
#include "core/build/CmdOwnCommands.h"

namespace Routines {
namespace {

bool IsWindows(const ProgramState& state)
{
    return state.OsTag == "win";
}

// A tool named with its folder, e.g. "D:\Edu\MinGW\bin\" + "g++", quoted as one word.
std::string Program(const std::string& folder, const char* tool, CommandSyntax syntax)
{
    return QuoteFor(syntax, folder + tool);
}

// A file name as one argument of the tool. A name that begins with "@" or "-"
// would be read as a response file or an option (by gcc, strip and upx, and
// cmd drops a leading "@" of a command), so it gets the current folder in
// front; every other name stays exactly as it is.
std::string FileArgument(const std::string& name, CommandSyntax syntax)
{
    return QuoteFor(syntax, CurrentFolderName(name, syntax));
}

const char* CompilerName(DocumentKind kind)
{
    return kind == DocumentKind::C ? "gcc" : "g++";
}

} // namespace

std::string CurrentFolderName(const std::string& name, CommandSyntax syntax)
{
    if (name.empty() || (name[0] != '@' && name[0] != '-'))
        return name;
    return (syntax == CommandSyntax::PosixShell ? "./" : ".\\") + name;
}

CommandSyntax ProcessSyntax(const ProgramState& state)
{
    return IsWindows(state) ? CommandSyntax::WindowsCommandLine : CommandSyntax::PosixShell;
}

CommandSyntax ScriptSyntax(const ProgramState& state)
{
    return IsWindows(state) ? CommandSyntax::CmdBatch : CommandSyntax::PosixShell;
}

std::string CompileLine(const std::string& toolBinDir, DocumentKind kind, const std::string& sourceName,
                        const std::string& baseName, CommandSyntax syntax, TextEncoding sourceEncoding)
{
    // The compiler proper is handed the bare name once more (as the value of
    // -dumpbase), whatever folder the line puts in front, and reads
    // "@rsp.cpp" as the options in the file "rsp.cpp" beside it: no form of
    // the name is safe with every compiler version.
    if (!sourceName.empty() && sourceName[0] == '@')
        throw BuildProblem(SourceNameWithAtText());
    std::string line = Program(toolBinDir, CompilerName(kind), syntax);
    line += kind == DocumentKind::C ? " -w " : " ";
    line += FileArgument(sourceName, syntax) + " -o " + FileArgument(ExeName(baseName), syntax);
    if (syntax == CommandSyntax::PosixShell && sourceEncoding != TextEncoding::Utf8)
        line += sourceEncoding == TextEncoding::Cp1251 ? " -finput-charset=cp1251" : " -finput-charset=cp866";
    return line;
}

std::string StripLine(const std::string& toolBinDir, const std::string& baseName, CommandSyntax syntax)
{
    return Program(toolBinDir, "strip", syntax) + " " + FileArgument(ExeName(baseName), syntax);
}

std::string CompressLine(const std::string& folder, const std::string& baseName, CommandSyntax syntax)
{
    return Program(folder, "upx", syntax) + " " + FileArgument(ExeName(baseName), syntax);
}

std::string VersionLine(const std::string& toolBinDir, DocumentKind kind, CommandSyntax syntax)
{
    return Program(toolBinDir, CompilerName(kind), syntax) + " --version ";
}

std::string RunLine(const std::string& baseName, CommandSyntax syntax)
{
    const std::string program = ExeName(baseName);
    if (syntax == CommandSyntax::PosixShell)
        return QuoteFor(syntax, "./" + program);
    // A batch row "echo.exe" is cmd's own echo: the folder in front makes
    // it the program of the current folder.
    if (syntax == CommandSyntax::CmdBatch && CmdTakesForItsOwnCommand(program))
        return QuoteFor(syntax, ".\\" + program);
    return FileArgument(program, syntax);
}

std::string BatchStartLine(const std::string& batchName, CommandSyntax syntax)
{
    if (syntax == CommandSyntax::PosixShell)
        return "/bin/sh " + QuoteFor(syntax, "./" + batchName);
    return QuoteFor(syntax, batchName);
}

} // namespace Routines
