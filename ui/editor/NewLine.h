#pragma once
// Enter: a line break that keeps the indentation of the nearest line above
// with any text, put in as one change and one undo step. QScintilla's own
// auto-indentation adds the indentation as a second change after the break,
// and in a long text every change costs the editor a pass over the text
// before the caret (to tell assistive tools where it happened).

class QsciScintilla;

namespace Ui {

void NewLineKeepingIndentation(QsciScintilla* editor);

} // namespace Ui
