// How the main window's editor looks and what it does on its own: the
// gutter's columns, the highlighter's colours and fonts, the font size
// commands, the change bar, and the trimming of edited lines.

#include "EditorTestSupport.h"

#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorCommands.h"
#include "ui/editor/EditorGutter.h"
#include "ui/editor/EditorMarkers.h"
#include "ui/editor/EditorStyles.h"
#include "ui/editor/EditorText.h"

#include <Qsci/qscilexercpp.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <cstdlib>
#include <QPalette>

namespace {

using EditorTest::Key;
using EditorTest::Marked;
using EditorTest::Press;
using EditorTest::PressKeys;
using EditorTest::Put;
using EditorTest::Send;
using EditorTest::Text;
using EditorTest::Type;
namespace Marks = Ui::EditorMarks;

// Compares the editor's appearance and its automatic edits with fixed expectations. The small
// readers turn Scintilla's raw style and margin values into colours, flags and sizes, and the
// tests combine them with what the lexer and the Ui functions report. Tests bring about a change
// through key events, the window's font buttons or a direct call, and then read the state again.
// The edit tests depend on Press running the queued events, because lines are trimmed only after
// the caret has left them. Sizes start from 12 points and a gutter 61 pixels wide.
class EditorLookTest : public EditorTest::EditorFixture {
protected:
    long MarginWidth(int margin) const
    {
        return Send(editor, QsciScintilla::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin));
    }
    long MarginType(int margin) const
    {
        return Send(editor, QsciScintilla::SCI_GETMARGINTYPEN, static_cast<unsigned long>(margin));
    }
    QColor StyleFore(int style) const
    {
        const long bgr = Send(editor, QsciScintilla::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
        // Scintilla packs a colour with red in the lowest byte and blue in the highest of the
        // three, so 0xFF0000 is blue and becomes QColor(0, 0, 255).
        return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
    }
    // QScintilla stores weights negated; bold is a weight of 700.
    bool StyleBold(int style) const
    {
        // The limit lies between the normal weight of 400 and bold, so -700 and 700 both count as
        // bold.
        return std::abs(Send(editor, QsciScintilla::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(style))) >= 600;
    }
    bool StyleItalic(int style) const { return Send(editor, QsciScintilla::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)) != 0; }
    long StyleSize(int style) const { return Send(editor, QsciScintilla::SCI_STYLEGETSIZE, static_cast<unsigned long>(style)); }
    int StyleAt(long position) const
    {
        // Scintilla styles text as it is needed, so the whole document is styled first; otherwise
        // the style read below might not have been set yet. The position is a byte offset.
        Send(editor, QsciScintilla::SCI_COLOURISE, 0, -1);
        return static_cast<int>(Send(editor, QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
    }
};

TEST_F(EditorLookTest, GutterColumnsLeftToRight)
{
    Put(editor, "a\nb");
    // The widths checked one by one below make up 24 + 21 + 4 + 2 = 51 of these 61 pixels.
    EXPECT_EQ(Ui::GutterWidth(editor), 61);
    EXPECT_EQ(MarginWidth(Marks::kBookmarkMargin), 24);
    EXPECT_EQ(MarginWidth(Marks::kLineNumberMargin), 21);
    EXPECT_EQ(MarginWidth(Marks::kChangeBarMargin), 4);
    // Only the sum counts here, so the two pixels may be divided between the margins in any way.
    EXPECT_EQ(MarginWidth(Marks::kSeparatorWhiteMargin) + MarginWidth(Marks::kSeparatorLineMargin), 2);
    EXPECT_EQ(MarginType(Marks::kLineNumberMargin), QsciScintilla::SC_MARGIN_NUMBER);
    // A margin's mask decides which markers it draws. With the wrong mask, bookmarks would show up
    // in the change bar or not at all.
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETMARGINMASKN, Marks::kBookmarkMargin), Marks::kBookmarkMask);
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETMARGINMASKN, Marks::kChangeBarMargin), Marks::kChangeBarMask);
    // The mask for fold markers uses the top bits of 32, so it can come back as a negative number.
    // Cutting it to 32 bits makes the comparison work where long has 64.
    EXPECT_EQ(static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETMARGINMASKN, Marks::kFoldMargin)) & 0xffffffffUL,
              static_cast<unsigned long>(QsciScintilla::SC_MASK_FOLDERS));
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETMARGINS), Marks::kMarginCount);

    // Line numbers on the button face; the column grows for more digits.
    const long back = Send(editor, QsciScintilla::SCI_STYLEGETBACK, QsciScintilla::STYLE_LINENUMBER);
    const QColor button = QApplication::palette().color(QPalette::Button);
    // The palette's colour is packed the way Scintilla does it, with red lowest, so the two
    // numbers can be compared directly.
    EXPECT_EQ(back, button.red() | (button.green() << 8) | (button.blue() << 16));
    std::string many;
    // With the empty line at the end this makes 100001 lines, whose numbers take six digits.
    for (int line = 0; line < 100000; ++line)
        many += "x\n";
    Put(editor, many);
    EXPECT_GT(MarginWidth(Marks::kLineNumberMargin), 21);
    Put(editor, "a");
    // The column shrinks again with the text, back to the width that one-digit numbers had above.
    EXPECT_EQ(MarginWidth(Marks::kLineNumberMargin), 21);
}

