#include "ui/editor/EditorText.h"

#include "base/Errors.h"
#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorGutter.h"
#include "ui/editor/EditorSend.h"

#include <Qsci/qsciscintilla.h>

namespace Ui {
namespace {

// A caret or anchor of a selection that stands in virtual space at a position.
struct VirtualEnd {
    unsigned long selection;
    bool isCaret;
    long virtualSpace;
};

std::vector<VirtualEnd> VirtualEndsAt(QsciScintilla* editor, long position)
{
    std::vector<VirtualEnd> ends;
    const long count = Send(editor, QsciScintilla::SCI_GETSELECTIONS);
    for (unsigned long n = 0; n < static_cast<unsigned long>(count); ++n) {
        const long caretSpace = Send(editor, QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE, n);
        if (caretSpace > 0 && Send(editor, QsciScintilla::SCI_GETSELECTIONNCARET, n) == position)
            ends.push_back({n, true, caretSpace});
        const long anchorSpace = Send(editor, QsciScintilla::SCI_GETSELECTIONNANCHORVIRTUALSPACE, n);
        if (anchorSpace > 0 && Send(editor, QsciScintilla::SCI_GETSELECTIONNANCHOR, n) == position)
            ends.push_back({n, false, anchorSpace});
    }
    return ends;
}

} // namespace

std::string EditorLineBreak(QsciScintilla* editor)
{
    switch (editor->eolMode()) {
    case QsciScintilla::EolWindows: return "\r\n";
    case QsciScintilla::EolMac: return "\r";
    default: return "\n";
    }
}

std::string WholeText(QsciScintilla* editor)
{
    const long length = Send(editor, QsciScintilla::SCI_GETLENGTH);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Send(editor, QsciScintilla::SCI_GETTEXT, static_cast<unsigned long>(length + 1), text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void SetWholeText(QsciScintilla* editor, const std::string& utf8)
{
    WholeTextLoad load(editor);
    load.Expect(utf8.size());
    load.Piece(utf8);
}

void WholeTextLoad::Begin()
{
    // A load is no edit: it records no undo step (a copy of the whole text),
    // and nobody is told of it piece by piece. With no modification
    // notifications the editor's listeners (changed lines, blanks to trim,
    // the line-number width) see nothing, and QScintilla makes neither a
    // UTF-16 copy of the text nor a copy for its bindings; what they would
    // have done follows once, for the whole text.
    begun_ = true;
    eventMask_ = Send(editor_, QsciScintilla::SCI_GETMODEVENTMASK);
    Send(editor_, QsciScintilla::SCI_SETMODEVENTMASK, 0);
    Send(editor_, QsciScintilla::SCI_SETUNDOCOLLECTION, 0);
    Send(editor_, QsciScintilla::SCI_CLEARALL);
    // The changed-line marks go now, while one empty line is left: the load
    // adds none, and clearing them afterwards would visit every new line.
    ResetEditTracking(editor_);
}

void WholeTextLoad::Expect(std::size_t size)
{
    if (!begun_)
        Begin();
    // Room for the whole text at once: growing piece by piece would hold the
    // old and the new buffer together, for the text and for its styles.
    Send(editor_, QsciScintilla::SCI_ALLOCATE, static_cast<unsigned long>(size));
}

void WholeTextLoad::Piece(std::string_view utf8)
{
    if (!begun_)
        Begin();
    if (!utf8.empty())
        Send(editor_, QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
}

WholeTextLoad::~WholeTextLoad()
{
    if (!begun_)
        return;
    Send(editor_, QsciScintilla::SCI_SETUNDOCOLLECTION, 1);
    Send(editor_, QsciScintilla::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask_));
    // Caret and view to the start without asking Scintilla to make the caret
    // visible: that lays out the first line before the lexer has split it
    // into runs, which takes seconds for a line of megabytes.
    Send(editor_, QsciScintilla::SCI_SETEMPTYSELECTION, 0);
    Send(editor_, QsciScintilla::SCI_SETFIRSTVISIBLELINE, 0);
    Send(editor_, QsciScintilla::SCI_SETXOFFSET, 0);
    Send(editor_, QsciScintilla::SCI_EMPTYUNDOBUFFER);
    Send(editor_, QsciScintilla::SCI_SETSAVEPOINT);
    UpdateLineNumberWidth(editor_);
    emit editor_->textChanged();
    emit editor_->linesChanged();
}

bool HasUnsavedChanges(QsciScintilla* editor)
{
    return Send(editor, QsciScintilla::SCI_GETMODIFY) != 0;
}

void MarkTextSaved(QsciScintilla* editor)
{
    Send(editor, QsciScintilla::SCI_SETSAVEPOINT);
}

int LineListCount(QsciScintilla* editor)
{
    return static_cast<int>(Send(editor, QsciScintilla::SCI_GETLINECOUNT));
}

int CaretLineNumber(QsciScintilla* editor)
{
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return line + 1;
}

void InsertLinesAt(QsciScintilla* editor, int index, const std::vector<std::string>& lines)
{
    const int count = LineListCount(editor);
    if (index < 0 || index > count)
        throw Routines::ZevraError("Индекс строки " + std::to_string(index) + " вне списка строк (строк: " +
                                   std::to_string(count) + ").");
    if (lines.empty())
        return;
    const std::string eol = EditorLineBreak(editor);
    std::string block;
    for (const std::string& line : lines)
        block += line + eol;

    long position = 0;
    if (index < count) {
        position = Send(editor, QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
    } else {
        // After the last line: break it, then the lines without a final break.
        position = Send(editor, QsciScintilla::SCI_GETLENGTH);
        block = eol + block.substr(0, block.size() - eol.size());
    }
    // Inserting text through the target keeps the caret and the selection
    // anchored to the text they were on, except that Scintilla moves an end
    // standing in virtual space at the insertion point (beyond the end of the
    // last line) into the inserted text: such ends are put back afterwards.
    const std::vector<VirtualEnd> virtualEnds = VirtualEndsAt(editor, position);
    Send(editor, QsciScintilla::SCI_SETTARGETSTART, static_cast<unsigned long>(position));
    Send(editor, QsciScintilla::SCI_SETTARGETEND, static_cast<unsigned long>(position));
    Send(editor, QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(block.size()), block.data());
    for (const VirtualEnd& end : virtualEnds) {
        Send(editor, end.isCaret ? QsciScintilla::SCI_SETSELECTIONNCARET : QsciScintilla::SCI_SETSELECTIONNANCHOR,
             end.selection, position);
        Send(editor, end.isCaret ? QsciScintilla::SCI_SETSELECTIONNCARETVIRTUALSPACE : QsciScintilla::SCI_SETSELECTIONNANCHORVIRTUALSPACE,
             end.selection, end.virtualSpace);
    }
}

void AppendLine(QsciScintilla* editor, const std::string& line)
{
    if (Send(editor, QsciScintilla::SCI_GETLENGTH) == 0) {
        const long caret = Send(editor, QsciScintilla::SCI_GETCURRENTPOS);
        Send(editor, QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(line.size()), line.data());
        Send(editor, QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(caret));
        return;
    }
    InsertLinesAt(editor, LineListCount(editor), {line});
}

} // namespace Ui
