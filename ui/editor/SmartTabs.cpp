#include "ui/editor/SmartTabs.h"

#include "ui/editor/EditorSend.h"

#include <Qsci/qsciscintilla.h>

#include <string>

namespace Ui {
namespace {

// Blank lines skipped on the way up; keeps Tab instant in long runs of
// empty lines.
constexpr long kMaxLinesAbove = 1000;

bool IsBlankLine(QsciScintilla* editor, long line)
{
    const long end = Send(editor, QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long indentEnd = Send(editor, QsciScintilla::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    return indentEnd >= end;
}

// The caret's column counting the virtual space beyond the line's end.
long CaretColumn(QsciScintilla* editor, long caret)
{
    return Send(editor, QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(caret)) +
           Send(editor, QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
}

bool SelectionSpansLines(QsciScintilla* editor)
{
    const long start = Send(editor, QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = Send(editor, QsciScintilla::SCI_GETSELECTIONEND);
    return Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)) !=
           Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
}

} // namespace

void BackTab(QsciScintilla* editor)
{
    // Over several lines the editor would unindent them all (Ctrl+Shift+U's
    // job): go back from the caret as on one line instead.
    if (Send(editor, QsciScintilla::SCI_GETSELECTIONS) == 1 && SelectionSpansLines(editor))
        Send(editor, QsciScintilla::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETCURRENTPOS)));
    Send(editor, QsciScintilla::SCI_BACKTAB);
}

int SmartTabColumn(QsciScintilla* editor, int line, int column)
{
    long above = line - 1;
    for (long skipped = 0; above >= 0 && skipped < kMaxLinesAbove && IsBlankLine(editor, above); ++skipped)
        --above;
    if (above < 0 || IsBlankLine(editor, above))
        return -1;
    const auto l = static_cast<unsigned long>(above);
    const long end = Send(editor, QsciScintilla::SCI_GETLINEENDPOSITION, l);
    long position = Send(editor, QsciScintilla::SCI_FINDCOLUMN, l, column);
    if (Send(editor, QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(position)) < column)
        return -1; // the line above ends before the caret's column
    // Past the rest of the word at the column, then past the blanks.
    while (position < end && !IsBlank(Send(editor, QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(position))))
        ++position;
    while (position < end && IsBlank(Send(editor, QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(position))))
        ++position;
    if (position >= end)
        return -1;
    return static_cast<int>(Send(editor, QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(position)));
}

void SmartTab(QsciScintilla* editor)
{
    if (Send(editor, QsciScintilla::SCI_GETSELECTIONS) > 1) {
        Send(editor, QsciScintilla::SCI_TAB); // a column selection: a tab on each of its lines
        return;
    }
    Send(editor, QsciScintilla::SCI_BEGINUNDOACTION);
    // Tab replaces a selection, within one line or over several: indenting
    // lines is Ctrl+Shift+I's job.
    if (Send(editor, QsciScintilla::SCI_GETSELECTIONEMPTY) == 0)
        Send(editor, QsciScintilla::SCI_CLEAR);
    const long caret = Send(editor, QsciScintilla::SCI_GETCURRENTPOS);
    const long line = Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long column = CaretColumn(editor, caret);
    long target = SmartTabColumn(editor, static_cast<int>(line), static_cast<int>(column));
    if (target < 0) {
        const long width = editor->tabWidth() > 0 ? editor->tabWidth() : 8;
        target = (column / width + 1) * width;
    }
    // Spaces from the caret's real position, covering its virtual space.
    const long realColumn = Send(editor, QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(caret));
    const std::string spaces(static_cast<std::size_t>(target - realColumn), ' ');
    Send(editor, QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(caret), spaces.c_str());
    Send(editor, QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(caret + static_cast<long>(spaces.size())));
    Send(editor, QsciScintilla::SCI_ENDUNDOACTION);
}

} // namespace Ui