TEST_F(EditorLookTest, SyntaxColoursAndFontsOfTheHighlighter)
{
    const QsciLexerCPP* lexer = Form1->SynCppSyn1;
    // Comments take the palette's colour for disabled text and plain code its normal text colour,
    // so both follow the system's theme and are read here instead of being written as numbers.
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor normal = QApplication::palette().color(QPalette::Active, QPalette::Text);
    struct Look {
        const char* what;
        int style;
        QColor color;
        bool bold;
        bool italic;
    };
    // The last row expects keywords in a branch that is not compiled to look just like active
    // ones, so inactive code is not dimmed.
    const Look looks[] = {
        {"block comment", QsciLexerCPP::Comment, grey, false, true},
        {"line comment", QsciLexerCPP::CommentLine, grey, false, true},
        {"doc comment", QsciLexerCPP::CommentDoc, grey, false, true},
        {"preprocessor", QsciLexerCPP::PreProcessor, QColor(0, 128, 0), true, false},
        {"reserved word", QsciLexerCPP::Keyword, QColor(0, 0, 255), true, false},
        {"number", QsciLexerCPP::Number, QColor(255, 0, 0), false, false},
        {"string", QsciLexerCPP::DoubleQuotedString, QColor(0, 128, 0), false, false},
        {"character", QsciLexerCPP::SingleQuotedString, QColor(0, 128, 0), false, false},
        {"unclosed string", QsciLexerCPP::UnclosedString, QColor(0, 128, 0), false, false},
        {"identifier", QsciLexerCPP::Identifier, normal, false, false},
        {"operator", QsciLexerCPP::Operator, normal, false, false},
        {"default", QsciLexerCPP::Default, normal, false, false},
        {"inactive code", QsciLexerCPP::InactiveKeyword, QColor(0, 0, 255), true, false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        // The lexer holds the looks (the HTML export reads them there) and
        // the editor draws them.
        EXPECT_EQ(lexer->color(look.style), look.color);
        EXPECT_EQ(lexer->font(look.style).bold(), look.bold);
        EXPECT_EQ(lexer->font(look.style).italic(), look.italic);
        EXPECT_EQ(lexer->paper(look.style), QApplication::palette().color(QPalette::Active, QPalette::Base));
        EXPECT_EQ(StyleFore(look.style), look.color);
        EXPECT_EQ(StyleBold(look.style), look.bold);
        EXPECT_EQ(StyleItalic(look.style), look.italic);
        EXPECT_EQ(StyleSize(look.style), 12);
        EXPECT_TRUE(lexer->font(look.style).fixedPitch());
    }

    // The styles the lexer gives real text (positions counted with one-byte
    // line breaks, whatever the system's).
    Ui::SetWholeText(editor, "#include <stdio.h>\nint x = 42; // note\nchar* s = \"text\";");
    EXPECT_EQ(StyleAt(0), QsciLexerCPP::PreProcessor);
    // Position 12 is inside "<stdio.h>", so the header's name has the directive's style and not a
    // string's.
    EXPECT_EQ(StyleAt(12), QsciLexerCPP::PreProcessor);
    // The first line has 18 characters and a one-byte break, so the second starts at 19. Counting
    // on, "42" is at 27, the comment's second slash at 32 and the first letter of "text" at 50.
    EXPECT_EQ(StyleAt(19), QsciLexerCPP::Keyword);
    EXPECT_EQ(StyleAt(27), QsciLexerCPP::Number);
    EXPECT_EQ(StyleAt(32), QsciLexerCPP::CommentLine);
    EXPECT_EQ(StyleAt(50), QsciLexerCPP::DoubleQuotedString);

    // Matched brackets: bold in the operator's colours.
    EXPECT_TRUE(StyleBold(QsciScintilla::STYLE_BRACELIGHT));
    // Foreground and background are both compared with the operator style, so weight alone sets a
    // matched bracket apart from other operators.
    EXPECT_EQ(StyleFore(QsciScintilla::STYLE_BRACELIGHT), StyleFore(QsciLexerCPP::Operator));
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_STYLEGETBACK, QsciScintilla::STYLE_BRACELIGHT),
              Send(editor, QsciScintilla::SCI_STYLEGETBACK, QsciLexerCPP::Operator));
    EXPECT_FALSE(StyleBold(QsciScintilla::STYLE_BRACEBAD));
}

