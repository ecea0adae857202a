#pragma once
// Scintilla messages as the editor's features send them: numbers in, a
// number out. A buffer parameter goes as a pointer of its own, never
// through a long, which has 32 bits on 64-bit Windows.

#include <Qsci/qsciscintilla.h>

#include <type_traits>

namespace Ui {

inline long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

// A position or line as the unsigned first parameter.
inline unsigned long U(long value)
{
    return static_cast<unsigned long>(value);
}

// A blank of indentation or of a line's end: a space or a tab.
inline bool IsBlank(long character)
{
    return character == ' ' || character == '\t';
}

// Messages whose last parameter is a text buffer (char or const char).
template <class Char>
    requires std::is_same_v<std::remove_const_t<Char>, char>
long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam, Char* buffer)
{
    return editor->SendScintilla(message, wParam, static_cast<void*>(const_cast<char*>(buffer)));
}

} // namespace Ui
