#pragma once
// The editor commands that QScintilla has no single message for: moves to
// the top and bottom of the visible page, column selection to the page and
// text ends, breaking a line with the caret staying, block indent, the
// bookmarks 0..9, the marks of a word's occurrences and the selection modes.

#include <QObject>
#include <QString>

#include <array>

class QsciScintilla;

namespace Ui {

enum class PageEdge { Top, Bottom };
enum class SelectionMode { Normal, Column, Line };

// The caret to the top or bottom line of the visible page, keeping its
// column; extend keeps the anchor and selects, as Shift does.
void MoveToPageEdge(QsciScintilla* editor, PageEdge edge, bool extend);

// Column selection from the anchor to the top or bottom of the visible page
// at the caret's column, or to the start or end of the text.
void ColumnSelectToPageEdge(QsciScintilla* editor, PageEdge edge);
void ColumnSelectToTextEdge(QsciScintilla* editor, bool toEnd);

// Inserts a line break at the caret; the caret stays where it is.
void BreakLineCaretStaying(QsciScintilla* editor);

// Indents or unindents every line of the selection (or the caret line) by
// one indent width, as one undo step.
void IndentSelectedLines(QsciScintilla* editor, bool indent);

void SetSelectionMode(QsciScintilla* editor, SelectionMode mode);

// State that lives with the editor: where the bookmarks stand (each a
// marker that moves with its line, plus the caret's column when set) and
// the word whose occurrences are marked.
class EditorMarksState : public QObject {
    Q_OBJECT
public:
    explicit EditorMarksState(QsciScintilla* editor);

    // Sets bookmark number at the caret line, or removes it when it is
    // already there.
    void ToggleBookmark(int number);
    void GotoBookmark(int number);
    // The line (from 0) of a bookmark, or -1.
    int BookmarkLine(int number) const;

    // Marks every whole-word occurrence of the word at the caret; when that
    // word is already marked, or the caret is on no word, removes the marks.
    void ToggleWordMarks();
    QString MarkedWord() const { return markedWord_; }

private:
    void ClearWordMarks();

    QsciScintilla* editor_;
    std::array<int, 10> bookmarkColumns_{};
    QString markedWord_;
};

} // namespace Ui