TEST_F(EditorLookTest, AMacroThatNamesItselfInAConditionIsColouredWithoutCrashing)
{
    // Following the #if branches, the lexer recursed on M without end.
    Put(editor, "#define M (M)\n#if M\nint x;\n#endif\n");
    // The offset is looked up because it depends on the line breaks: 20 with one-byte breaks, 22
    // with two-byte ones.
    const long keyword = static_cast<long>(editor->text().toStdString().find("int")); // with the editor's own line breaks
    EXPECT_EQ(StyleAt(keyword), QsciLexerCPP::Keyword);
}

TEST_F(EditorLookTest, BookmarkPicturesAreDrawnForTheFirstBookmarkAndKept)
{
    Put(editor, "ab\ncd");
    auto* marks = editor->findChild<Ui::EditorMarksState*>();
    ASSERT_NE(marks, nullptr);
    marks->ToggleBookmark(3);
    // Setting a single bookmark has to define the pictures for all ten numbers, so that a later
    // one finds its picture ready.
    for (int number = 0; number < 10; ++number)
        EXPECT_EQ(Send(editor, QsciScintilla::SCI_MARKERSYMBOLDEFINED, static_cast<unsigned long>(number)),
                  QsciScintilla::SC_MARK_RGBAIMAGE)
            << number;
    EXPECT_EQ(marks->BookmarkLine(3), 0);
    // The second toggle on the same line removes bookmark 3. Number 5 is then set on that line, to
    // show that it works after a removal.
    marks->ToggleBookmark(3);
    marks->ToggleBookmark(5);
    EXPECT_EQ(marks->BookmarkLine(3), -1);
    EXPECT_EQ(marks->BookmarkLine(5), 0);
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_MARKERSYMBOLDEFINED, 5UL), QsciScintilla::SC_MARK_RGBAIMAGE);
}

TEST_F(EditorLookTest, FontIsCourierNewOrItsFixedPitchSubstituteWithCyrillic)
{
    const QFont font = Form1->SynCppSyn1->font(QsciLexerCPP::Default);
    // "Courier New" where it is installed, else the family the system shows for it.
    QFont designed(QStringLiteral("Courier New"));
    // The hint and the fixed pitch guide the system's choice of a substitute. They affect the
    // family expected below when "Courier New" is not installed.
    designed.setStyleHint(QFont::TypeWriter);
    designed.setFixedPitch(true);
    EXPECT_EQ(font.family(), QFontDatabase::families().contains(designed.family()) ? designed.family() : QFontInfo(designed).family());
    EXPECT_EQ(font.pointSize(), 12);
    // QFont holds what was asked for, while QFontInfo tells which font is really used, so a
    // proportional substitute would be noticed here.
    const QFontInfo shown(font);
    EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
    // One of these two families has to be available on the system for the test to pass.
    EXPECT_TRUE(shown.family() == QStringLiteral("Courier New") || shown.family() == QStringLiteral("Liberation Mono"))
        << shown.family().toStdString();
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x0416))); // "Ж"
}

