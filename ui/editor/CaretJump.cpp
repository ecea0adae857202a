/*
 * Turns a compiler's line and display column into an editor position, by way of a character index
 * within that line's text, and moves the caret there.
 */
#include "ui/editor/CaretJump.h"

#include "core/build/DisplayColumns.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string>

namespace Ui {

void PutCaretAtCompilerPosition(QsciScintilla* editor, int line, int displayColumn)
{
    if (line < 1)
        return;
    const long lastLine = editor->SendScintilla(QsciScintilla::SCI_GETLINECOUNT) - 1;
    const long lineIndex = std::min<long>(line - 1, lastLine);
    const long start = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineIndex));
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lineIndex));
    // The extra byte takes the terminating NUL that Scintilla writes after the range; the resize
    // drops it again.
    std::string bytes(static_cast<std::size_t>(end - start) + 1, '\0');
    editor->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.resize(static_cast<std::size_t>(end - start));
    const std::string& text = bytes;
    const int index = displayColumn > 0 ? Routines::CharacterIndexForColumn(text, displayColumn) : 0;
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start),
                                                static_cast<long>(index));
    // An index past the line's text can land on a later line, so the line end caps it.
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(std::min(position, end)));
    editor->ensureLineVisible(static_cast<int>(lineIndex));
    editor->setFocus(Qt::OtherFocusReason);
}

} // namespace Ui
