#pragma once
// The colours and fonts of the editor's C/C++ highlighter SynCppSyn1, kept in
// one place: the editor draws them and the HTML export reads them back from
// the same lexer object at run time.

#include <QColor>
#include <QFont>

class QsciLexerCPP;
class QsciScintilla;

namespace Ui {

// How one kind of text is drawn.
struct TextLook {
    QColor color;
    bool bold = false;
    bool italic = false;
};

// The look of a lexer style: comments grey italic, preprocessor green bold,
// reserved words blue bold, numbers red, strings green, the rest plain.
TextLook LookOfStyle(int style);

// "Courier New", fixed pitch, at the given size; below 1 point it draws at
// 1 point. Where Courier New is missing, the system's fixed-pitch
// substitute (Liberation Mono on Linux) takes its place.
QFont EditorFont(int points);

// Colours, paper and fonts of every lexer style, and the two bracket
// highlight styles (matching brackets bold in the operator colours).
void ApplyEditorStyles(QsciScintilla* editor, QsciLexerCPP* lexer, int points);

// Sets the font size of every text style, keeping each style's bold and
// italic.
void ApplyStyleFonts(QsciScintilla* editor, QsciLexerCPP* lexer, int points);

} // namespace Ui
