/*
 * Reads Scintilla's fold levels to collapse and expand blocks, from clicks on the fold margin and
 * from commands at the caret. The commands first have the whole text coloured so that every line
 * has its level, then pick header lines and hand them to CollapseBlock or ExpandBlock; a click
 * goes to these two directly. No fold state is kept here: each call asks the editor for it.
 */
#include "ui/editor/EditorFolding.h"

#include "ui/editor/EditorMarkers.h"
#include "ui/editor/EditorSend.h"

#include <Qsci/qsciscintilla.h>

namespace Ui {
namespace {

const char* const kFoldedText = "...";

long FoldLevel(QsciScintilla* editor, long line)
{
    return Send(editor, QsciScintilla::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line));
}

bool IsHeader(QsciScintilla* editor, long line)
{
    return (FoldLevel(editor, line) & QsciScintilla::SC_FOLDLEVELHEADERFLAG) != 0;
}

// How deeply a block starting on line is nested: 1 for an outermost block.
long BlockDepth(QsciScintilla* editor, long line)
{
    // The level number grows by one with each enclosing block: with the base 1024, a header
    // numbered 1025 gives 1025 - 1024 + 1 = 2, a block inside one other.
    return (FoldLevel(editor, line) & QsciScintilla::SC_FOLDLEVELNUMBERMASK) - QsciScintilla::SC_FOLDLEVELBASE + 1;
}

// The lexer folds lazily as it colours; the commands that act on the whole
// text need the fold levels of every line.
void FoldWholeText(QsciScintilla* editor)
{
    Send(editor, QsciScintilla::SCI_COLOURISE, 0, -1);
}

long CaretLine(QsciScintilla* editor)
{
    return Send(editor, QsciScintilla::SCI_LINEFROMPOSITION,
                static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETCURRENTPOS)));
}

// The first line of the innermost block holding line, or -1.
long BlockHeaderAt(QsciScintilla* editor, long line)
{
    // A header's fold parent is the block around it, so the line itself is tried first; otherwise
    // a caret on an inner block's first line would act on the outer block.
    if (IsHeader(editor, line))
        return line;
    return Send(editor, QsciScintilla::SCI_GETFOLDPARENT, static_cast<unsigned long>(line));
}

} // namespace

// To be called once per editor: a second connection would answer the same click again and undo the
// first toggle.
void ConfigureFolding(QsciScintilla* editor)
{
    editor->SendScintilla(QsciScintilla::SCI_SETPROPERTY, "fold", "1");
    Send(editor, QsciScintilla::SCI_FOLDDISPLAYTEXTSETSTYLE, QsciScintilla::SC_FOLDDISPLAYTEXT_BOXED);
    editor->setMarginSensitivity(EditorMarks::kFoldMargin, true);
    QObject::connect(editor, &QsciScintilla::marginClicked, editor, [editor](int margin, int line, Qt::KeyboardModifiers) {
        if (margin != EditorMarks::kFoldMargin)
            return;
        if (IsBlockCollapsed(editor, line))
            ExpandBlock(editor, line);
        else
            CollapseBlock(editor, line);
    });
}

bool IsBlockCollapsed(QsciScintilla* editor, int headerLine)
{
    return IsHeader(editor, headerLine) &&
           Send(editor, QsciScintilla::SCI_GETFOLDEXPANDED, static_cast<unsigned long>(headerLine)) == 0;
}

void CollapseBlock(QsciScintilla* editor, int headerLine)
{
    // The fold message below is a toggle, so without this check a block already folded would open.
    if (!IsHeader(editor, headerLine) || IsBlockCollapsed(editor, headerLine))
        return;
    const long lastLine = Send(editor, QsciScintilla::SCI_GETLASTCHILD, static_cast<unsigned long>(headerLine), -1);
    const long caretLine = CaretLine(editor);
    // A caret inside the block would be hidden: it goes to the block's
    // first line.
    if (caretLine > headerLine && caretLine <= lastLine)
        Send(editor, QsciScintilla::SCI_GOTOPOS,
             static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(headerLine))));
    Send(editor, QsciScintilla::SCI_TOGGLEFOLDSHOWTEXT, static_cast<unsigned long>(headerLine), kFoldedText);
}

void ExpandBlock(QsciScintilla* editor, int headerLine)
{
    if (IsBlockCollapsed(editor, headerLine))
        Send(editor, QsciScintilla::SCI_FOLDLINE, static_cast<unsigned long>(headerLine), QsciScintilla::SC_FOLDACTION_EXPAND);
}

void FoldToLevel(QsciScintilla* editor, int level)
{
    FoldWholeText(editor);
    if (level <= 0) {
        Send(editor, QsciScintilla::SCI_FOLDALL, QsciScintilla::SC_FOLDACTION_EXPAND);
        return;
    }
    const long lineCount = Send(editor, QsciScintilla::SCI_GETLINECOUNT);
    // With level 2, blocks of depth 1 open, those of depth 2 fold and deeper ones keep their
    // state.
    for (long line = 0; line < lineCount; ++line) {
        if (!IsHeader(editor, line))
            continue;
        const long depth = BlockDepth(editor, line);
        if (depth < level)
            ExpandBlock(editor, static_cast<int>(line));
        else if (depth == level)
            CollapseBlock(editor, static_cast<int>(line));
    }
}

void FoldBlockAtCaret(QsciScintilla* editor)
{
    FoldWholeText(editor);
    // A caret on a folded header finds that same header again, so repeating the command does not
    // climb to the outer block.
    const long header = BlockHeaderAt(editor, CaretLine(editor));
    if (header >= 0)
        CollapseBlock(editor, static_cast<int>(header));
}

void UnfoldBlockAtCaret(QsciScintilla* editor)
{
    FoldWholeText(editor);
    const long header = BlockHeaderAt(editor, CaretLine(editor));
    if (header >= 0)
        ExpandBlock(editor, static_cast<int>(header));
}

} // namespace Ui
