/*
 * Sets an editor up for C++ source in UTF-8; the font step stands alone so that the size can be
 * changed later.
 */
#include "ui/EditorSetup.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QFont>

namespace Ui {

void ConfigureEditor(QsciScintilla* editor, QsciLexerCPP* lexer)
{
    editor->setUtf8(true);
    editor->setLexer(lexer);
    ApplyEditorFontSize(editor, lexer, kEditorStartPoints);
}

void ApplyEditorFontSize(QsciScintilla* editor, QsciLexerCPP* lexer, int points)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Qt accepts only point sizes above 0, so 0 or -3 becomes 1.
    font.setPointSize(points < 1 ? 1 : points);
    // Style -1 stands for every style of the lexer.
    lexer->setFont(font, -1);
    editor->setFont(font);
}

} // namespace Ui
