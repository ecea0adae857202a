/*
 * Builds or runs the current document by handing one command line after another to the single
 * process object in the context. PrepareBuild comes first on both paths, since it moves into the
 * document's folder and the command lines name source and program without one. Compiling goes on
 * through the compiler, strip and upx, each started only once the one before has ended, while
 * running skips the save and the tool folder.
 */
#include "core/BuildCommands.h"

#include "core/BuildNames.h"
#include "core/CommandLines.h"
#include "core/Document.h"
#include "core/PathRules.h"
#include "platform/FileSystem.h"

namespace Routines {
namespace {

void Compile(BuildContext& context, DocumentKind kind)
{
    // Has to precede the lines below: it saves the text the compiler will read and refreshes
    // ToolBinDir, which they use. An exception from it leaves the compiler unstarted.
    const PreparedNames names = PrepareBuild(context, kind, {});
    const CommandSyntax syntax = ProcessSyntax(context.state);
    const std::string& toolBinDir = context.state.ToolBinDir;

    const std::string compileLine = CompileLine(toolBinDir, kind, names.SourceName, names.BaseName, syntax);
    if (context.showStatus)
        context.showStatus(compileLine);
    context.process.SetCommandLine(compileLine);
    context.process.Start();
    context.process.WaitForEnd();

    if (context.stripChecked) {
        context.process.WaitForEnd();
        context.process.SetCommandLine(StripLine(toolBinDir, names.BaseName, syntax));
        context.process.Start();
    }
    // strip and upx rewrite the same executable, so upx must not start while strip is still at
    // work.
    if (context.compressChecked) {
        context.process.WaitForEnd();
        context.process.SetCommandLine(CompressLine(std::string(), names.BaseName, syntax));
        context.process.Start();
    }
}

} // namespace

PreparedNames PrepareBuild(BuildContext& context, DocumentKind kind, PrepareSteps steps)
{
    ProgramState& state = context.state;
    const std::string folder = ExtractFileDir(state.FilePath);
    if (!folder.empty())
        Platform::ChangeCurrentDirectory(folder);

    PreparedNames names;
    names.SourceName = SourceName(state.FilePath);
    if (steps.save) {
        SaveDocument(state.FilePath, context.editorText);
        if (context.documentSaved)
            context.documentSaved();
    }
    names.BaseName = BaseName(names.SourceName, kind);
    if (steps.toolBinDir)
        state.ToolBinDir = ToolBinDir(state);
    return names;
}

void CompileC(BuildContext& context)
{
    Compile(context, DocumentKind::C);
}

void CompileCpp(BuildContext& context)
{
    Compile(context, DocumentKind::Cpp);
}

void RunProgram(BuildContext& context, DocumentKind kind)
{
    // Nothing is saved here, so what runs is the executable of the last build, without later edits
    // in the editor.
    const PreparedNames names = PrepareBuild(context, kind, {.save = false, .toolBinDir = false});
    if (kind == DocumentKind::Header)
        return;
    const std::string exeName = ExeName(names.BaseName);
    if (context.showStatus)
        context.showStatus(exeName);
    context.process.SetCommandLine(RunLine(names.BaseName, ProcessSyntax(context.state)));
    context.process.Start();
}

} // namespace Routines
