#pragma once
// The editor's gutter, 61 pixels on the left: bookmarks 0..9, line numbers,
// the change bar, a white-and-grey separator and the folding column.

class QsciScintilla;

namespace Ui {

void ConfigureGutter(QsciScintilla* editor);

// The pictures of bookmarks 0..9, drawn when the first bookmark is set
// rather than at start-up (they need a font of their own). Once per editor.
void DefineBookmarkMarkers(QsciScintilla* editor);

// The line-number column is at least 21 pixels wide and grows when the
// line count needs more digits than fit there.
void UpdateLineNumberWidth(QsciScintilla* editor);

// The sum of all margin widths.
int GutterWidth(QsciScintilla* editor);

} // namespace Ui
