#include "ui/editor/NewLine.h"

#include "ui/editor/EditorSend.h"
#include "ui/editor/EditorText.h"

#include <Qsci/qsciscintilla.h>

#include <string>

namespace Ui {
namespace {

// The indentation (in columns) that the new line takes: that of the text
// before the break on the caret's line, or, when the break comes at the
// line's start, that of the nearest line above with any characters.
long IndentationAbove(QsciScintilla* editor, long breakAt)
{
    const long line = Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, U(breakAt));
    const long lineStart = Send(editor, QsciScintilla::SCI_POSITIONFROMLINE, U(line));
    if (breakAt > lineStart) {
        // Only the part before the break stays on this line.
        if (Send(editor, QsciScintilla::SCI_GETLINEINDENTPOSITION, U(line)) >= breakAt)
            return Send(editor, QsciScintilla::SCI_GETCOLUMN, U(breakAt));
        return Send(editor, QsciScintilla::SCI_GETLINEINDENTATION, U(line));
    }
    for (long above = line - 1; above >= 0; --above)
        if (Send(editor, QsciScintilla::SCI_GETLINEENDPOSITION, U(above)) > Send(editor, QsciScintilla::SCI_POSITIONFROMLINE, U(above)))
            return Send(editor, QsciScintilla::SCI_GETLINEINDENTATION, U(above));
    return 0;
}

} // namespace

void NewLineKeepingIndentation(QsciScintilla* editor)
{
    // A column selection, or a caret past the line's end: Scintilla's own
    // break (and the auto-indentation after it), which handle them.
    if (Send(editor, QsciScintilla::SCI_GETSELECTIONS) != 1 ||
        Send(editor, QsciScintilla::SCI_GETSELECTIONMODE) != QsciScintilla::SC_SEL_STREAM ||
        Send(editor, QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0) != 0 ||
        Send(editor, QsciScintilla::SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0) != 0) {
        Send(editor, QsciScintilla::SCI_NEWLINE);
        return;
    }
    const long start = Send(editor, QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = Send(editor, QsciScintilla::SCI_GETSELECTIONEND);
    const long indentation = IndentationAbove(editor, start);
    std::string inserted = EditorLineBreak(editor);
    const long breakLength = static_cast<long>(inserted.size());
    long replacedEnd = end;
    long blanksAfter = 0;
    if (indentation > 0) {
        // The blanks that follow the break become the new line's indentation.
        const long lineEnd = Send(editor, QsciScintilla::SCI_GETLINEENDPOSITION,
                                  U(Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, U(end))));
        while (replacedEnd < lineEnd && IsBlank(Send(editor, QsciScintilla::SCI_GETCHARAT, U(replacedEnd))))
            ++replacedEnd;
        blanksAfter = replacedEnd - end;
        inserted.append(static_cast<std::size_t>(indentation), ' ');
    }
    // A removal and the insertion are one undo step (a target replacement
    // groups them). An insertion alone goes in ungrouped, so that it joins
    // the typing and the breaks next to it in one step, as Scintilla's own
    // typing does; a group would always begin a step of its own.
    if (replacedEnd > start) {
        Send(editor, QsciScintilla::SCI_SETTARGETRANGE, U(start), replacedEnd);
        Send(editor, QsciScintilla::SCI_REPLACETARGET, inserted.size(), inserted.c_str());
    } else {
        Send(editor, QsciScintilla::SCI_INSERTTEXT, U(start), inserted.c_str());
    }
    // Where the caret lands as it did with the indentation added after the
    // break: past the indentation it added to what was there.
    const long lineStart = start + breakLength;
    const long caret = indentation > blanksAfter ? lineStart + indentation - blanksAfter : lineStart;
    Send(editor, QsciScintilla::SCI_SETEMPTYSELECTION, U(caret));
    Send(editor, QsciScintilla::SCI_CHOOSECARETX);
    Send(editor, QsciScintilla::SCI_SCROLLCARET);
}

} // namespace Ui
