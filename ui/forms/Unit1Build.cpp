// TForm1: compiling and running, directly and through batch files, and the
// keep-console-open lines.
#include "ui/forms/Unit1.h"

#include "core/build/BatchFiles.h"
#include "core/build/BuildCommands.h"
#include "core/build/CommandLines.h"
#include "core/document/Snippets.h"
#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/TextConversion.h"

#include <QCheckBox>
#include <QStatusBar>

#include <vector>

namespace {

using Routines::DocumentKind;

// What the build reads from the window: the check boxes, the editor's text
// (only for the commands that save) and the process component.
Routines::BuildContext MakeBuildContext(TForm1& window, bool withText)
{
    QStatusBar* statusBar = window.StatusBar1;
    QsciScintilla* editor = window.SynEdit1;
    Ui::ConsoleProcessComponent* process = window.ProcessUTF8_1;
    return Routines::BuildContext{
        .state = window.State(),
        .editorText = withText ? Ui::WholeText(window.SynEdit1) : std::string(),
        .stripChecked = window.CheckBox1->isChecked(),
        .compressChecked = window.CheckBox2->isChecked(),
        .process = *process,
        .showStatus =
            [statusBar](const std::string& text) {
                statusBar->showMessage(Ui::ToQString(text));
                statusBar->repaint(); // seen while the compiler holds the window
            },
        .documentSaved =
            [&window, editor] {
                window.ForgetTemplateOverFile();
                Ui::MarkTextSaved(editor);
                Ui::MarkModifiedLinesSaved(editor);
            },
        .runCaptured = [process](const std::string& line) { return process->RunCaptured(line); },
        .capturedTimeLimitMs = Ui::ConsoleProcessComponent::kCapturedTimeLimitMs,
    };
}

// The commands that save ask an untitled document's name first, with the
// Save As dialog of the kind; false when the pupil cancels. The header kind
// and a system that cannot compile build nothing and ask nothing.
bool NamedForBuild(TForm1& window)
{
    if (window.CurrentKind() == DocumentKind::Header || !Routines::IsBuildPlatform(window.State()))
        return true;
    return window.EnsureDocumentNamed();
}

} // namespace

void TForm1::ShowBuildFailure(const std::exception& failure, bool keepRows)
{
    if (dynamic_cast<const Routines::BuildProblem*>(&failure) == nullptr &&
        dynamic_cast<const Routines::IoError*>(&failure) != nullptr)
        BuildMessages->ShowProblem(Routines::FileProblemText(failure.what()), keepRows);
    else
        BuildMessages->ShowProblem(failure.what(), keepRows);
}

// The direct commands never show an error box: what went wrong goes into
// BuildMessages, and a build that went well hides it.
bool TForm1::CompileDirectly()
{
    const DocumentKind kind = CurrentKind();
    if (kind == DocumentKind::Header || !Routines::IsBuildPlatform(state_))
        return true;
    if (!AgreeToEncoding())
        return false; // the pupil cancelled: nothing saved, nothing run
    try {
        Routines::BuildContext context = MakeBuildContext(*this, true);
        const Routines::BuildReport report =
            kind == DocumentKind::C ? Routines::CompileC(context) : Routines::CompileCpp(context);
        lastCompileFailed_ = report.failed;
        if (!report.failed)
            lastCompiledText_ = context.editorText;
        if (report.failed || !report.messages.empty()) // a built program may come with a row (no upx)
            BuildMessages->ShowMessages(report.messages);
        else
            BuildMessages->Dismiss();
    } catch (const std::exception& failure) {
        lastCompileFailed_ = true;
        ShowBuildFailure(failure);
    } catch (...) {
        lastCompileFailed_ = true;
    }
    return !lastCompileFailed_;
}

void TForm1::SpeedButton1Click()
{
    if (!NamedForBuild(*this))
        return;
    CompileDirectly();
}

void TForm1::SpeedButton2Click()
{
    try {
        Routines::BuildContext context = MakeBuildContext(*this, false);
        Routines::RunProgram(context, CurrentKind(), lastCompileFailed_);
        if (CurrentKind() != DocumentKind::Header) {
            BuildMessages->Dismiss();
            if (Routines::IsBuildPlatform(state_))
                WatchRun();
        }
    } catch (const std::exception& failure) {
        // After a failed compile its messages stay below the row.
        ShowBuildFailure(failure, lastCompileFailed_);
    } catch (...) {
    }
}

void TForm1::SpeedButton7Click()
{
    if (!NamedForBuild(*this))
        return;
    const bool compiled = CompileDirectly();
    ProcessUTF8_1->WaitForEnd();
    if (compiled) // otherwise the compiler's messages stay in view
        SpeedButton2Click();
}

// The batch commands report their failures in the error box; a program
// still running, a folder that takes no changes and a missing terminal go
// into BuildMessages.
void TForm1::SpeedButton8Click()
{
    RunBatchCommand(Routines::WriteCompileRunBat, state_.CompileRunBatName);
}

void TForm1::SpeedButton11Click()
{
    RunBatchCommand(Routines::WriteRunBat, state_.RunBatName);
}

void TForm1::RunBatchCommand(void (*writeScript)(Routines::BuildContext&, DocumentKind), const std::string& scriptName)
{
    if (!NamedForBuild(*this))
        return;
    const DocumentKind kind = CurrentKind();
    try {
        if (Routines::IsBuildPlatform(state_)) {
            if (kind == DocumentKind::Header || !AgreeToEncoding())
                return;
            Routines::BuildContext context = MakeBuildContext(*this, true);
            writeScript(context, kind);
            if (writeScript == Routines::WriteRunBat && RefuseRunWithoutProgram())
                return; // nothing starts: the row says to compile first
            if (writeScript == Routines::WriteCompileRunBat)
                lastCompiledText_ = context.editorText;
        }
        Routines::StartBatchFile(*ProcessUTF8_1, state_, scriptName);
    } catch (const Routines::BuildProblem& problem) {
        ShowBuildFailure(problem);
        return;
    }
    BuildMessages->Dismiss();
    if (Routines::IsBuildPlatform(state_) && writeScript == Routines::WriteCompileRunBat)
        WatchBatchCompile();
}

void TForm1::MenuItem12Click()
{
    Stop();
}

void TForm1::Stop()
{
    const std::vector<std::string>& lines = Routines::KeepConsoleOpenLines(CurrentKind());
    if (lines.empty())
        return;
    // Below the caret's line L (counted from 1): before list index L. An
    // empty text is one empty line here, so the lines go in below it.
    Ui::InsertLinesAt(SynEdit1, Ui::CaretLineNumber(SynEdit1), lines);
}
