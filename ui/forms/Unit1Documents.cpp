// TForm1: the document commands (open, save, new, sample, code-page re-read).
#include "ui/forms/Unit1.h"

#include "core/document/Document.h"
#include "core/document/DocumentKind.h"
#include "core/PathRules.h"
#include "core/document/Questions.h"
#include "core/document/Templates.h"
#include "platform/FileSystem.h"
#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorSend.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/QuestionBox.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

// The dialogs' filters per document kind. Qt takes the patterns from the
// parentheses at the end of each entry and, with the details hidden, shows
// the rest: "СИ" and "Все(*.*)" as the pupil knows them.
QStringList OpenFilters(Routines::DocumentKind kind)
{
    switch (kind) {
    case Routines::DocumentKind::C: return {QStringLiteral("СИ (*.c)"), QStringLiteral("Все(*.*) (*.*)")};
    case Routines::DocumentKind::Header: return {QStringLiteral("h (*.h)"), QStringLiteral("Все(*.*) (*.*)")};
    case Routines::DocumentKind::Cpp: break;
    }
    return {QStringLiteral("С++ (*.cpp)"), QStringLiteral("Все(*.*) (*.*)")};
}

QStringList SaveFilters(Routines::DocumentKind kind)
{
    switch (kind) {
    case Routines::DocumentKind::C: return {QStringLiteral("c (*.c)")};
    case Routines::DocumentKind::Header: return {QStringLiteral("h (*.h)")};
    case Routines::DocumentKind::Cpp: break;
    }
    return {QStringLiteral("cpp (*.cpp)")};
}

void SetFilters(QFileDialog* dialog, const QStringList& filters)
{
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
}

// Shows the dialog in the current folder (the document's, once one is
// open); the chosen path in the system's form, or empty when the pupil
// cancels.
std::string AskPath(QFileDialog* dialog)
{
    dialog->setDirectory(QDir::currentPath());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return Ui::ToUtf8(QDir::toNativeSeparators(dialog->selectedFiles().first()));
}

// Writes the editor to path, which becomes FilePath once it is written: a
// failed save leaves the document as it was. False, with nothing written,
// when the pupil cancels the question about replaced characters.
bool SaveTo(TForm1& form, const std::string& path)
{
    if (!form.AgreeToEncoding())
        return false;
    const std::string fullPath = Platform::AbsolutePath(path);
    Routines::SaveDocument(fullPath, Ui::WholeText(form.SynEdit1), form.State().FileEncoding);
    form.State().FilePath = fullPath;
    form.ForgetTemplateOverFile();
    Ui::MarkTextSaved(form.SynEdit1);
    Ui::MarkModifiedLinesSaved(form.SynEdit1);
    return true;
}

// Empties the editor before a load; the pupil has already agreed to give the
// text up, so an empty editor left by a failed read has nothing unsaved
// (Undo still brings the old text back, unsaved again).
void ClearForLoad(QsciScintilla* editor)
{
    editor->clear();
    Ui::MarkTextSaved(editor);
}

// Replaces the editor's text by the current file read afresh in codePage.
// The document becomes a CP866 one whichever code page was read: the
// re-read is how a pupil turns a Windows (CP1251) or UTF-8 file into a
// school file that prints right in the console. Nothing else changes.
void ReReadDocument(TForm1& form, Routines::TextEncoding codePage)
{
    if (!form.MayDiscardDocument())
        return;
    ClearForLoad(form.SynEdit1);
    form.ForgetTemplateOverFile();
    Ui::SetWholeText(form.SynEdit1, Routines::LoadDocumentText(form.State().FilePath, Ui::EditorLineBreak(form.SynEdit1), codePage));
    form.State().FileEncoding = {Routines::TextEncoding::Cp866, false, false};
    form.ShowEncoding();
}

} // namespace

void TForm1::OpenFile()
{
    if (const auto kind = Routines::KindFromExtension(state_.FileExt))
        SelectKind(*kind);
    ClearForLoad(SynEdit1);
    templateOverFile_ = false;
    // A file that cannot be read leaves a new document under its name.
    state_.FileEncoding = {state_.OpenEncoding, false, false};
    ShowEncoding();
    // The decoded pieces go into the editor as they come: the whole decoded
    // text never exists beside the editor's copy.
    Routines::DocumentEncoding encoding;
    {
        Ui::WholeTextLoad load(SynEdit1);
        encoding = Routines::LoadDocumentInPieces(state_.FilePath, Ui::EditorLineBreak(SynEdit1), state_.OpenEncoding, load);
    }
    state_.FileEncoding = encoding;
    ShowEncoding();
    ShowDocumentPath();
    const std::string folder = Routines::ExtractFileDir(state_.FilePath);
    if (!folder.empty())
        Platform::ChangeCurrentDirectory(folder);
}

void TForm1::ShowDocumentPath()
{
    setWindowTitle(Ui::ToQString(state_.FilePath));
}

bool TForm1::MayDiscardDocument()
{
    if (!Ui::HasUnsavedChanges(SynEdit1))
        return true;
    switch (Ui::AskYesNoCancel(this, Ui::ToQString(Routines::SaveChangesQuestion(state_.FilePath)))) {
    case Ui::Answer::Yes: return SaveCurrentDocument();
    case Ui::Answer::No: return true;
    case Ui::Answer::Cancel: break;
    }
    return false;
}