TEST_F(EditorLookTest, FontCommandsChangeEveryStyleAndGoOnBelowOnePoint)
{
    Form1->Button2Click();
    // The list mixes styles of the lexer with two of Scintilla's own, so a size change that
    // reached only the lexer's styles would fail. The casts give values from different enums one
    // common type.
    for (const int style : {int(QsciLexerCPP::Default), int(QsciLexerCPP::Comment), int(QsciLexerCPP::Keyword),
                            int(QsciLexerCPP::PreProcessor), int(QsciScintilla::STYLE_DEFAULT), int(QsciScintilla::STYLE_BRACELIGHT)}) {
        EXPECT_EQ(StyleSize(style), 13) << style;
    }
    // The lexer's own fonts must follow as well, and setting the size must not lose bold or
    // italic.
    EXPECT_EQ(Form1->SynCppSyn1->font(QsciLexerCPP::Keyword).pointSize(), 13);
    EXPECT_TRUE(Form1->SynCppSyn1->font(QsciLexerCPP::Keyword).bold());
    EXPECT_TRUE(Form1->SynCppSyn1->font(QsciLexerCPP::Comment).italic());

    // Fourteen steps down from 13 lead to -1: the count goes on below the smallest size that can
    // be drawn.
    for (int press = 0; press < 14; ++press)
        Form1->Button3Click();
    EXPECT_EQ(Form1->EditorFontPoints(), -1);
    EXPECT_EQ(StyleSize(QsciLexerCPP::Keyword), 1); // drawn at the smallest size
    // The buttons move the count, not the drawn size. From -1 two presses reach 1, with the text
    // still drawn at 1, and only the third makes it larger.
    Form1->Button2Click();
    Form1->Button2Click();
    EXPECT_EQ(Form1->EditorFontPoints(), 1);
    EXPECT_EQ(StyleSize(QsciLexerCPP::Keyword), 1);
    Form1->Button2Click();
    EXPECT_EQ(StyleSize(QsciLexerCPP::Keyword), 2);
    EXPECT_EQ(Ui::GutterWidth(editor), 61); // the gutter keeps its size
}

TEST_F(EditorLookTest, ChangeBarYellowForEditedLinesGreenAfterSaveFreshAfterLoad)
{
    Put(editor, "one\ntwo|\nthree\nfour");
    // Loaded text starts with neither mark on its lines, so the marks found later come from the
    // edits below.
    for (int line = 0; line < 4; ++line)
        EXPECT_FALSE(Ui::IsLineModified(editor, line) || Ui::IsLineSaved(editor, line)) << line;

    Type(editor, QStringLiteral("x"));
    EXPECT_TRUE(Ui::IsLineModified(editor, 1));
    // The lines above and below the edited one must stay unmarked.
    EXPECT_FALSE(Ui::IsLineModified(editor, 0));
    EXPECT_FALSE(Ui::IsLineModified(editor, 2));

    Ui::MarkModifiedLinesSaved(editor);
    // Saving moves the line from one state to the other, so it must not carry both marks.
    EXPECT_FALSE(Ui::IsLineModified(editor, 1));
    EXPECT_TRUE(Ui::IsLineSaved(editor, 1));

    // Editing a saved line turns it yellow again; a line break marks the
    // new line too.
    Press(editor, Key{Qt::Key_Return});
    EXPECT_TRUE(Ui::IsLineModified(editor, 1));
    EXPECT_FALSE(Ui::IsLineSaved(editor, 1));
    EXPECT_TRUE(Ui::IsLineModified(editor, 2));
    EXPECT_FALSE(Ui::IsLineModified(editor, 3)); // "three", moved down
    EXPECT_EQ(Text(editor), "one\ntwox\n\nthree\nfour");

    const long yellow = Send(editor, QsciScintilla::SCI_MARKERSYMBOLDEFINED, Marks::kModifiedMarker);
    // This marker shape fills the full width of its margin, which makes a solid bar of it.
    EXPECT_EQ(yellow, QsciScintilla::SC_MARK_FULLRECT);

    // Replacing the whole text counts as a load, so the marks of the old text must not end up on
    // the new lines.
    Ui::SetWholeText(editor, "fresh\ntext");
    EXPECT_FALSE(Ui::IsLineModified(editor, 0));
    EXPECT_FALSE(Ui::IsLineModified(editor, 1));
}

