/*
 * Carries out caret, selection, indenting, bookmark and word-mark commands through Scintilla
 * messages. The caret and selection commands read a Place, turn it into a column, find that column
 * on the target line and select there, so the column survives shorter lines. Bookmarked lines are
 * kept as Scintilla markers and highlighted words as an indicator; EditorMarksState itself stores
 * only the bookmark columns and the marked word.
 */
#include "ui/editor/EditorCommands.h"

#include "ui/editor/EditorGutter.h"
#include "ui/editor/EditorMarkers.h"
#include "ui/editor/EditorSend.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>

#include <string>

namespace Ui {
namespace {

using namespace EditorMarks;

long LineOf(QsciScintilla* editor, long position)
{
    return Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, U(position));
}

// A place in the text that may lie in the virtual space past a line's end.
struct Place {
    // A byte position in the document, not a character count.
    long position;
    // Columns past the line's end; 0 when the place lies within the text.
    long virtualSpace;
};

Place CaretPlace(QsciScintilla* editor)
{
    return {Send(editor, QsciScintilla::SCI_GETCURRENTPOS), Send(editor, QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0)};
}

Place AnchorPlace(QsciScintilla* editor)
{
    return {Send(editor, QsciScintilla::SCI_GETANCHOR), Send(editor, QsciScintilla::SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0)};
}

// The column as seen on screen, tabs expanded: with a tab width of 4, the end of a line holding a
// tab and "x" is column 5, and 3 columns of virtual space make it 8.
long ColumnOf(QsciScintilla* editor, Place place)
{
    return Send(editor, QsciScintilla::SCI_GETCOLUMN, U(place.position)) + place.virtualSpace;
}

// The place at a column of a line; past the line's end it lies in virtual
// space.
Place PlaceAtColumn(QsciScintilla* editor, long line, long column)
{
    // The search stops at the line's end. For column 12 on a line of 5 plain characters, reached
    // is 5 and the other 7 columns become virtual space.
    const long position = Send(editor, QsciScintilla::SCI_FINDCOLUMN, U(line), column);
    const long reached = Send(editor, QsciScintilla::SCI_GETCOLUMN, U(position));
    return {position, column > reached ? column - reached : 0};
}

void Select(QsciScintilla* editor, Place anchor, Place caret)
{
    // Setting the positions clears the virtual space, so the two virtual-space messages must come
    // after it.
    Send(editor, QsciScintilla::SCI_SETSELECTION, U(caret.position), anchor.position);
    Send(editor, QsciScintilla::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.virtualSpace);
    Send(editor, QsciScintilla::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.virtualSpace);
    Send(editor, QsciScintilla::SCI_SCROLLCARET);
    // Makes this column the one that later Up and Down moves aim for.
    Send(editor, QsciScintilla::SCI_CHOOSECARETX);
}

// Each position is sent before its virtual space, because setting a position resets the virtual
// space to 0.
void SelectRectangle(QsciScintilla* editor, Place anchor, Place caret)
{
    Send(editor, QsciScintilla::SCI_SETRECTANGULARSELECTIONANCHOR, U(anchor.position));
    Send(editor, QsciScintilla::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, U(anchor.virtualSpace));
    Send(editor, QsciScintilla::SCI_SETRECTANGULARSELECTIONCARET, U(caret.position));
    Send(editor, QsciScintilla::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, U(caret.virtualSpace));
    Send(editor, QsciScintilla::SCI_SCROLLCARET);
}

// The anchor of a column selection: that of the rectangle already selected,
// or the anchor of the plain selection.
Place ColumnAnchor(QsciScintilla* editor)
{
    // Every row of a rectangle is a selection of its own, so the corner has to be asked for with
    // the rectangular messages; the plain anchor would describe a single row.
    if (Send(editor, QsciScintilla::SCI_SELECTIONISRECTANGLE) != 0)
        return {Send(editor, QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHOR),
                Send(editor, QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)};
    return AnchorPlace(editor);
}

// The moving corner opposite ColumnAnchor, chosen in the same way.
Place ColumnCaret(QsciScintilla* editor)
{
    if (Send(editor, QsciScintilla::SCI_SELECTIONISRECTANGLE) != 0)
        return {Send(editor, QsciScintilla::SCI_GETRECTANGULARSELECTIONCARET),
                Send(editor, QsciScintilla::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)};
    return CaretPlace(editor);
}

// Works in visible lines first and converts at the end, since folded or wrapped text makes them
// differ from document lines.
long PageEdgeLine(QsciScintilla* editor, PageEdge edge)
{
    const long first = Send(editor, QsciScintilla::SCI_GETFIRSTVISIBLELINE);
    long visible = first;
    if (edge == PageEdge::Bottom) {
        const long onScreen = Send(editor, QsciScintilla::SCI_LINESONSCREEN);
        visible = first + (onScreen > 0 ? onScreen - 1 : 0);
    }
    const long lastLine = Send(editor, QsciScintilla::SCI_GETLINECOUNT) - 1;
    const long line = Send(editor, QsciScintilla::SCI_DOCLINEFROMVISIBLE, U(visible));
    return line > lastLine ? lastLine : line;
}

// True for empty lines and for lines of blanks alone, where the indentation reaches the line's
// end.
bool IsBlankLine(QsciScintilla* editor, long line)
{
    return Send(editor, QsciScintilla::SCI_GETLINEINDENTPOSITION, U(line)) >=
           Send(editor, QsciScintilla::SCI_GETLINEENDPOSITION, U(line));
}

} // namespace

