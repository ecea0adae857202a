// TForm1: what happens after a program started by Run, or compile_run's
// console, has ended: how the program ended, the hint for a window that
// closed at once, the compile messages of a batch compile that produced no
// program, and «Найти строку» for a crash.
#include "ui/forms/Unit1.h"

#include "core/build/BatchFiles.h"
#include "core/build/BuildCommands.h"
#include "core/build/BuildNames.h"
#include "core/build/CommandLines.h"
#include "core/build/RunReport.h"
#include "platform/FileSystem.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/CrashLocator.h"
#include "ui/widgets/ProgramEndWatch.h"

#include <Qsci/qsciscintilla.h>

namespace {

// ToolBinDir under the current settings, without its last delimiter: the
// folder the DLL rows name.
std::string ToolchainFolder(const Routines::ProgramState& state)
{
    std::string folder = Routines::ToolBinDir(state);
    if (!folder.empty() && folder.size() >= state.PathDelim.size() &&
        folder.compare(folder.size() - state.PathDelim.size(), state.PathDelim.size(), state.PathDelim) == 0)
        folder.resize(folder.size() - state.PathDelim.size());
    return folder;
}

std::string InFolder(const std::string& folder, const std::string& delim, const std::string& name)
{
    return folder.empty() ? name : folder + delim + name;
}

} // namespace

void TForm1::CheckProgramEnd()
{
    ProgramEndWatcher->Check();
}

// The document's program in the current folder, watched until its console
// ends; then onEnd.
void TForm1::WatchCurrentProgram(const std::function<void()>& onEnd)
{
    const Routines::DocumentKind kind = CurrentKind();
    watched_ = WatchedProgram{};
    watched_.filePath = state_.FilePath;
    watched_.folder = Platform::CurrentDirectory();
    watched_.sourceName = Routines::SourceName(state_.FilePath);
    watched_.baseName = Routines::BaseName(watched_.sourceName, kind);
    watched_.kind = kind;
    ProgramEndWatcher->Watch(onEnd);
}

// Called right after Run started the program in the current folder.
void TForm1::WatchRun()
{
    WatchCurrentProgram([this] { ShowRunEnd(); });
}

void TForm1::ShowRunEnd()
{
    Routines::ProgramRunEnd end;
    end.status = ProcessUTF8_1->ExitStatus();
    end.seconds = ProcessUTF8_1->RunSeconds();
    end.closedBeforeReport = ProcessUTF8_1->ClosedBeforeReport();
    end.windows = state_.OsTag == "win";
    end.toolchainFolder = ToolchainFolder(state_);
    end.canFindLine = !Ui::CrashLocator::Debugger(Routines::ToolBinDir(state_)).empty();
    const std::vector<Routines::BuildMessage> rows = Routines::ProgramRunEndRows(end);
    if (rows.empty())
        return;
    if (end.status)
        watched_.causeId = Routines::ExplainProgramEnd(Routines::ProgramEndFromStatus(*end.status, end.windows)).id;
    BuildMessages->ShowMessages(rows);
}

void TForm1::WatchBatchCompile()
{
    WatchCurrentProgram([this] { ShowBatchCompileEnd(); });
}

// compile_run's console has ended: without a program, the compile failed,
// and its messages come into the panel as after the direct compile.
void TForm1::ShowBatchCompileEnd()
{
    const std::string exePath = InFolder(watched_.folder, state_.PathDelim, Routines::ExeName(watched_.baseName));
    if (Platform::FileExists(exePath)) {
        lastCompileFailed_ = false;
        return;
    }
    const std::string savedFolder = Platform::CurrentDirectory();
    try {
        Platform::ChangeCurrentDirectory(watched_.folder);
        const std::string line =
            Routines::CompileLine(Routines::ToolBinDir(state_), watched_.kind, watched_.sourceName, watched_.baseName,
                                  Routines::ProcessSyntax(state_), state_.FileEncoding.encoding);
        Platform::CapturedRunResult run;
        try {
            run = ProcessUTF8_1->RunCaptured(line);
        } catch (const Routines::ZevraError& failure) {
            run.output = failure.what();
        }
        // The failed compile removes nothing: the compile line runs again
        // only to read its messages, and a program it might produce now is
        // the one the pupil asked for.
        const Routines::BuildReport report = Routines::FailedCompileReport(
            run, watched_.sourceName, run.exitCode.value_or(1), Ui::ConsoleProcessComponent::kCapturedTimeLimitMs);
        lastCompileFailed_ = true;
        BuildMessages->ShowMessages(report.messages);
    } catch (const std::exception& failure) {
        ShowBuildFailure(failure);
    }
    try {
        Platform::ChangeCurrentDirectory(savedFolder);
    } catch (const std::exception&) {
    }
}

bool TForm1::RefuseRunWithoutProgram()
{
    const std::string baseName = Routines::BaseName(Routines::SourceName(state_.FilePath), CurrentKind());
    const std::string exeName = Routines::ExeName(baseName);
    // Without a terminal the batch start reports that instead.
    if (Platform::FileExists(exeName) || ProcessUTF8_1->LacksTerminal())
        return false;
    // After a failed compile its messages stay below the row.
    BuildMessages->ShowProblem(Routines::ProgramMissingText(exeName, lastCompileFailed_), lastCompileFailed_);
    return true;
}

void TForm1::FindCrashLine()
{
    if (state_.FilePath != watched_.filePath || CurrentKind() != watched_.kind) {
        BuildMessages->ShowProblem("В редакторе уже другая программа: откройте «" + watched_.sourceName +
                                   "», запустите её снова и, если она опять аварийно завершится, найдите строку.");
        return;
    }
    Ui::CrashLocator::Request request;
    request.kind = watched_.kind;
    request.sourceName = watched_.sourceName;
    request.documentFolder = watched_.folder;
    request.editorText = Ui::WholeText(SynEdit1);
    request.encoding = state_.FileEncoding;
    request.causeId = watched_.causeId;
    request.sourceChanged = lastCompiledText_ ? *lastCompiledText_ != request.editorText : SynEdit1->isModified();
    request.toolBinDir = Routines::ToolBinDir(state_);
    request.pathDelim = state_.PathDelim;
    request.windows = state_.OsTag == "win";
    LineFinder->Find(request);
}
