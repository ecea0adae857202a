/*
 * Turns lexer style numbers into colours and fonts and hands them to the editor by two routes.
 * Styles the lexer describes go through the lexer's own setters; the default, bracket and
 * fold-text styles are sent straight to Scintilla. A style number is first reduced to a kind of
 * text, and the kind picks the look. ApplyEditorStyles sets colours and then calls
 * ApplyStyleFonts, which can also run alone when just the size changes. The bracket and fold-text
 * steps read colours back from the lexer, so its colours must be set before them.
 */
#include "ui/editor/EditorStyles.h"

#include "ui/editor/EditorSend.h"
#include "ui/widgets/FontFamilies.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPalette>

namespace Ui {
namespace {

// QsciLexerCPP numbers its styles 0..27 and repeats them from 64 for the
// text of inactive preprocessor branches, which is drawn the same way here.
constexpr int kInactiveOffset = 64;
// Upper end of the style loops, inclusive. It reaches past the inactive copies (64 + 27 = 91);
// numbers without a lexer description are skipped.
constexpr int kLastStyle = 127;

enum class TextKind { Plain, Comment, Preprocessor, ReservedWord, Number, String };

// The remainder folds an inactive style onto its active twin: 69 % 64 = 5, which is Keyword, so
// both get the reserved-word look.
TextKind KindOfStyle(int style)
{
    switch (style % kInactiveOffset) {
    case QsciLexerCPP::Comment:
    case QsciLexerCPP::CommentLine:
    case QsciLexerCPP::CommentDoc:
    case QsciLexerCPP::CommentLineDoc:
    case QsciLexerCPP::CommentDocKeyword:
    case QsciLexerCPP::CommentDocKeywordError:
    case QsciLexerCPP::PreProcessorComment:
    case QsciLexerCPP::PreProcessorCommentLineDoc:
    case QsciLexerCPP::TaskMarker:
        return TextKind::Comment;
    case QsciLexerCPP::PreProcessor:
        return TextKind::Preprocessor;
    case QsciLexerCPP::Keyword:
        return TextKind::ReservedWord;
    case QsciLexerCPP::Number:
        return TextKind::Number;
    case QsciLexerCPP::DoubleQuotedString:
    case QsciLexerCPP::SingleQuotedString:
    case QsciLexerCPP::UnclosedString:
    case QsciLexerCPP::VerbatimString:
    case QsciLexerCPP::RawString:
    case QsciLexerCPP::TripleQuotedVerbatimString:
    case QsciLexerCPP::HashQuotedString:
    case QsciLexerCPP::EscapeSequence:
        return TextKind::String;
    // Operators, identifiers and the remaining styles end here.
    default:
        return TextKind::Plain;
    }
}

// Read from the palette at each call, but the lexer keeps the copy it was given, so a later
// palette change shows only after ApplyEditorStyles runs again.
QColor NormalText()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Text);
}

QColor Paper()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

// The system's colour for grey (disabled) text.
QColor GreyText()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

// QsciLexer returns an empty description for a style number it does not use.
bool IsLexerStyle(const QsciLexerCPP* lexer, int style)
{
    return !lexer->description(style).isEmpty();
}