std::string TForm1::AskSaveName()
{
    // A name typed without extension gets the kind's, so that the build
    // can cut the program's name from it.
    const std::string path = Routines::WithKindExtension(AskPath(SaveDialog1), CurrentKind());
    if (path.empty())
        return {};
    // Saving onto the document's own file asks nothing.
    const QFileInfo chosen(Ui::ToQString(path));
    const bool ownFile = !state_.FilePath.empty() && chosen == QFileInfo(Ui::ToQString(state_.FilePath));
    if (!ownFile && Platform::FileExists(path) &&
        !Ui::AskYesNo(this, Ui::ToQString(Routines::ReplaceFileQuestion(path))))
        return {};
    return path;
}

bool TForm1::SaveCurrentDocument()
{
    SetFilters(SaveDialog1, SaveFilters(CurrentKind()));
    if (!state_.FilePath.empty()) {
        switch (AskTemplateOverFile()) {
        case Ui::Answer::Yes: return SaveTo(*this, state_.FilePath);
        case Ui::Answer::No: return SaveUnderNewName();
        case Ui::Answer::Cancel: break;
        }
        return false;
    }
    const std::string path = AskSaveName();
    if (path.empty() || !SaveTo(*this, path))
        return false;
    ShowDocumentPath();
    return true;
}

bool TForm1::EnsureDocumentNamed()
{
    if (state_.FilePath.empty())
        return SaveCurrentDocument();
    return AgreeToTemplateOverFile();
}

bool TForm1::AgreeToTemplateOverFile()
{
    switch (AskTemplateOverFile()) {
    case Ui::Answer::Yes: return true;
    case Ui::Answer::No: return SaveUnderNewName();
    case Ui::Answer::Cancel: break;
    }
    return false;
}

Ui::Answer TForm1::AskTemplateOverFile()
{
    if (!templateOverFile_ || state_.FilePath.empty() || !Platform::FileExists(state_.FilePath))
        return Ui::Answer::Yes;
    // A file that holds what the editor holds (the template saved before, or
    // the old program brought back with Undo) loses nothing. One that
    // cannot be read may hold a program: the pupil is asked.
    try {
        const Routines::LoadedDocument onDisk =
            Routines::LoadDocument(state_.FilePath, Ui::EditorLineBreak(SynEdit1), state_.OpenEncoding);
        if (onDisk.text == Ui::WholeText(SynEdit1))
            return Ui::Answer::Yes;
    } catch (const std::exception&) {
    }
    // Enter keeps the saved program: «Нет» saves the template under a name of its own.
    return Ui::AskYesNoCancel(this, Ui::ToQString(Routines::ReplaceWithTemplateQuestion(state_.FilePath)), Ui::Answer::No);
}

bool TForm1::SaveUnderNewName()
{
    SetFilters(SaveDialog1, SaveFilters(CurrentKind()));
    const std::string path = AskSaveName();
    if (path.empty() || !SaveTo(*this, path))
        return false;
    ShowDocumentPath();
    return true;
}

void TForm1::SpeedButton10Click()
{
    if (!MayDiscardDocument())
        return;
    SelectKind(Routines::DocumentKind::Cpp);
    const std::string samplePath = Platform::AbsolutePath(Routines::SamplePath(state_));
    const bool create = !Platform::FileExists(samplePath);
    if (create)
        Platform::ChangeCurrentDirectory(state_.ConfigDir);
    state_.FilePath = samplePath;
    state_.FileDir = state_.ConfigDir;
    if (create) {
        state_.FileEncoding = {state_.OpenEncoding, false, false};
        Routines::WriteSample(state_); // created once; later uses load what the pupil saved
    }
    // Read before the editor is cleared, so that a failed read loses nothing.
    const Routines::LoadedDocument document =
        Routines::LoadDocument(state_.FilePath, Ui::EditorLineBreak(SynEdit1), state_.OpenEncoding);
    SynEdit1->clear();
    templateOverFile_ = false;
    Ui::SetWholeText(SynEdit1, document.text);
    state_.FileEncoding = document.encoding;
    ShowEncoding();
    ShowDocumentPath();
}

void TForm1::SpeedButton5Click()
{
    if (!Routines::IsBuildPlatform(state_))
        return;
    Routines::LineList lines;
    switch (CurrentKind()) {
    case Routines::DocumentKind::C: Routines::InsertCTemplate(lines); break;
    case Routines::DocumentKind::Cpp: Routines::InsertCppTemplate(lines); break;
    case Routines::DocumentKind::Header: return;
    }
    if (!MayDiscardDocument())
        return;
    state_.FileEncoding = {state_.OpenEncoding, false, false};
    ShowEncoding();
    // One edit over the whole text, so that Undo brings the old text back.
    const std::string text = Routines::JoinLines(lines, Ui::EditorLineBreak(SynEdit1));
    Ui::Send(SynEdit1, QsciScintilla::SCI_TARGETWHOLEDOCUMENT);
    Ui::Send(SynEdit1, QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), text.c_str());
    Ui::Send(SynEdit1, QsciScintilla::SCI_GOTOPOS);
    // The template stays tied to the document; the first save over a file
    // that holds another program asks first.
    templateOverFile_ = !state_.FilePath.empty();
}

void TForm1::SpeedButton6Click()
{
    SetFilters(OpenDialog1, OpenFilters(CurrentKind()));
    const std::string path = AskPath(OpenDialog1);
    if (path.empty() || !MayDiscardDocument())
        return;
    state_.FilePath = Platform::AbsolutePath(path);
    state_.FileExt = Routines::ExtractFileExt(state_.FilePath);
    OpenFile();
}

void TForm1::SpeedButton4Click()
{
    SaveCurrentDocument();
}

void TForm1::SpeedButton3Click()
{
    SaveUnderNewName();
}

void TForm1::Button4Click()
{
    ReReadDocument(*this, Routines::TextEncoding::Cp866);
}

void TForm1::Button1Click()
{
    ReReadDocument(*this, Routines::TextEncoding::Cp1251);
}
