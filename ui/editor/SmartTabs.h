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

// The Tab key: a selection, within one line or over several, is replaced;
// then the caret moves by smart tab, filling with spaces. A column selection
// gets a tab on each of its lines.
void SmartTab(QsciScintilla* editor);

// Shift+Tab: back to the previous tab stop, or in the caret line's
// indentation one step of unindenting of that line. A selection over several
// lines is dropped first, so that no block of lines is unindented.
void BackTab(QsciScintilla* editor);

} // namespace Ui
