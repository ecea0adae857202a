// TForm1: compiling and running, directly and through batch files, and the
// keep-console-open lines.
#include "ui/forms/Unit1.h"

#include "core/BatchFiles.h"
#include "core/BuildCommands.h"
#include "core/CommandLines.h"
#include "core/Snippets.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/TextConversion.h"
#include "ui/editor/EditorText.h"

#include <QCheckBox>
#include <QStatusBar>

#include <vector>

namespace {

using Routines::DocumentKind;

// Runs a direct build command, dropping every failure without a message:
// the pupil sees only what the tool prints in its own console.
template <class Action>
void Silently(Action&& action) noexcept
{
    try {
        action();
    } catch (...) {
    }
}

// What the build reads from the window: the check boxes, the editor's text
// (only for the commands that save) and the process component.
Routines::BuildContext MakeBuildContext(TForm1& window, bool withText)
{
    QStatusBar* statusBar = window.StatusBar1;
    QsciScintilla* editor = window.SynEdit1;
    return Routines::BuildContext{
        .state = window.State(),
        .editorText = withText ? Ui::WholeText(window.SynEdit1) : std::string(),
        .stripChecked = window.CheckBox1->isChecked(),
        .compressChecked = window.CheckBox2->isChecked(),
        .process = *window.ProcessUTF8_1,
        .showStatus =
            [statusBar](const std::string& text) {
                statusBar->showMessage(Ui::ToQString(text));
                statusBar->repaint(); // seen while the compiler holds the window
            },
        .documentSaved = [editor] { Ui::MarkTextSaved(editor); },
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

void TForm1::SpeedButton1Click()
{
    if (!NamedForBuild(*this))
        return;
    Silently([this] {
        const DocumentKind kind = CurrentKind();
        if (kind == DocumentKind::Header || !Routines::IsBuildPlatform(state_))
            return;
        Routines::BuildContext context = MakeBuildContext(*this, true);
        if (kind == DocumentKind::C)
            Routines::CompileC(context);
        else
            Routines::CompileCpp(context);
    });
}

void TForm1::SpeedButton2Click()
{
    Silently([this] {
        Routines::BuildContext context = MakeBuildContext(*this, false);
        Routines::RunProgram(context, CurrentKind());
    });
}

void TForm1::SpeedButton7Click()
{
    if (!NamedForBuild(*this))
        return;
    SpeedButton1Click();
    ProcessUTF8_1->WaitForEnd();
    SpeedButton2Click();
}

void TForm1::SpeedButton8Click()
{
    if (!NamedForBuild(*this))
        return;
    const DocumentKind kind = CurrentKind();
    if (Routines::IsBuildPlatform(state_)) {
        if (kind == DocumentKind::Header)
            return;
        Routines::BuildContext context = MakeBuildContext(*this, true);
        Routines::WriteCompileRunBat(context, kind);
    }
    ProcessUTF8_1->SetCommandLine(Routines::BatchStartLine(state_.CompileRunBatName, Routines::ScriptSyntax(state_)));
    ProcessUTF8_1->Start();
}

void TForm1::SpeedButton11Click()
{
    if (!NamedForBuild(*this))
        return;
    const DocumentKind kind = CurrentKind();
    if (Routines::IsBuildPlatform(state_)) {
        if (kind == DocumentKind::Header)
            return;
        Routines::BuildContext context = MakeBuildContext(*this, true);
        Routines::WriteRunBat(context, kind);
    }
    ProcessUTF8_1->SetCommandLine(Routines::BatchStartLine(state_.RunBatName, Routines::ScriptSyntax(state_)));
    ProcessUTF8_1->Start();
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
