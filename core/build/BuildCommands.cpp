/*
 * Compiles, strips, compresses and runs the current document by handing command lines to one
 * shared console process. PrepareBuild opens each compile or run: it changes the working directory
 * of the whole application to the document's folder, and the later steps use bare file names that
 * are right only there. Compile then removes the old program, waits for the compiler and either
 * returns a failure report or goes on to strip and upx. Obstacles met before the compiler runs
 * leave as exceptions, while a failed compile comes back as a BuildReport.
 */
#include "core/build/BuildCommands.h"

#include "core/build/BuildNames.h"
#include "core/build/CommandLines.h"
#include "core/document/Document.h"
#include "core/PathRules.h"
#include "platform/FileSystem.h"
#include "platform/PlatformConstants.h"

#include <cctype>
#include <optional>

namespace Routines {
namespace {

// On Windows "Prog.EXE" and "prog.exe" count as one name; elsewhere the bytes must be equal. The
// cast matters because tolower is undefined for negative values, which bytes beyond ASCII give
// where char is signed.
bool SameFileName(const ProgramState& state, const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    if (state.OsTag != "win")
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The compiler's start failed: say which program was tried and where its
// folder came from.
[[noreturn]] void CompilerNotFound(const ProgramState& state, DocumentKind kind, const std::exception& failure)
{
    const std::string tool = state.ToolBinDir + (kind == DocumentKind::C ? "gcc" : "g++");
    // With an empty ToolBinDir the tool is a bare name meant for the PATH search, so looking for
    // it in the current folder would prove nothing and exists stays false.
    const bool exists = !state.ToolBinDir.empty() &&
                        (Platform::FileExists(tool) || (state.OsTag == "win" && Platform::FileExists(tool + ".exe")));
    throw BuildProblem(CompilerNotFoundText(state, state.OsTag == "win" && !state.ToolBinDir.empty() ? tool + ".exe" : tool,
                                            exists, failure.what()));
}

BuildReport Compile(BuildContext& context, DocumentKind kind)
{
    const PreparedNames names = PrepareBuild(context, kind, {});
    const CommandSyntax syntax = ProcessSyntax(context.state);
    const std::string& toolBinDir = context.state.ToolBinDir;

    const std::string compileLine = CompileLine(toolBinDir, kind, names.SourceName, names.BaseName, syntax,
                                                context.state.FileEncoding.encoding);
    // The check precedes the removal, so a refused name does not cost the user the program built
    // earlier.
    CheckNameReachesCompiler(context.state, names);
    RemoveOldProgram(context.state, names);
    if (context.showStatus)
        context.showStatus(compileLine);
    context.process.SetCommandLine(compileLine);
    // What the console shows is kept where it can be: a failed compile then
    // needs no second run to read its messages.
    const bool kept = context.process.KeepNextOutput();
    try {
        context.process.Start();
    } catch (const BuildProblem&) {
        // A BuildProblem already carries a text for the user and goes on unchanged; another
        // ZevraError gets the path tried and the origin of its folder added by CompilerNotFound.
        throw;
    } catch (const ZevraError& failure) {
        CompilerNotFound(context.state, kind, failure);
    }
    context.process.WaitForEnd();

    const std::optional<int> status = context.process.ExitStatus();
    // Only a known nonzero status counts as a failure. When the status cannot be told, the build
    // goes on to strip and upx as after a success.
    if (status && *status != 0) {
        // The console has closed with the compiler's messages: read them from
        // what it kept, or else run the same line again without a window.
        Platform::CapturedRunResult run;
        const std::optional<Platform::ConsoleProcess::KeptOutput> output =
            kept ? context.process.TakeKeptOutput(Platform::CapturedRunOptions{}.maxBytes) : std::nullopt;
        if (output) {
            run.output = output->text;
            run.totalBytes = output->totalBytes;
            // The console's nonzero code goes into the result, so FailedCompileReport cannot take
            // kept output for a repeated run that found no errors.
            run.exitCode = status;
        } else if (context.runCaptured) {
            try {
                run = context.runCaptured(compileLine);
            } catch (const ZevraError& failure) {
                // If the second run fails too, its error text stands in for the compiler's output
                // and passes through the same decoding and parsing.
                run.output = failure.what();
            }
        }
        CompiledSource source;
        source.text = context.editorText;
        // Taken from the very line that was run, because the report converts the compiler's
        // columns according to how the compiler read the source.
        source.reading = ReadingOfCompileLine(compileLine, context.state.FileEncoding.encoding);
        source.cDocument = kind == DocumentKind::C;
        source.osTag = context.state.OsTag;
        return FailedCompileReport(run, names.SourceName, *status, context.capturedTimeLimitMs, source);
    }

    if (context.stripChecked) {
        context.process.WaitForEnd();
        context.process.SetCommandLine(StripLine(toolBinDir, names.BaseName, syntax));
        context.process.Start();
    }
    if (context.compressChecked) {
        // upx rewrites the file that strip is working on, so strip has to end first. Without strip
        // this wait finds the compiler already finished.
        context.process.WaitForEnd();
        context.process.SetCommandLine(CompressLine(std::string(), names.BaseName, syntax));
        try {
            context.process.Start();
        } catch (const BuildProblem&) {
            throw;
        } catch (const ZevraError& failure) {
            // The program is built and can be run; only the compression is missing.
            BuildReport report;
            BuildMessage row;
            row.kind = MessageKind::Notice;
            row.text = CompressorNotStartedText(context.state, ExeName(names.BaseName), failure.what());
            report.messages.push_back(std::move(row));
            return report;
        }
    }
    return {};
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
        SaveDocument(state.FilePath, context.editorText, state.FileEncoding);
        // Reached only when SaveDocument did not throw, so a failed save leaves the text marked as
        // unsaved.
        if (context.documentSaved)
            context.documentSaved();
    }
    names.BaseName = BaseName(names.SourceName, kind);
    // The result goes into the shared state, not into the returned names: callers read it from
    // there afterwards. When the step is off, the earlier value stays.
    if (steps.toolBinDir)
        state.ToolBinDir = ToolBinDir(state);
    return names;
}

void CheckNameReachesCompiler(const ProgramState& state, const PreparedNames& names)
{
    if (state.OsTag != "win")
        return;
    const std::string misfit = Platform::FirstCharacterOutsideFileNameCodePage(names.SourceName);
    if (!misfit.empty())
        throw BuildProblem(NameOutsideCodePageText(names.SourceName, misfit, Platform::FileNameCodePage()));
}

void RemoveOldProgram(const ProgramState& state, const PreparedNames& names)
{
    const std::string exeName = ExeName(names.BaseName);
    // Here "prog.exe" loses four characters to become "prog", and ExeName makes it "prog.exe"
    // again. Without this test the document that was just saved would be deleted.
    if (SameFileName(state, exeName, names.SourceName))
        return; // "prog.exe" opened as C++: the program's name is the document's
    switch (Platform::RemoveFileIfPresent(exeName)) {
    case Platform::RemoveOutcome::InUse: throw BuildProblem(ProgramStillRunningText(exeName));
    case Platform::RemoveOutcome::Denied: throw BuildProblem(FolderNotWritableText(Platform::CurrentDirectory(), exeName));
    case Platform::RemoveOutcome::Removed:
    // An absent program is the normal case of a first build, not an error.
    case Platform::RemoveOutcome::Absent:
    case Platform::RemoveOutcome::NotAFile: break;
    }
}

BuildReport CompileC(BuildContext& context)
{
    return Compile(context, DocumentKind::C);
}

BuildReport CompileCpp(BuildContext& context)
{
    return Compile(context, DocumentKind::Cpp);
}

void RunProgram(BuildContext& context, DocumentKind kind, bool lastCompileFailed)
{
    // Nothing is saved, but the folder must still be entered, because the program is started and
    // looked for by its bare name.
    const PreparedNames names = PrepareBuild(context, kind, {.save = false, .toolBinDir = false});
    if (kind == DocumentKind::Header)
        return;
    const std::string exeName = ExeName(names.BaseName);
    if (context.showStatus)
        context.showStatus(exeName);
    context.process.SetCommandLine(RunLine(names.BaseName, ProcessSyntax(context.state)));
    if (context.process.LacksTerminal()) {
        // A missing program is reported ahead of a missing terminal, since installing a terminal
        // would not help while there is nothing to run. lastCompileFailed only selects the
        // wording.
        if (!Platform::FileExists(exeName))
            throw BuildProblem(ProgramMissingText(exeName, lastCompileFailed));
        throw BuildProblem(NoTerminalText());
    }
    try {
        context.process.Start();
    } catch (const ZevraError&) {
        // The file is looked for only after the start has failed. If it exists, the cause lies
        // elsewhere and the original exception goes on with its own text.
        if (!Platform::FileExists(exeName))
            throw BuildProblem(ProgramMissingText(exeName, lastCompileFailed));
        throw;
    }
}

void StartBatchFile(Platform::ConsoleProcess& process, const ProgramState& state, const std::string& batchName)
{
    process.SetCommandLine(BatchStartLine(batchName, ScriptSyntax(state)));
    if (process.LacksTerminal())
        throw BuildProblem(NoTerminalText());
    process.Start();
}

} // namespace Routines