void MoveToPageEdge(QsciScintilla* editor, PageEdge edge, bool extend)
{
    const Place caret = CaretPlace(editor);
    const Place target = PlaceAtColumn(editor, PageEdgeLine(editor, edge), ColumnOf(editor, caret));
    // Extending keeps the old anchor; otherwise anchor and caret meet at the target and any
    // selection is dropped.
    Select(editor, extend ? AnchorPlace(editor) : target, target);
}

void ColumnSelectToPageEdge(QsciScintilla* editor, PageEdge edge)
{
    // Both corners are read before SelectRectangle changes them, so repeated commands grow the
    // same rectangle from its fixed anchor.
    const Place anchor = ColumnAnchor(editor);
    const long column = ColumnOf(editor, ColumnCaret(editor));
    SelectRectangle(editor, anchor, PlaceAtColumn(editor, PageEdgeLine(editor, edge), column));
}

void ColumnSelectToTextEdge(QsciScintilla* editor, bool toEnd)
{
    const Place anchor = ColumnAnchor(editor);
    const long end = Send(editor, QsciScintilla::SCI_GETLENGTH);
    SelectRectangle(editor, anchor, {toEnd ? end : 0, 0});
}

void BreakLineCaretStaying(QsciScintilla* editor)
{
    const Place caret = CaretPlace(editor);
    const std::string eol = EditorLineBreak(editor);
    Send(editor, QsciScintilla::SCI_INSERTTEXT, U(caret.position), eol.c_str());
    // The same position now lies before the new break, so the caret stays on the upper line.
    // Selected text is not deleted, only deselected.
    Select(editor, caret, caret);
}

void IndentSelectedLines(QsciScintilla* editor, bool indent)
{
    const long start = Send(editor, QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = Send(editor, QsciScintilla::SCI_GETSELECTIONEND);
    const long firstLine = LineOf(editor, start);
    long lastLine = LineOf(editor, end);
    // A selection that ends at the start of a line leaves that line out.
    if (lastLine > firstLine && Send(editor, QsciScintilla::SCI_POSITIONFROMLINE, U(lastLine)) == end)
        --lastLine;
    // Groups the changes of all lines so that one undo takes them back together.
    Send(editor, QsciScintilla::SCI_BEGINUNDOACTION);
    for (long line = firstLine; line <= lastLine; ++line) {
        if (IsBlankLine(editor, line))
            continue; // no trailing blanks on empty lines
        if (indent)
            editor->indent(static_cast<int>(line));
        else
            editor->unindent(static_cast<int>(line));
    }
    Send(editor, QsciScintilla::SCI_ENDUNDOACTION);
}

void SetSelectionMode(QsciScintilla* editor, SelectionMode mode)
{
    long scintillaMode = QsciScintilla::SC_SEL_STREAM;
    if (mode == SelectionMode::Column)
        scintillaMode = QsciScintilla::SC_SEL_RECTANGLE;
    else if (mode == SelectionMode::Line)
        scintillaMode = QsciScintilla::SC_SEL_LINES;
    // Scintilla toggles "caret moves extend the selection" each time a mode
    // is set again: column and line modes want it on, the normal mode off.
    const bool wantExtend = mode != SelectionMode::Normal;
    // Going from column to normal mode takes both rounds: the first message changes the mode but
    // leaves extending on, the second turns it off. The test before each message keeps a state
    // that is already right from being toggled.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Send(editor, QsciScintilla::SCI_GETSELECTIONMODE) == scintillaMode &&
            (Send(editor, QsciScintilla::SCI_GETMOVEEXTENDSSELECTION) != 0) == wantExtend)
            return;
        Send(editor, QsciScintilla::SCI_SETSELECTIONMODE, U(scintillaMode));
    }
}