TEST_F(EditorLookTest, TrailingBlanksOfEditedLinesGoWhenTheCaretLeavesThem)
{
    Put(editor, "keep   \n|\nlast");
    Type(editor, QStringLiteral("int "));
    EXPECT_EQ(Text(editor), "keep   \nint \nlast"); // still on the line: "int " may go on
    Type(editor, QStringLiteral("x  "));
    PressKeys(editor, {{Qt::Key_Down}});
    EXPECT_EQ(Text(editor), "keep   \nint x\nlast"); // untouched lines keep theirs

    // Enter leaves the line; the auto-indented new line loses its blanks
    // once the caret leaves it too.
    Put(editor, "  ab|");
    Press(editor, Key{Qt::Key_Return});
    EXPECT_EQ(Marked(editor), "  ab\n  |");
    Press(editor, Key{Qt::Key_Up});
    EXPECT_EQ(Text(editor), "  ab\n");

    // Text that a command inserts (a template's " using namespace std; ")
    // keeps its blanks.
    Put(editor, "|x");
    Ui::InsertLinesAt(editor, 0, {" using namespace std; ", "b  "});
    PressKeys(editor, {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_End}});
    EXPECT_EQ(Text(editor), " using namespace std; \nb  \nx");

    // The trim goes with the typing it follows: one undo takes back both
    // (undoing the trim alone would change nothing the pupil sees), and
    // the redo history survives a caret move, the trim redone with the run.
    Put(editor, "|");
    Type(editor, QStringLiteral("a "));
    Press(editor, Key{Qt::Key_Return});
    EXPECT_EQ(Text(editor), "a\n");
    PressKeys(editor, {{Qt::Key_Z, Qt::ControlModifier}});
    EXPECT_EQ(Text(editor), "");
    PressKeys(editor, {{Qt::Key_Down}, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}});
    EXPECT_EQ(Text(editor), "a\n");
    EXPECT_FALSE(editor->isRedoAvailable());
}

// A direction control in the text is drawn as a mark with its name, never
// obeyed: the line shows in the order the compiler reads it.
TEST_F(EditorLookTest, DirectionControlsShowAsMarksWithTheirNames)
{
    const std::pair<char16_t, const char*> controls[] = {
        {u'\u061C', "ALM"}, {u'\u200E', "LRM"}, {u'\u200F', "RLM"}, {u'\u202A', "LRE"},
        {u'\u202B', "RLE"}, {u'\u202C', "PDF"}, {u'\u202D', "LRO"}, {u'\u202E', "RLO"},
        {u'\u2066', "LRI"}, {u'\u2067', "RLI"}, {u'\u2068', "FSI"}, {u'\u2069', "PDI"},
    };
    for (const auto& [control, name] : controls) {
        const QByteArray bytes = QString(QChar(control)).toUtf8();
        char shown[16] = {};
        editor->SendScintilla(QsciScintilla::SCI_GETREPRESENTATION, bytes.constData(), shown);
        EXPECT_STREQ(shown, name) << std::hex << static_cast<int>(control);
    }
    // Ordinary letters keep no mark.
    char shown[16] = {};
    editor->SendScintilla(QsciScintilla::SCI_GETREPRESENTATION, QByteArray("ж").constData(), shown);
    EXPECT_STREQ(shown, "");
}

TEST_F(EditorLookTest, OptionsOfTheEditor)
{
    EXPECT_TRUE(editor->autoIndent());
    // Indentation is made of blanks, which the tab and indent rows of the key tests count on.
    EXPECT_FALSE(editor->indentationsUseTabs());
    EXPECT_EQ(editor->edgeMode(), QsciScintilla::EdgeNone);
    EXPECT_FALSE(Send(editor, QsciScintilla::SCI_GETCARETLINEVISIBLE));
    EXPECT_EQ(editor->braceMatching(), QsciScintilla::SloppyBraceMatch);
    // Tests the one bit that lets the caret move into virtual space, whatever other options are
    // set with it. The arrow keys need it to go past a line's end.
    EXPECT_TRUE(Send(editor, QsciScintilla::SCI_GETVIRTUALSPACEOPTIONS) & QsciScintilla::SCVS_USERACCESSIBLE);
    // With UTF-8, Scintilla's positions count bytes, so a Cyrillic letter takes up two of them.
    EXPECT_TRUE(editor->isUtf8());

    // A fold shows a grey "..." after the block's first line.
    EXPECT_EQ(StyleFore(QsciScintilla::STYLE_FOLDDISPLAYTEXT), QColor(128, 128, 128));
}

} // namespace
