#pragma once
// Puts the editor's caret where a compiler message points.

class QsciScintilla;

namespace Ui {

// line from 1 (beyond the end: the last line); displayColumn from 1 as gcc
// counts it (tabs to 8), 0 for the line's start. Scrolls the place into view
// and gives the editor the focus.
void PutCaretAtCompilerPosition(QsciScintilla* editor, int line, int displayColumn);

} // namespace Ui