// Bold and italic come from the look rather than from the font in use, so repeated size changes
// cannot lose them.
QFont StyleFont(int style, int points)
{
    const TextLook look = LookOfStyle(style);
    QFont font = EditorFont(points);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

// Expects a font sized in points: pointSize() is -1 for a font sized in pixels. The bytes of the
// family name stay in a local variable because the message receives a bare pointer to them.
void SetStyleFont(QsciScintilla* editor, int style, const QFont& font)
{
    const QByteArray family = Ui::Utf8Bytes(font.family());
    Send(editor, QsciScintilla::SCI_STYLESETFONT, static_cast<unsigned long>(style), family.constData());
    Send(editor, QsciScintilla::SCI_STYLESETSIZE, static_cast<unsigned long>(style), font.pointSize());
    Send(editor, QsciScintilla::SCI_STYLESETBOLD, static_cast<unsigned long>(style), font.bold() ? 1 : 0);
    Send(editor, QsciScintilla::SCI_STYLESETITALIC, static_cast<unsigned long>(style), font.italic() ? 1 : 0);
}

// The bracket styles are the editor's own, not the lexer's: a matched
// bracket keeps the operator colours and turns bold; an unmatched one is
// drawn like any operator.
void ApplyBraceStyles(QsciScintilla* editor, QsciLexerCPP* lexer, int points)
{
    // Taken from the lexer as it stands now, so a changed operator colour needs this function to
    // run again.
    const QColor fore = lexer->color(QsciLexerCPP::Operator);
    const QColor back = lexer->paper(QsciLexerCPP::Operator);
    for (const int style : {int(QsciScintilla::STYLE_BRACELIGHT), int(QsciScintilla::STYLE_BRACEBAD)}) {
        QFont font = EditorFont(points);
        font.setBold(style == QsciScintilla::STYLE_BRACELIGHT);
        SetStyleFont(editor, style, font);
        editor->SendScintilla(QsciScintilla::SCI_STYLESETFORE, static_cast<unsigned long>(style), fore);
        editor->SendScintilla(QsciScintilla::SCI_STYLESETBACK, static_cast<unsigned long>(style), back);
    }
}

// The boxed "..." after a folded block's first line: grey text in a grey
// frame.
void ApplyFoldTextStyle(QsciScintilla* editor, QsciLexerCPP* lexer, int points)
{
    const unsigned long style = QsciScintilla::STYLE_FOLDDISPLAYTEXT;
    SetStyleFont(editor, static_cast<int>(style), EditorFont(points));
    editor->SendScintilla(QsciScintilla::SCI_STYLESETFORE, style, QColor(128, 128, 128));
    editor->SendScintilla(QsciScintilla::SCI_STYLESETBACK, style, lexer->paper(QsciLexerCPP::Default));
}

} // namespace

// Plain leaves the switch and shares the final return with any value not listed.
TextLook LookOfStyle(int style)
{
    switch (KindOfStyle(style)) {
    case TextKind::Comment: return {GreyText(), false, true};
    case TextKind::Preprocessor: return {QColor(0, 128, 0), true, false};
    case TextKind::ReservedWord: return {QColor(0, 0, 255), true, false};
    case TextKind::Number: return {QColor(255, 0, 0), false, false};
    case TextKind::String: return {QColor(0, 128, 0), false, false};
    case TextKind::Plain: break;
    }
    return {NormalText(), false, false};
}

QFont EditorFont(int points)
{
    QFont font;
    // Where Courier New is missing (Linux) the system shows Liberation Mono
    // for it, or DejaVu Sans Mono without that: named here, so that no
    // substitute has to be looked for.
    font.setFamilies(InstalledFamilies(
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}, QFont::TypeWriter));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    font.setFixedPitch(true);
    // Qt accepts only point sizes above zero, so a count of 0 or -3 becomes 1 here while the
    // caller's own count is left alone.
    font.setPointSize(points < 1 ? 1 : points);
    return font;
}

void ApplyEditorStyles(QsciScintilla* editor, QsciLexerCPP* lexer, int points)
{
    lexer->setDefaultColor(NormalText());
    lexer->setDefaultPaper(Paper());
    lexer->setDefaultFont(EditorFont(points));
    for (int style = 0; style <= kLastStyle; ++style) {
        if (!IsLexerStyle(lexer, style))
            continue;
        lexer->setColor(LookOfStyle(style).color, style);
        lexer->setPaper(Paper(), style);
        lexer->setEolFill(false, style);
    }
    // Comes last because the bracket and fold-text styles copy the colours and paper set above.
    ApplyStyleFonts(editor, lexer, points);
}

void ApplyStyleFonts(QsciScintilla* editor, QsciLexerCPP* lexer, int points)
{
    lexer->setDefaultFont(EditorFont(points));
    for (int style = 0; style <= kLastStyle; ++style) {
        if (IsLexerStyle(lexer, style))
            lexer->setFont(StyleFont(style, points), style);
    }
    // The lexer has no description for STYLE_DEFAULT, so the loop above passes it over and it is
    // set directly.
    SetStyleFont(editor, QsciScintilla::STYLE_DEFAULT, EditorFont(points));
    ApplyBraceStyles(editor, lexer, points);
    ApplyFoldTextStyle(editor, lexer, points);
}

} // namespace Ui
