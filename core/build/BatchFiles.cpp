/*
 * Builds the compile_run and run scripts as lists of rows, turns the rows into bytes and writes
 * them out. The rows are composed in cmd's wording; ForSyntax then replaces, for sh, the few whole
 * rows that differ, and BatchFileBytes chooses line ends and encoding. Both writers keep one
 * order: for cmd the names are checked first, then PrepareBuild enters the folder and saves the
 * document, and only then are the rows built and the file written.
 */
#include "core/build/BatchFiles.h"

#include "core/build/BatchFileNames.h"
#include "core/text/CodePages.h"
#include "core/build/CommandLines.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

// ForSyntax recognises these rows by comparing the whole text, so a row typed by hand with another
// number of blanks would reach the sh script unchanged.
const char* const kEchoBlank = "echo. ";  // six characters, one trailing blank
const char* const kEchoEmpty = "echo.";   // five characters
const char* const kPause = "pause";

// sh has no "echo." and no "echo off"; everything else is the same text.
std::string ForSyntax(const std::string& row, CommandSyntax syntax)
{
    if (syntax != CommandSyntax::PosixShell)
        return row;
    if (row == kEchoBlank)
        return "echo ";
    if (row == kEchoEmpty)
        return "echo";
    // Both row lists start with "echo off", so the interpreter line lands at the very start of the
    // script, the one place where the system looks for it.
    if (row == "echo off")
        return "#!/bin/sh";
    if (row == kPause) {
        // The terminal settings are kept in zevra_tty, then line buffering and echo go off so that
        // dd returns after one key byte without Enter. Settings are put back only if stty could
        // read them, which fails when the input is no terminal.
        return "printf '%s' 'Для продолжения нажмите любую клавишу . . . '; "
               "zevra_tty=$(stty -g 2>/dev/null); stty -icanon -echo min 1 2>/dev/null; "
               "dd bs=1 count=1 >/dev/null 2>&1; [ -n \"$zevra_tty\" ] && stty \"$zevra_tty\"; echo";
    }
    return row;
}

std::vector<std::string> ForSyntax(std::vector<std::string> rows, CommandSyntax syntax)
{
    for (std::string& row : rows)
        row = ForSyntax(row, syntax);
    return rows;
}

} // namespace

// Eleven opening rows, the separator after strip and eleven closing rows make 23; strip and upx
// add one each.
std::vector<std::string> CompileRunBatRows(const CompileRunRows& rows, CommandSyntax syntax)
{
    const bool gcc = rows.kind == DocumentKind::C;
    std::vector<std::string> lines = {
        "echo off",
        "",
        gcc ? "echo ----------------------Версия компилятора gcc -----------"
            : "echo ----------------------Версия компилятора g++ -----------",
        kEchoBlank,
        VersionLine(rows.toolBinDir, rows.kind, syntax),
        kEchoEmpty,
        "echo ------------------------------------------------------- ",
        "echo ------------------------Компиляция программы----------- ",
        kEchoBlank,
        CompileLine(rows.toolBinDir, rows.kind, rows.sourceName, rows.baseName, syntax, rows.sourceEncoding),
        kEchoBlank,
    };
    if (rows.strip)
        lines.push_back(StripLine(rows.toolBinDir, rows.baseName, syntax));
    lines.push_back(kEchoEmpty);
    if (rows.compress)
        lines.push_back(CompressLine(rows.exeDir, rows.baseName, syntax));
    const std::vector<std::string> tail = {
        kEchoEmpty,
        "echo ------------------------Конец компиляции----------------",
        kEchoEmpty,
        kEchoBlank,
        "echo ------------------------Запуск программы----------------",
        kEchoBlank,
        RunLine(rows.baseName, syntax),
        kEchoBlank,
        "echo ------------------------Конец программы-----------------",
        kEchoBlank,
        kPause,
    };
    lines.insert(lines.end(), tail.begin(), tail.end());
    // Converted last, after all rows are in place. The lines made by VersionLine, CompileLine and
    // the others already got the syntax as an argument and pass through as they are, since they
    // match none of the special rows.
    return ForSyntax(std::move(lines), syntax);
}

std::vector<std::string> RunBatRows(const std::string& baseName, CommandSyntax syntax)
{
    return ForSyntax(
        {
            "echo off",
            "",
            kEchoBlank,
            "echo ------------------------Запуск программы----------------",
            kEchoBlank,
            RunLine(baseName, syntax),
            kEchoBlank,
            "echo ------------------------Конец программы-----------------",
            kEchoBlank,
            kPause,
        },
        syntax);
}

std::string BatchFileBytes(const std::vector<std::string>& rows, CommandSyntax syntax)
{
    const bool shell = syntax == CommandSyntax::PosixShell;
    std::string text;
    // The last row gets its line end too: the rows "a" and "b" become "a\r\nb\r\n" for cmd and
    // "a\nb\n" for sh.
    for (const std::string& row : rows)
        text += row + (shell ? "\n" : "\r\n");
    return shell ? text : EncodeCp866(text);
}

void WriteCompileRunBat(BuildContext& context, DocumentKind kind)
{
    // Must stay ahead of PrepareBuild, which saves the document. ExeDir is checked only when the
    // upx row, its one user, will be written.
    if (ScriptSyntax(context.state) == CommandSyntax::CmdBatch)
        CheckNamesForBatchFile(context.state, {.toolchain = true, .programFolder = context.compressChecked});
    const PreparedNames names = PrepareBuild(context, kind, {});
    const ProgramState& state = context.state;
    // A source name that the compiler cannot open is refused before the old program is deleted.
    // Both calls use bare names, so they need the folder that PrepareBuild entered.
    CheckNameReachesCompiler(state, names);
    RemoveOldProgram(state, names);
    CompileRunRows rows;
    rows.kind = kind;
    // Read after PrepareBuild, which has just recomputed this field in the shared state.
    rows.toolBinDir = state.ToolBinDir;
    rows.exeDir = state.ExeDir;
    rows.sourceName = names.SourceName;
    rows.baseName = names.BaseName;
    rows.strip = context.stripChecked;
    rows.compress = context.compressChecked;
    rows.sourceEncoding = state.FileEncoding.encoding;
    const CommandSyntax syntax = ScriptSyntax(state);
    const std::vector<std::string> BatchLines = CompileRunBatRows(rows, syntax);
    Platform::WriteWholeFile(state.CompileRunBatName, BatchFileBytes(BatchLines, syntax));
}

void WriteRunBat(BuildContext& context, DocumentKind kind)
{
    if (ScriptSyntax(context.state) == CommandSyntax::CmdBatch)
        CheckNamesForBatchFile(context.state, {});
    // This script only starts the built program, so ToolBinDir is not recomputed and the old
    // program is not removed.
    const PreparedNames names = PrepareBuild(context, kind, {.save = true, .toolBinDir = false});
    const CommandSyntax syntax = ScriptSyntax(context.state);
    const std::vector<std::string> BatchLines = RunBatRows(names.BaseName, syntax);
    Platform::WriteWholeFile(context.state.RunBatName, BatchFileBytes(BatchLines, syntax));
}

} // namespace Routines