EditorMarksState::EditorMarksState(QsciScintilla* editor)
    : QObject(editor)
    , editor_(editor)
{
    setObjectName(QStringLiteral("EditorMarksState"));
    const auto indicator = U(kWordMarkIndicator);
    Send(editor, QsciScintilla::SCI_INDICSETSTYLE, indicator, QsciScintilla::INDIC_ROUNDBOX);
    // Sent through the editor's own method, whose QColor overload converts the colour for
    // Scintilla.
    editor->SendScintilla(QsciScintilla::SCI_INDICSETFORE, indicator, QColor(255, 160, 0));
    Send(editor, QsciScintilla::SCI_INDICSETALPHA, indicator, 110);
    // Draws the box beneath the text, which stays readable.
    Send(editor, QsciScintilla::SCI_INDICSETUNDER, indicator, 1);
}

int EditorMarksState::BookmarkLine(int number) const
{
    if (number < 0 || number >= kBookmarkCount)
        return -1;
    return static_cast<int>(Send(editor_, QsciScintilla::SCI_MARKERNEXT, 0, 1L << number));
}

void EditorMarksState::ToggleBookmark(int number)
{
    if (number < 0 || number >= kBookmarkCount)
        return;
    const Place caret = CaretPlace(editor_);
    const long line = LineOf(editor_, caret.position);
    // On the line that already carries this bookmark, the command removes it and is done.
    if ((Send(editor_, QsciScintilla::SCI_MARKERGET, U(line)) & (1L << number)) != 0) {
        Send(editor_, QsciScintilla::SCI_MARKERDELETE, U(line), number);
        return;
    }
    DefineBookmarkMarkers(editor_);
    Send(editor_, QsciScintilla::SCI_MARKERDELETEALL, U(number));
    Send(editor_, QsciScintilla::SCI_MARKERADD, U(line), number);
    // The marker follows its line through edits, but this column stays as it was when the bookmark
    // was set.
    bookmarkColumns_[static_cast<std::size_t>(number)] = static_cast<int>(ColumnOf(editor_, caret));
}

void EditorMarksState::GotoBookmark(int number)
{
    const int line = BookmarkLine(number);
    // Also turns away numbers out of range, which keeps the array index below valid.
    if (line < 0)
        return;
    // Unfolds the line if it is hidden, before the caret is put on it.
    Send(editor_, QsciScintilla::SCI_ENSUREVISIBLEENFORCEPOLICY, U(line));
    const Place target = PlaceAtColumn(editor_, line, bookmarkColumns_[static_cast<std::size_t>(number)]);
    Select(editor_, target, target);
}

void EditorMarksState::ClearWordMarks()
{
    // Clearing and filling act on Scintilla's current indicator, so it has to be chosen first.
    Send(editor_, QsciScintilla::SCI_SETINDICATORCURRENT, U(kWordMarkIndicator));
    Send(editor_, QsciScintilla::SCI_INDICATORCLEARRANGE, 0, Send(editor_, QsciScintilla::SCI_GETLENGTH));
    markedWord_.clear();
}

void EditorMarksState::ToggleWordMarks()
{
    const long caret = Send(editor_, QsciScintilla::SCI_GETCURRENTPOS);
    // The 1 restricts the search to word characters; between blanks or signs start equals end and
    // the word is empty.
    const long start = Send(editor_, QsciScintilla::SCI_WORDSTARTPOSITION, U(caret), 1);
    const long end = Send(editor_, QsciScintilla::SCI_WORDENDPOSITION, U(caret), 1);
    const QString word = start < end ? editor_->text(static_cast<int>(start), static_cast<int>(end)) : QString();
    // Compared before ClearWordMarks empties markedWord_. The same word again switches the marks
    // off, another word moves them, and no word just clears them.
    const bool wasMarked = !word.isEmpty() && word == markedWord_;
    ClearWordMarks();
    if (word.isEmpty() || wasMarked)
        return;

    // Scintilla counts in bytes, so lengths come from the UTF-8 form: "имя" has 3 letters but 6
    // bytes.
    const QByteArray utf8 = Utf8Bytes(word);
    const long length = Send(editor_, QsciScintilla::SCI_GETLENGTH);
    Send(editor_, QsciScintilla::SCI_SETINDICATORCURRENT, U(kWordMarkIndicator));
    Send(editor_, QsciScintilla::SCI_SETSEARCHFLAGS, QsciScintilla::SCFIND_WHOLEWORD | QsciScintilla::SCFIND_MATCHCASE);
    long from = 0;
    while (from < length) {
        // A successful search shrinks the target to the match, so the range up to the text's end
        // is set anew each round.
        Send(editor_, QsciScintilla::SCI_SETTARGETRANGE, U(from), length);
        const long found = Send(editor_, QsciScintilla::SCI_SEARCHINTARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
        if (found < 0)
            break;
        Send(editor_, QsciScintilla::SCI_INDICATORFILLRANGE, U(found), utf8.size());
        // Continues behind the match: a 6-byte word found at 12 sends the next search to 18. The
        // word is not empty here, so the loop moves forward.
        from = found + utf8.size();
    }
    markedWord_ = word;
}

} // namespace Ui
