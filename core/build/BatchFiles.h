#pragma once
// The batch files compile_run and run: their rows, their bytes, and the two
// writers that save the document and write the file into its folder.
//
// Windows: CP866 text with CR LF after every row, ending with "pause".
// Linux: the same rows as a UTF-8 sh script with LF; "echo." rows become
// "echo", the first row is the interpreter line, and the last row waits for
// a key with a Russian prompt.

#include "core/build/BuildCommands.h"
#include "core/build/Quoting.h"

#include <string>
#include <vector>

namespace Routines {

struct CompileRunRows {
    DocumentKind kind = DocumentKind::Cpp; // C: the gcc rows, C++: the g++ rows
    std::string toolBinDir;
    std::string exeDir;
    std::string sourceName;
    std::string baseName;
    bool strip = false;    // CheckBox1
    bool compress = false; // CheckBox2
    TextEncoding sourceEncoding = TextEncoding::Cp866; // the document's, for the sh compile row
};

// 23, 24 or 25 rows: the strip and upx rows only when asked for.
std::vector<std::string> CompileRunBatRows(const CompileRunRows& rows, CommandSyntax syntax);

// The ten rows of run.
std::vector<std::string> RunBatRows(const std::string& baseName, CommandSyntax syntax);

// The file's bytes: CP866 with CR LF for cmd.exe, UTF-8 with LF for sh.
std::string BatchFileBytes(const std::vector<std::string>& rows, CommandSyntax syntax);

// PrepareBuild (with the save), then the file CompileRunBatName / RunBatName
// in the document's folder. kind C: the gcc or C variant, C++: the g++ one.
// WriteCompileRunBat first removes the old program (RemoveOldProgram), so the
// script never runs an older build after a failed compile.
// For cmd, names that CP866 cannot hold are refused first
// (CheckNamesForBatchFile): ZevraError, and nothing is saved or written.
void WriteCompileRunBat(BuildContext& context, DocumentKind kind);
void WriteRunBat(BuildContext& context, DocumentKind kind);

} // namespace Routines
