#pragma once
// Removes the trailing blanks of the lines the pupil edits (typing, pasting,
// dropping; not the text that commands insert). A line keeps its
// blanks while the caret is on it (so that "int " can become "int x"), and
// loses them once the caret has left it. Only the edited lines are looked
// at, so a large document costs nothing per keystroke.

#include <QObject>

#include <vector>

class QsciScintilla;

namespace Ui {

class TrailingBlanks : public QObject {
    Q_OBJECT
public:
    explicit TrailingBlanks(QsciScintilla* editor);

    // Trims the pending lines that the caret is not on; runs on its own
    // after edits, caret moves and mouse clicks, and may be called directly.
    void TrimLinesLeft();

    // Drops the pending lines (the whole text was replaced).
    void Forget() { pending_.clear(); }

    // Undo and redo of one step as the pupil sees it. A trim is a step of
    // its own in the editor's history (it removes text after the typing),
    // but undoing it only puts back blanks that no one sees: it goes with
    // the step before it, so that a run of typing and Enters that left a
    // line of blanks still undoes at once.
    void Undo();
    void Redo();
    // Redo is looking at the step after the one it redid (redoing it, and
    // undoing it again unless it is a trim): its changes mark no line.
    bool LookingAhead() const { return lookingAhead_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LineRange {
        long first;
        long last;
    };

    void OnModified(int position, int modificationType, int linesAdded);
    void ShiftPendingLines(long line, int linesAdded);
    void AddPending(long first, long last);
    void ScheduleTrim();
    void TrimLine(long line, bool& grouped);

    QsciScintilla* editor_;
    std::vector<LineRange> pending_;
    bool trimming_ = false;
    bool scheduled_ = false;
    bool userInput_ = false;
    bool trimReplayed_ = false; // a trim's step was just undone or redone
    bool lookingAhead_ = false;
};

// The editor's undo and redo through its TrailingBlanks (plain undo and
// redo when it has none).
void UndoStep(QsciScintilla* editor);
void RedoStep(QsciScintilla* editor);

} // namespace Ui
