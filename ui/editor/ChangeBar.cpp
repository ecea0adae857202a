/*
 * Keeps two line markers in step with editing and saving. ChangeBar listens to Scintilla's
 * modification signal and gives the touched lines kModifiedMarker in place of kSavedMarker; a save
 * swaps them the other way, and a reset removes both. The free functions need no ChangeBar object,
 * because the state they share with it is the markers in the editor itself.
 */
#include "ui/editor/ChangeBar.h"

#include "ui/editor/EditorMarkers.h"
#include "ui/editor/EditorSend.h"
#include "ui/editor/TrailingBlanks.h"

#include <Qsci/qsciscintilla.h>

namespace Ui {
namespace {

using namespace EditorMarks;

bool HasMarker(QsciScintilla* editor, int line, int marker)
{
    // SCI_MARKERGET returns a mask with one bit per marker number, so marker 3 would be tested
    // with 1 << 3 = 8.
    return (Send(editor, QsciScintilla::SCI_MARKERGET, static_cast<unsigned long>(line)) & (1 << marker)) != 0;
}

} // namespace

ChangeBar::ChangeBar(QsciScintilla* editor)
    : QObject(editor)
    , editor_(editor)
{
    setObjectName(QStringLiteral("ChangeBar"));
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
                OnModified(position, type, linesAdded);
            });
}

void ChangeBar::OnModified(int position, int modificationType, int linesAdded)
{
    // The signal also reports marker and styling changes. Without this test the marker calls below
    // would lead back into the marking.
    if ((modificationType & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)) == 0)
        return;
    // The redo's look at the next step changes nothing in the end.
    if (trailingBlanks_ == nullptr)
        trailingBlanks_ = editor_->findChild<TrailingBlanks*>();
    if (trailingBlanks_ != nullptr && trailingBlanks_->LookingAhead())
        return;
    const long first = Send(editor_, QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    // An insertion touches its first line and every line it adds; a deletion
    // leaves one joined line.
    const long last = (modificationType & QsciScintilla::SC_MOD_INSERTTEXT) != 0 && linesAdded > 0 ? first + linesAdded : first;
    for (long line = first; line <= last; ++line) {
        const auto l = static_cast<unsigned long>(line);
        const long markers = Send(editor_, QsciScintilla::SCI_MARKERGET, l);
        if ((markers & (1 << kSavedMarker)) != 0)
            Send(editor_, QsciScintilla::SCI_MARKERDELETE, l, kSavedMarker);
        // Scintilla stores repeated adds of one marker as separate copies and deletes one per
        // call, so this check lets a save clear the line with a single delete.
        if ((markers & (1 << kModifiedMarker)) == 0)
            Send(editor_, QsciScintilla::SCI_MARKERADD, l, kModifiedMarker);
    }
}

void MarkModifiedLinesSaved(QsciScintilla* editor)
{
    long line = Send(editor, QsciScintilla::SCI_MARKERNEXT, 0, 1 << kModifiedMarker);
    while (line >= 0) {
        const auto l = static_cast<unsigned long>(line);
        Send(editor, QsciScintilla::SCI_MARKERDELETE, l, kModifiedMarker);
        Send(editor, QsciScintilla::SCI_MARKERADD, l, kSavedMarker);
        // SCI_MARKERNEXT returns -1 when no marked line is left, which ends the loop.
        line = Send(editor, QsciScintilla::SCI_MARKERNEXT, l + 1, 1 << kModifiedMarker);
    }
}

void ResetEditTracking(QsciScintilla* editor)
{
    Send(editor, QsciScintilla::SCI_MARKERDELETEALL, kModifiedMarker);
    Send(editor, QsciScintilla::SCI_MARKERDELETEALL, kSavedMarker);
    if (auto* trailingBlanks = editor->findChild<TrailingBlanks*>())
        trailingBlanks->Forget();
}

bool IsLineModified(QsciScintilla* editor, int line)
{
    return HasMarker(editor, line, kModifiedMarker);
}

bool IsLineSaved(QsciScintilla* editor, int line)
{
    return HasMarker(editor, line, kSavedMarker);
}

} // namespace Ui
