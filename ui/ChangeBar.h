#pragma once
// The editor's change bar: lines modified since loading are yellow, lines
// modified and then saved are green.

class QsciScintilla;

namespace Ui {

// Turns every yellow (modified) line green; the save commands call it after
// a successful save.
void MarkModifiedLinesSaved(QsciScintilla* editor);

} // namespace Ui
