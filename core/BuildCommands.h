#pragma once
// Compiling and running the current document by starting the tools
// directly, each in a console window of its own.

#include "core/DocumentKind.h"
#include "core/ProgramState.h"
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
    std::function<void()> documentSaved;             // after the save, so the text counts as saved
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
// the document, cut BaseName by the kind, recompute ToolBinDir.
PreparedNames PrepareBuild(BuildContext& context, DocumentKind kind, PrepareSteps steps);

// Compile with gcc / g++: the compile line goes to the status bar and is
// awaited; then strip (CheckBox1), and upx (CheckBox2) once strip has ended.
// Returns without waiting for the last of them.
void CompileC(BuildContext& context);
void CompileCpp(BuildContext& context);

// Starts the produced program without saving or compiling; the header kind
// does nothing after entering the folder.
void RunProgram(BuildContext& context, DocumentKind kind);

} // namespace Routines
