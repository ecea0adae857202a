#pragma once
// The text of every command line the program starts or writes into a batch
// file: the parts joined with nothing in between, each name quoted for the
// receiver only when it needs it. A file name that begins with "@" or "-"
// is written with the current folder in front, so that no tool reads it as
// a response file or an option.
//
// The Linux build (CommandSyntax::PosixShell) differs in two places: the
// compile line of a CP866 or CP1251 source ends with "-finput-charset=cp866"
// or "=cp1251", so that its string literals print right on the UTF-8
// terminal (a UTF-8 source needs nothing), and the produced program runs as
// "./name", because the current folder is not searched for bare names there.

#include "core/document/DocumentKind.h"
#include "core/ProgramState.h"
#include "core/build/Quoting.h"
#include "core/text/TextEncoding.h"

#include <string>

namespace Routines {

// A name of the current folder that a tool would misread as an option or a
// response file ("-x.cpp", "@rsp.cpp") with "./" (sh) or ".\\" in front;
// any other name unchanged.
std::string CurrentFolderName(const std::string& name, CommandSyntax syntax);

// The syntax of lines started directly, and of lines in the batch file.
CommandSyntax ProcessSyntax(const ProgramState& state);
CommandSyntax ScriptSyntax(const ProgramState& state);

// kind C: toolBinDir + "gcc -w " + sourceName + " -o " + baseName + ".exe";
// kind C++: toolBinDir + "g++ " + sourceName + " -o " + baseName + ".exe".
// A source name that begins with "@" throws BuildProblem
// (SourceNameWithAtText): gcc would read a file beside it as options.
// sourceEncoding: the document's, for the Linux line's input character set.
std::string CompileLine(const std::string& toolBinDir, DocumentKind kind, const std::string& sourceName,
                        const std::string& baseName, CommandSyntax syntax,
                        TextEncoding sourceEncoding = TextEncoding::Cp866);

// toolBinDir + "strip " + baseName + ".exe".
std::string StripLine(const std::string& toolBinDir, const std::string& baseName, CommandSyntax syntax);

// folder + "upx " + baseName + ".exe": the direct command passes an empty
// folder, compile_run names ExeDir.
std::string CompressLine(const std::string& folder, const std::string& baseName, CommandSyntax syntax);

// toolBinDir + "gcc " / "g++ " + "--version " (one trailing blank).
std::string VersionLine(const std::string& toolBinDir, DocumentKind kind, CommandSyntax syntax);

// baseName + ".exe" ("./" in front on Linux). In a batch file, a name that
// cmd takes for one of its own commands ("echo.exe", "cls.exe") gets ".\\"
// in front as well.
std::string RunLine(const std::string& baseName, CommandSyntax syntax);

// The line that starts a batch file of the current folder: the name itself
// on Windows (cmd.exe runs it), "/bin/sh ./name" on Linux.
std::string BatchStartLine(const std::string& batchName, CommandSyntax syntax);

} // namespace Routines
