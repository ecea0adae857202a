#pragma once
// The editor's change bar: lines modified since loading are yellow, lines
// modified and then saved are green. A whole-text load starts afresh.

#include <QObject>

class QsciScintilla;

namespace Ui {

class TrailingBlanks;

// Follows the editor's modifications and marks the lines they touch; one
// per editor, a child of it. The work per edit is proportional to the lines
// the edit touches.
class ChangeBar : public QObject {
    Q_OBJECT
public:
    explicit ChangeBar(QsciScintilla* editor);

private:
    void OnModified(int position, int modificationType, int linesAdded);

    QsciScintilla* editor_;
    const TrailingBlanks* trailingBlanks_ = nullptr; // found on first use: made after this
};

// Turns every yellow (modified) line green; the save commands call it after
// a successful save.
void MarkModifiedLinesSaved(QsciScintilla* editor);

// A whole-text load starts afresh: clears the bar and forgets the lines
// waiting for their trailing blanks to be removed.
void ResetEditTracking(QsciScintilla* editor);

// Whether a line (from 0) is marked modified (yellow) or saved (green).
bool IsLineModified(QsciScintilla* editor, int line);
bool IsLineSaved(QsciScintilla* editor, int line);

} // namespace Ui
