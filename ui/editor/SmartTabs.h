#pragma once
// Tab in the editor: with smart tabs the caret goes to the column where the
// next word starts on the nearest non-blank line above; without such a
// word, to the next tab stop. Tabs are always typed as spaces.

class QsciScintilla;

namespace Ui {

// The column (from 0) that Tab at the caret's column on the given line
// moves to by the line above, or -1 when the line above offers no word.
// Looks at no more than a bounded number of lines above.
int SmartTabColumn(QsciScintilla* editor, int line, int column);

// The Tab key: a selection over several lines is indented as a block,
// otherwise the caret moves by smart tab, filling with spaces.
void SmartTab(QsciScintilla* editor);

} // namespace Ui
