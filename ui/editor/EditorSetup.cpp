#include "ui/editor/EditorSetup.h"

#include "core/text/InvisibleControls.h"
#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorCommands.h"
#include "ui/editor/EditorFolding.h"
#include "ui/editor/EditorGutter.h"
#include "ui/editor/EditorKeyMap.h"
#include "ui/editor/EditorStyles.h"
#include "ui/editor/TrailingBlanks.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QString>

namespace Ui {
namespace {

constexpr int kTabWidth = 4;

void ConfigureOptions(QsciScintilla* editor, QsciLexerCPP* lexer)
{
    // A new line takes the indentation of the line above, nothing more.
    editor->setAutoIndent(true);
    lexer->setAutoIndentStyle(QsciScintilla::AiMaintain);
    // Typed tabs become spaces.
    editor->setIndentationsUseTabs(false);
    editor->setTabWidth(kTabWidth);
    editor->setIndentationWidth(kTabWidth);
    // Shift+Tab in the indentation unindents; elsewhere it goes back to the
    // previous tab stop.
    editor->setTabIndents(true);
    editor->setBackspaceUnindents(false);
    // The bracket at (or just before) the caret and its partner are bold.
    editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    editor->setEdgeMode(QsciScintilla::EdgeNone);
    editor->setCaretLineVisible(false);
    // The caret may stand past the end of a line, also in column selections.
    editor->SendScintilla(QsciScintilla::SCI_SETVIRTUALSPACEOPTIONS,
                          static_cast<unsigned long>(QsciScintilla::SCVS_RECTANGULARSELECTION | QsciScintilla::SCVS_USERACCESSIBLE));
    editor->SendScintilla(QsciScintilla::SCI_SETMULTIPLESELECTION, 0UL);
    editor->setWrapMode(QsciScintilla::WrapNone);
    // Blocks and multi-line comments fold; blank lines after a block stay
    // outside it.
    lexer->setFoldComments(true);
    lexer->setFoldCompact(false);
    lexer->setFoldPreprocessor(false);
    // The lexer does not follow #if branches: following them overflows its
    // stack on a macro that names itself ("#define M (M)", then "#if M"),
    // and an inactive branch is drawn like active code anyway.
    editor->SendScintilla(QsciScintilla::SCI_SETPROPERTY, "lexer.cpp.track.preprocessor", "0");
}

// The UTF-8 bytes of a code point below U+10000.
QByteArray Utf8Of(char32_t c)
{
    return QString(QChar(static_cast<char16_t>(c))).toUtf8();
}

// A direction control (U+202E and the rest) would reorder the rest of its
// line on screen, so that the pupil sees another text than the compiler
// reads: each shows as a mark with its abbreviation, as in the HTML page.
void ShowDirectionControls(QsciScintilla* editor)
{
    for (const Routines::NamedControl& control : Routines::kDirectionControls)
        editor->SendScintilla(QsciScintilla::SCI_SETREPRESENTATION, Utf8Of(control.code).constData(), control.name);
}

} // namespace

void ConfigureEditor(QsciScintilla* editor, QsciLexerCPP* lexer)
{
    editor->setUtf8(true);
    ApplyEditorStyles(editor, lexer, kEditorStartPoints);
    editor->setLexer(lexer);
    ApplyEditorFontSize(editor, lexer, kEditorStartPoints);
    ConfigureOptions(editor, lexer);
    ShowDirectionControls(editor);
    ConfigureGutter(editor);
    ConfigureFolding(editor);

    new ChangeBar(editor);
    auto* marks = new EditorMarksState(editor);
    new EditorKeyMap(editor, marks);
    // Installed after the key map so that it sees every key first.
    new TrailingBlanks(editor);
    QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                     [editor](int, int, const char*, int, int linesAdded, int, int, int, int, int) {
                         if (linesAdded != 0)
                             UpdateLineNumberWidth(editor);
                     });
}

void ApplyEditorFontSize(QsciScintilla* editor, QsciLexerCPP* lexer, int points)
{
    ApplyStyleFonts(editor, lexer, points);
    editor->setFont(EditorFont(points));
}

} // namespace Ui
