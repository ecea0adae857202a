#pragma once
// Configuration of the main window's editor SynEdit1 and its highlighter
// SynCppSyn1: font, options, gutter, colours and the key map.

class QsciScintilla;
class QsciLexerCPP;

namespace Ui {

// The editor's font size at start-up, in points.
inline constexpr int kEditorStartPoints = 12;

void ConfigureEditor(QsciScintilla* editor, QsciLexerCPP* lexer);

// Sets the font size of every style of the editor. The count of points goes on
// below 1, but what is drawn stays at the smallest readable size.
void ApplyEditorFontSize(QsciScintilla* editor, QsciLexerCPP* lexer, int points);

} // namespace Ui
