// Every command line and batch row of the build, with any names: parsed back
// by the rules of its receiver (sh, a Windows program, cmd.exe), each name
// is exactly one argument, a name that would read as an option or a
// response file has the current folder in front, and nothing else appears.
#include "FuzzSupport.h"
#include "ReceiverRules.h"

#include "core/build/BatchFiles.h"
#include "core/build/BuildReport.h"
#include "core/text/CodePages.h"
#include "core/build/CommandLines.h"

using Routines::CommandSyntax;
using Routines::DocumentKind;
using ReceiverRules::Words;

namespace {

// What a name can hold on the system of the syntax: no NUL anywhere; on
// Windows no control character and none of < > " | ? * (a file name also no
// \ / :, which a folder has).
bool PossibleName(const std::string& name, CommandSyntax syntax, bool folder)
{
    if (syntax == CommandSyntax::PosixShell)
        return folder || name.find('/') == std::string::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>\"|?*").find(c) != std::string_view::npos)
            return false;
        if (!folder && std::string_view("\\/:").find(c) != std::string_view::npos)
            return false;
        if (folder && c == ':')
            return false;
    }
    return true;
}

// The line as its receiver's words; nothing when the receiver would
// interpret some part of it.
std::optional<Words> Parse(const std::string& line, CommandSyntax syntax)
{
    switch (syntax) {
    case CommandSyntax::PosixShell: return ReceiverRules::ShWords(line);
    case CommandSyntax::WindowsCommandLine: return ReceiverRules::WindowsArguments(line);
    case CommandSyntax::CmdBatch: {
        const auto passed = ReceiverRules::CmdPassedLine(line);
        if (!passed)
            return std::nullopt;
        return ReceiverRules::WindowsArguments(*passed);
    }
    }
    return std::nullopt;
}

std::string Argument(const std::string& name, CommandSyntax syntax)
{
    if (name.empty() || (name[0] != '@' && name[0] != '-'))
        return name;
    return (syntax == CommandSyntax::PosixShell ? "./" : ".\\") + name;
}

void ExpectWords(const std::string& line, CommandSyntax syntax, const Words& expected)
{
    const auto words = Parse(line, syntax);
    if (!words || *words != expected) {
        std::fprintf(stderr, "line: [%s]\n", line.c_str());
        if (words)
            for (const std::string& word : *words)
                std::fprintf(stderr, "  word: [%s]\n", word.c_str());
    }
    FUZZ_CHECK(words.has_value());
    FUZZ_CHECK(*words == expected);
    // No argument but the options written here begins as an option would.
    for (std::size_t i = 1; i < words->size(); ++i) {
        const std::string& word = (*words)[i];
        if (word == "-w" || word == "-o" || word == "-finput-charset=cp866" || word == "--version")
            continue;
        FUZZ_CHECK(word.empty() || (word[0] != '-' && word[0] != '@'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto flags = data[0];
    const auto fields = FuzzSupport::Fields(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), 4);
    const CommandSyntax syntax = static_cast<CommandSyntax>(flags % 3);
    const DocumentKind kind = (flags & 4) ? DocumentKind::C : DocumentKind::Cpp;
    const bool shell = syntax == CommandSyntax::PosixShell;
    // A folder is written with its final delimiter, as the build names it;
    // on Windows it is a full path (a relative toolchain folder beginning
    // with "@" would lose it to cmd).
    const auto folder = [shell](const std::string& name) {
        if (name.empty())
            return name;
        return shell ? name + "/" : "C:\\" + name + "\\";
    };
    const std::string bin = folder(fields[0]);
    const std::string exeDir = folder(fields[3]);
    const std::string& source = fields[1];
    const std::string& base = fields[2];
    if (!PossibleName(fields[0], syntax, true) || !PossibleName(fields[3], syntax, true) ||
        !PossibleName(source, syntax, false) || !PossibleName(base, syntax, false))
        return 0;
    // A cmd file is CP866: names it cannot hold are refused before it is written.
    if (syntax == CommandSyntax::CmdBatch) {
        for (const std::string* name : {&bin, &exeDir, &source, &base})
            if (Routines::DecodeCp866(Routines::EncodeCp866(*name)) != *name)
                return 0;
    }

    // A source beginning with "@" is refused (gcc would read a file beside it
    // as options), and by nothing else than that refusal.
    if (!source.empty() && source[0] == '@') {
        bool refused = false;
        try {
            Routines::CompileLine(bin, kind, source, base, syntax);
        } catch (const Routines::BuildProblem&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        return 0;
    }

    const std::string compiler = kind == DocumentKind::C ? "gcc" : "g++";
    const std::string exe = Argument(base + ".exe", syntax);
    Words compile = {bin + compiler};
    if (kind == DocumentKind::C)
        compile.push_back("-w");
    compile.insert(compile.end(), {Argument(source, syntax), "-o", exe});
    if (shell)
        compile.push_back("-finput-charset=cp866");
    const std::string compileLine = Routines::CompileLine(bin, kind, source, base, syntax);
    ExpectWords(compileLine, syntax, compile);
    const std::string stripLine = Routines::StripLine(bin, base, syntax);
    ExpectWords(stripLine, syntax, {bin + "strip", exe});
    const std::string upxLine = Routines::CompressLine(exeDir, base, syntax);
    ExpectWords(upxLine, syntax, {exeDir + "upx", exe});
    const std::string versionLine = Routines::VersionLine(bin, kind, syntax);
    ExpectWords(versionLine, syntax, {bin + compiler, "--version"});
    // A program that cmd would take for one of its own commands runs with
    // the folder in front from a batch file; the direct line needs none.
    const std::string runLine = Routines::RunLine(base, syntax);
    const bool ownCommand = syntax == CommandSyntax::CmdBatch && ReceiverRules::CmdOwnCommandRow(exe);
    ExpectWords(runLine, syntax, {shell ? "./" + base + ".exe" : ownCommand ? ".\\" + exe : exe});

    // The batch rows hold exactly these lines, and the file's bytes give the rows back.
    if (syntax == CommandSyntax::WindowsCommandLine)
        return 0;
    Routines::CompileRunRows rows{kind, bin, exeDir, source, base, (flags & 8) != 0, (flags & 16) != 0};
    const auto batch = Routines::CompileRunBatRows(rows, syntax);
    FUZZ_CHECK(batch.size() == 23u + rows.strip + rows.compress);
    FUZZ_CHECK(batch[4] == versionLine && batch[9] == compileLine);
    if (rows.strip)
        FUZZ_CHECK(batch[11] == stripLine);
    if (rows.compress)
        FUZZ_CHECK(batch[12 + rows.strip] == upxLine);
    FUZZ_CHECK(batch[batch.size() - 5] == runLine);
    const auto run = Routines::RunBatRows(base, syntax);
    FUZZ_CHECK(run.size() == 10u && run[5] == runLine);
    const std::string bytes = Routines::BatchFileBytes(batch, syntax);
    std::string rejoined;
    for (const std::string& row : batch)
        rejoined += row + (shell ? "\n" : "\r\n");
    FUZZ_CHECK((shell ? bytes : Routines::DecodeCp866(bytes)) == rejoined);
    return 0;
}
