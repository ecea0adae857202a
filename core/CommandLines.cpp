/*
 * Builds the command lines for compiling, stripping, compressing, running and batch files as plain
 * strings, starting nothing. OsTag picks a CommandSyntax, and callers pass it back in, so that
 * QuoteFor quotes each name for whatever will parse the line.
 */
#include "core/CommandLines.h"

#include "core/BuildNames.h"

namespace Routines {
namespace {

bool IsWindows(const ProgramState& state)
{
    return state.OsTag == "win";
}

// A tool named with its folder, e.g. "D:\Edu\MinGW\bin\" + "g++", quoted as one word.
std::string Program(const std::string& folder, const char* tool, CommandSyntax syntax)
{
    // The folder is joined to the tool as it stands, so it must already end in its separator.
    return QuoteFor(syntax, folder + tool);
}

const char* CompilerName(DocumentKind kind)
{
    // Every kind but C gets g++, the header kind included.
    return kind == DocumentKind::C ? "gcc" : "g++";
}

} // namespace

CommandSyntax ProcessSyntax(const ProgramState& state)
{
    // Any tag other than "win" counts as a POSIX system.
    return IsWindows(state) ? CommandSyntax::WindowsCommandLine : CommandSyntax::PosixShell;
}

CommandSyntax ScriptSyntax(const ProgramState& state)
{
    return IsWindows(state) ? CommandSyntax::CmdBatch : CommandSyntax::PosixShell;
}

std::string CompileLine(const std::string& toolBinDir, DocumentKind kind, const std::string& sourceName,
                        const std::string& baseName, CommandSyntax syntax)
{
    std::string line = Program(toolBinDir, CompilerName(kind), syntax);
    // Both branches also supply the blank before the source name; for C, -w turns the compiler's
    // warnings off.
    line += kind == DocumentKind::C ? " -w " : " ";
    line += QuoteFor(syntax, sourceName) + " -o " + QuoteFor(syntax, ExeName(baseName));
    // Makes gcc read the source as CP866; otherwise it would take the bytes for UTF-8 and Russian
    // string literals would come out wrong.
    if (syntax == CommandSyntax::PosixShell)
        line += " -finput-charset=cp866";
    return line;
}

std::string StripLine(const std::string& toolBinDir, const std::string& baseName, CommandSyntax syntax)
{
    return Program(toolBinDir, "strip", syntax) + " " + QuoteFor(syntax, ExeName(baseName));
}

std::string CompressLine(const std::string& folder, const std::string& baseName, CommandSyntax syntax)
{
    return Program(folder, "upx", syntax) + " " + QuoteFor(syntax, ExeName(baseName));
}

std::string VersionLine(const std::string& toolBinDir, DocumentKind kind, CommandSyntax syntax)
{
    return Program(toolBinDir, CompilerName(kind), syntax) + " --version ";
}

std::string RunLine(const std::string& baseName, CommandSyntax syntax)
{
    // A shell looks up a name without a slash in PATH, not in the current folder, hence the "./".
    if (syntax == CommandSyntax::PosixShell)
        return QuoteFor(syntax, "./" + ExeName(baseName));
    return QuoteFor(syntax, ExeName(baseName));
}

std::string BatchStartLine(const std::string& batchName, CommandSyntax syntax)
{
    // Passing the file to sh means it needs no execute permission, and "./" keeps a name starting
    // with a dash from being read as an option.
    if (syntax == CommandSyntax::PosixShell)
        return "/bin/sh " + QuoteFor(syntax, "./" + batchName);
    return QuoteFor(syntax, batchName);
}

} // namespace Routines
