#pragma once
// Compiling and running the current document by starting the tools
// directly, each in a console window of its own.

#include "core/build/BuildReport.h"
#include "core/document/DocumentKind.h"
#include "core/ProgramState.h"
#include "platform/CapturedRun.h"
#include "platform/ConsoleProcess.h"

#include <functional>
#include <string>

namespace Routines {

// What a build takes from the main window.
struct BuildContext {
    ProgramState& state;
    std::string editorText;                         // saved by the operations that save
    bool stripChecked = false;                      // CheckBox1 "Очистить"
    bool compressChecked = false;                   // CheckBox2 "Сжать"
    Platform::ConsoleProcess& process;              // ProcessUTF8_1
    std::function<void(const std::string&)> showStatus; // the status bar's text
    std::function<void()> documentSaved;            // after every successful save: the text counts as saved
    // Runs a compile line once more without a window and returns its output;
    // used only when the compiler's status says it failed. Empty: no second
    // run, the failure is reported without the compiler's messages.
    std::function<Platform::CapturedRunResult(const std::string& line)> runCaptured;
    int capturedTimeLimitMs = 60000; // the limit runCaptured keeps, for the report
};

// The opening steps that differ per caller.
struct PrepareSteps {
    bool save = true;       // SaveDocument
    bool toolBinDir = true; // recompute ToolBinDir
};

struct PreparedNames {
    std::string SourceName;
    std::string BaseName; // empty for the header kind
};

// In this order: enter the document's folder (left as it is when FilePath
// has no folder; IoError when it cannot be entered), take SourceName, save
// the document (then tell documentSaved), cut BaseName by the kind,
// recompute ToolBinDir.
PreparedNames PrepareBuild(BuildContext& context, DocumentKind kind, PrepareSteps steps);

// Removes the program a build is about to produce (ExeName in the current
// folder), so that a failed build never leaves an older one to run. A file
// that is the document itself is left alone. Throws BuildProblem when the
// program is still running or the folder takes no changes.
void RemoveOldProgram(const ProgramState& state, const PreparedNames& names);

// Windows: MinGW's programs take file names through the ANSI code page, so a
// source name with a character that code page lacks can never reach the
// compiler; refuses it with a row that says so (BuildProblem).
void CheckNameReachesCompiler(const ProgramState& state, const PreparedNames& names);

// Compile with gcc / g++: the old program is removed, the compile line goes
// to the status bar and is awaited; then strip (CheckBox1), and upx
// (CheckBox2) once strip has ended. Returns without waiting for the last of
// them. When the compiler's status says it failed, strip and upx are left
// out and the report holds its messages. A compiler that cannot be started
// throws BuildProblem with the path tried.
BuildReport CompileC(BuildContext& context);
BuildReport CompileCpp(BuildContext& context);

// Starts the produced program without saving or compiling; the header kind
// does nothing after entering the folder. A program that does not exist, or
// no terminal to show it in, throws BuildProblem.
void RunProgram(BuildContext& context, DocumentKind kind, bool lastCompileFailed = false);

// Starts a batch file of the current folder; throws BuildProblem, starting
// nothing, when there is no terminal to show it in.
void StartBatchFile(Platform::ConsoleProcess& process, const ProgramState& state, const std::string& batchName);

} // namespace Routines
