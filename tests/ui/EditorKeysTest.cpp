// The editor's key map through real key events on the main window's
// editor: one table of cases over every group of bindings, then the keys
// whose effect is not a text and a caret (scrolling, pages, column
// selections, bookmarks, folding, marks, selection modes, the font keys).

#include "EditorTestSupport.h"

#include "ui/editor/EditorKeyMap.h"
#include "ui/editor/EditorMarkers.h"

#include <Qsci/qscilexercpp.h>

#include <QClipboard>

#include <set>

namespace {

using EditorTest::CaretColumn;
using EditorTest::CaretLine;
using EditorTest::Key;
using EditorTest::Marked;
using EditorTest::Press;
using EditorTest::PressKeys;
using EditorTest::Put;
using EditorTest::Send;

// Sends key presses to the main window's editor and compares what they leave behind with what is
// expected. A test loads text with Put, which also sets the caret and anchor, then sends keys with
// Press, which runs the queued events before it returns. The result is read back as marked text or
// through Scintilla messages, where marked text cannot show it. Keys within a test build on each
// other's selection, scroll position and folds, so the order of the presses is part of what is
// checked. The page tests add a long document with a known top line and caret.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers AltShift = Qt::AltModifier | Qt::ShiftModifier;

// One row is a before and after picture: start and expected use the same marks, so text, caret and
// selection are compared as a single string. A "^" appears in expected only when the anchor
// differs from the caret; "a|b^c" is a selection of "b" with the caret at its left end.
struct KeyCase {
    const char* what;
    const char* start;  // "|" caret, "^" anchor
    // Pressed in order on the same text. The third member of a Key is the text the event carries,
    // which is what gets typed; a key without it, such as an arrow, has only its code and
    // modifiers.
    std::vector<Key> keys;
    const char* expected;
};

class EditorKeysTest : public EditorTest::EditorFixture {};

TEST_F(EditorKeysTest, KeyTableOverEveryBindingGroup)
{
    // The typing key for rows that need some input. The text "x" has to be given, because the key
    // code alone carries no character to insert.
    const Key x{Qt::Key_X, None, QStringLiteral("x")};
    // The smart tab rows follow from columns. Under "int  x;" the next word starts at column 5, so
    // Tab at column 0 gives five blanks, while a selection whose removal leaves the caret at
    // column 2 gives three. With no word above, "ab" at column 2 goes to the tab stop at 4. The
    // Insert row presses Insert twice, which also puts the editor back into insert mode for the
    // rows after it. The first two bookmark rows expect column 1 again after Ctrl+Home, so the
    // jump restores the column and not just the line.
    const std::vector<KeyCase> cases = {
        // Caret moves, and with Shift the same moves selecting.
        {"Left", "ab|c", {{Qt::Key_Left}}, "a|bc"},
        {"Shift+Left", "ab|c", {{Qt::Key_Left, Shift}}, "a|b^c"},
        {"Right", "a|bc", {{Qt::Key_Right}}, "ab|c"},
        {"Shift+Right", "a|bc", {{Qt::Key_Right, Shift}}, "a^b|c"},
        {"Ctrl+Right to the next word", "|int main", {{Qt::Key_Right, Ctrl}}, "int |main"},
        {"Ctrl+Left", "int ma|in", {{Qt::Key_Left, Ctrl}}, "int |main"},
        {"Ctrl+Shift+Left", "int ma|in", {{Qt::Key_Left, CtrlShift}}, "int |ma^in"},
        {"Ctrl+Shift+Right", "i|nt main", {{Qt::Key_Right, CtrlShift}}, "i^nt |main"},
        {"Up", "abc\nd|ef", {{Qt::Key_Up}}, "a|bc\ndef"},
        {"Down", "a|bc\ndef", {{Qt::Key_Down}}, "abc\nd|ef"},
        {"Shift+Down", "a|bc\ndef", {{Qt::Key_Down, Shift}}, "a^bc\nd|ef"},
        {"Shift+Up", "abc\nd|ef", {{Qt::Key_Up, Shift}}, "a|bc\nd^ef"},
        {"Home: the very start of the line", "  ab|c", {{Qt::Key_Home}}, "|  abc"},
        {"Shift+Home", "  ab|c", {{Qt::Key_Home, Shift}}, "|  ab^c"},
        {"End", "a|bc\nd", {{Qt::Key_End}}, "abc|\nd"},
        {"Shift+End", "a|bc\nd", {{Qt::Key_End, Shift}}, "a^bc|\nd"},
        {"Ctrl+Home", "ab\nc|d", {{Qt::Key_Home, Ctrl}}, "|ab\ncd"},
        {"Ctrl+End", "a|b\ncd", {{Qt::Key_End, Ctrl}}, "ab\ncd|"},
        {"Ctrl+Shift+Home", "ab\nc|d", {{Qt::Key_Home, CtrlShift}}, "|ab\nc^d"},
        {"Ctrl+Shift+End", "a|b\ncd", {{Qt::Key_End, CtrlShift}}, "a^b\ncd|"},
        {"keypad arrows", "a|bc", {{Qt::Key_Right, Qt::KeypadModifier}}, "ab|c"},

        // Deleting.
        {"Delete", "a|bc", {{Qt::Key_Delete}}, "a|c"},
        {"Backspace", "ab|c", {{Qt::Key_Backspace}}, "a|c"},
        {"Shift+Backspace", "ab|c", {{Qt::Key_Backspace, Shift}}, "a|c"},
        {"Ctrl+Backspace to the word's start", "int ma|in", {{Qt::Key_Backspace, Ctrl}}, "int |in"},
        {"Ctrl+T to the word's end", "fo|o bar", {{Qt::Key_T, Ctrl}}, "fo| bar"},
        {"Ctrl+Y deletes the caret line, not redo", "abc\nd|ef\nghi", {{Qt::Key_Y, Ctrl}}, "abc\n|ghi"},
        {"Ctrl+Shift+Y to the line's end", "ab|cd\nef", {{Qt::Key_Y, CtrlShift}}, "ab|\nef"},

        // Line breaks.
        {"Enter", "ab|cd", {{Qt::Key_Return}}, "ab\n|cd"},
        {"keypad Enter", "ab|cd", {{Qt::Key_Enter, Qt::KeypadModifier}}, "ab\n|cd"},
        {"Ctrl+M", "ab|cd", {{Qt::Key_M, Ctrl}}, "ab\n|cd"},
        {"Ctrl+N: the caret stays", "ab|cd", {{Qt::Key_N, Ctrl}}, "ab|\ncd"},
        {"Enter keeps the indentation above", "  ab|", {{Qt::Key_Return}}, "  ab\n  |"},
        {"and adds none after a brace", "  {|", {{Qt::Key_Return}}, "  {\n  |"},

        // Tabs, indentation, overwrite.
        {"Tab: to the next word of the line above", "int  x;\n|", {{Qt::Key_Tab}}, "int  x;\n     |"},
        {"Tab past blank lines above", "a   b\n\n  \nxx|", {{Qt::Key_Tab}}, "a   b\n\n  \nxx  |"},
        {"Tab without a word above: next tab stop, spaces", "ab|", {{Qt::Key_Tab}}, "ab  |"},
        {"Shift+Tab", "    |x", {{Qt::Key_Backtab, Shift}}, "|x"},
        {"Tab replaces a selection within one line", "ab^cd|ef", {{Qt::Key_Tab}}, "ab  |ef"},
        {"Tab replaces a selection over lines by the smart tab, indenting nothing", "int  x;\nab^c\nde|f\n  g",
         {{Qt::Key_Tab}}, "int  x;\nab   |f\n  g"},
        {"so does Tab with the caret above the anchor", "int  x;\nab|c\nde^f", {{Qt::Key_Tab}}, "int  x;\nab   |f"},
        {"Shift+Tab over lines goes back a tab stop at the caret, unindenting no line", "    ^ab\n    cd|",
         {{Qt::Key_Backtab, Shift}}, "    ab\n    |cd"},
        {"Shift+Tab over lines in the caret's indentation unindents that line only", "  ^ab\n  |  cd",
         {{Qt::Key_Backtab, Shift}}, "  ab\n|cd"},
        {"Ctrl+Shift+I indents the selected lines", "^ab\n\ncd|", {{Qt::Key_I, CtrlShift}}, "^    ab\n\n    cd|"},
        {"Ctrl+Shift+U unindents them", "    a|b\n    cd", {{Qt::Key_U, CtrlShift}}, "a|b\n    cd"},
        {"Insert switches to overwrite", "a|bc", {{Qt::Key_Insert}, x, {Qt::Key_Insert}, x}, "axx|c"},

        // Clipboard pairs and select all.
        {"Ctrl+C, Ctrl+V", "^ab|c", {{Qt::Key_C, Ctrl}, {Qt::Key_End}, {Qt::Key_V, Ctrl}}, "abcab|"},
        {"Ctrl+Insert, Shift+Insert", "^ab|c", {{Qt::Key_Insert, Ctrl}, {Qt::Key_End}, {Qt::Key_Insert, Shift}}, "abcab|"},
        {"Ctrl+X", "^ab|c", {{Qt::Key_X, Ctrl}, {Qt::Key_End}, {Qt::Key_V, Ctrl}}, "cab|"},
        {"Shift+Delete", "^ab|c", {{Qt::Key_Delete, Shift}, {Qt::Key_End}, {Qt::Key_V, Ctrl}}, "cab|"},
        {"Ctrl+A", "a|b\ncd", {{Qt::Key_A, Ctrl}}, "|ab\ncd^"},

        // Undo and redo; a run of typing is one step.
        {"Ctrl+Z undoes a run of typing", "|", {x, x, x, {Qt::Key_Z, Ctrl}}, "|"},
        {"Alt+Backspace undoes", "ab|", {{Qt::Key_Backspace}, {Qt::Key_Backspace, Alt}}, "ab|"},
        {"Ctrl+Shift+Z redoes", "|", {x, x, {Qt::Key_Z, Ctrl}, {Qt::Key_Z, CtrlShift}}, "xx|"},
        {"Alt+Shift+Backspace redoes", "ab|", {{Qt::Key_Backspace}, {Qt::Key_Z, Ctrl}, {Qt::Key_Backspace, AltShift}}, "a|"},

        // Bookmarks: set on the caret line, jump back to it from elsewhere.
        {"Ctrl+Shift+3, Ctrl+3", "ab\nc|d\nef", {{Qt::Key_3, CtrlShift}, {Qt::Key_Home, Ctrl}, {Qt::Key_3, Ctrl}}, "ab\nc|d\nef"},
        {"Ctrl+Shift+digit as the layout reports it", "ab\nc|d", {{Qt::Key_NumberSign, CtrlShift, "#"}, {Qt::Key_Home, Ctrl}, {Qt::Key_3, Ctrl}}, "ab\nc|d"},
        {"setting it again removes it", "ab\nc|d", {{Qt::Key_0, CtrlShift}, {Qt::Key_0, CtrlShift}, {Qt::Key_Home, Ctrl}, {Qt::Key_0, Ctrl}}, "|ab\ncd"},

        // Ctrl with a Cyrillic letter is the key it sits on (Russian layout).
        {"Ctrl+С, Ctrl+М in the Russian layout", "^ab|c",
         {{0x0421, Ctrl, QStringLiteral("с")}, {Qt::Key_End}, {0x041C, Ctrl, QStringLiteral("м")}}, "abcab|"},

        // Matching bracket.
        {"Ctrl+Shift+B", "f|(a, (b)) + 1", {{Qt::Key_B, CtrlShift}}, "f(a, (b))| + 1"},

        // Keys the map does not have do nothing: QScintilla's own extras are
        // gone, and Ctrl or Alt with a letter types nothing.
        {"Ctrl+D (duplicate) removed", "a|b", {{Qt::Key_D, Ctrl}}, "a|b"},
        {"Ctrl+L (cut line) removed", "a|b", {{Qt::Key_L, Ctrl}}, "a|b"},
        {"Ctrl+Shift+T (copy line) removed", "a|b", {{Qt::Key_T, CtrlShift}, {Qt::Key_V, Ctrl}}, "a|b"},
        {"Ctrl+U (lower case) removed", "^AB|", {{Qt::Key_U, Ctrl}}, "^AB|"},
        {"Ctrl+Shift+Backspace removed", "ab|", {{Qt::Key_Backspace, CtrlShift}}, "ab|"},
        {"Ctrl+Delete removed", "a|bc", {{Qt::Key_Delete, Ctrl}}, "a|bc"},
        {"Ctrl+] removed", "a|b\n\ncd", {{Qt::Key_BracketRight, Ctrl, "]"}}, "a|b\n\ncd"},
        {"Shift+Enter removed", "a|b", {{Qt::Key_Return, Shift, "\r"}}, "a|b"},
        {"Alt+letter types nothing", "a|b", {{Qt::Key_X, Alt, "x"}}, "a|b"},
        {"Ctrl+letter types nothing", "a|b", {{Qt::Key_Q, Ctrl, "q"}}, "a|b"},
        {"Ctrl+Alt types (AltGr)", "a|b", {{Qt::Key_Q, Ctrl | Alt, "@"}}, "a@|b"},
        {"Shift+letter types", "a|b", {{Qt::Key_X, Shift, "X"}}, "aX|b"},
    };
    // One editor serves the whole table, so whatever a row could leave for the next has to be
    // reset or undone by the row itself. EXPECT lets the later rows run after a failure.
    for (const KeyCase& c : cases) {
        // The rows share one check, so without this name a failure would not tell which row it
        // came from.
        SCOPED_TRACE(c.what);
        // Needed by the row that presses Ctrl+Shift+T and then Ctrl+V: it expects "a|b" unchanged,
        // and text left by an earlier copy or cut would be pasted there.
        QApplication::clipboard()->clear();
        Put(editor, c.start);
        PressKeys(editor, c.keys);
        // Marked turns the system's line breaks back into "\n", so the table holds on systems with
        // either kind.
        EXPECT_EQ(Marked(editor), c.expected);
    }
}

TEST_F(EditorKeysTest, CtrlSpaceIsLeftToTheCompletionList)
{
    Put(editor, "in|");
    // The event carries a blank as its text, so a blank that got typed would show up as "in |".
    Press(editor, {Qt::Key_Space, Ctrl, QStringLiteral(" ")});
    EXPECT_EQ(Marked(editor), "in|"); // no blank typed: the list took the key
}

TEST_F(EditorKeysTest, TheMapHoldsTheListedBindingsOnly)
{
    // The map is found as a child object of the editor. The check for null has to stop the test,
    // since the pointer is used right after it.
    auto* map = editor->findChild<Ui::EditorKeyMap*>();
    ASSERT_NE(map, nullptr);
    // Key and modifiers are folded into one int, so the set counts distinct combinations, and a
    // key reported twice counts once.
    std::set<int> keys;
    for (const QKeyCombination key : map->BoundKeys())
        keys.insert(key.toCombined());
    // Adding or dropping a binding changes this number, so it has to be updated together with the
    // map.
    EXPECT_EQ(keys.size(), 105u);
    // The count alone would miss one binding swapped for another, so these four combinations are
    // named. They have to stay out of the map: Ctrl+Space goes to the completion list, and Ctrl
    // with plus or minus goes to the font commands.
    EXPECT_EQ(keys.count(QKeyCombination(Ctrl, Qt::Key_Space).toCombined()), 0u);
    EXPECT_EQ(keys.count(QKeyCombination(Ctrl, Qt::Key_Plus).toCombined()), 0u);
    EXPECT_EQ(keys.count(QKeyCombination(Ctrl, Qt::Key_Minus).toCombined()), 0u);
    EXPECT_EQ(keys.count(QKeyCombination(None, Qt::Key_Escape).toCombined()), 0u);
}

// The caret may stand to the right of the last character, and blanks are filled in only once
// something is typed there.
TEST_F(EditorKeysTest, ArrowsPastTheLineEndEnterVirtualSpace)
{
    Put(editor, "ab|\nc");
    // The first line ends at column 2, so two presses lead to column 4 of the same line instead of
    // to "c" below.
    PressKeys(editor, {{Qt::Key_Right}, {Qt::Key_Right}});
    EXPECT_EQ(CaretLine(editor), 0);
    // The text position is still 2 here; CaretColumn adds the two columns of virtual space.
    EXPECT_EQ(CaretColumn(editor), 4);
    EditorTest::Type(editor, QStringLiteral("x"));
    // Typing turns the two virtual columns into real blanks before the "x".
    EXPECT_EQ(EditorTest::Text(editor), "ab  x\nc");
}

class EditorPageKeysTest : public EditorTest::EditorFixture {
protected:
    void SetUp() override
    {
        // The base step has to come first, since it opens the window and sets the editor pointer.
        EditorFixture::SetUp();
        std::string text;
        // The final line break adds an empty line, so the last line is number 200. The other lines
        // start with "line ", which puts an "e" at column 3.
        for (int line = 0; line < 200; ++line)
            text += "line " + std::to_string(line) + "\n";
        // Text without a "|" leaves the caret at the very start, so the view and the caret are set
        // after this call.
        Put(editor, text);
        Send(editor, QsciScintilla::SCI_SETFIRSTVISIBLELINE, 20);
        EditorTest::PlaceCaret(editor, 25, 3);
        // Depends on the window's height and the font, so it is measured and the expected lines
        // are computed from it.
        onScreen = Send(editor, QsciScintilla::SCI_LINESONSCREEN);
        // The caret stands five lines below the top, so the view must be taller than that for it
        // to be on screen. A failure here keeps the test body from running.
        ASSERT_GT(onScreen, 10);
    }
    long FirstVisible() const { return Send(editor, QsciScintilla::SCI_GETFIRSTVISIBLELINE); }
    long onScreen = 0;
};

TEST_F(EditorPageKeysTest, CtrlPageUpAndDownGoToTheVisiblePagesEdgesKeepingTheColumn)
{
    Press(editor, {Qt::Key_PageUp, Ctrl});
    EXPECT_EQ(CaretLine(editor), 20);
    EXPECT_EQ(CaretColumn(editor), 3);
    Press(editor, {Qt::Key_PageDown, Ctrl});
    // The last visible line: with 30 lines on screen it is 20 + 30 - 1 = 49.
    EXPECT_EQ(CaretLine(editor), 20 + onScreen - 1);
    EXPECT_EQ(CaretColumn(editor), 3);
    EXPECT_EQ(FirstVisible(), 20);
    // With Shift the move selects from where the caret was.
    Press(editor, {Qt::Key_PageUp, CtrlShift});
    EXPECT_EQ(CaretLine(editor), 20);
    // The anchor has to stay on the bottom line, where the caret stood before the press.
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETANCHOR))),
              20 + onScreen - 1);
}

TEST_F(EditorPageKeysTest, PageUpAndDownMoveByAPage)
{
    Press(editor, {Qt::Key_PageDown});
    EXPECT_GE(CaretLine(editor), 25 + onScreen - 2);
    Press(editor, {Qt::Key_PageUp, Shift});
    EXPECT_EQ(CaretLine(editor), 25);
    EXPECT_NE(Send(editor, QsciScintilla::SCI_GETANCHOR), Send(editor, QsciScintilla::SCI_GETCURRENTPOS));
}

TEST_F(EditorPageKeysTest, CtrlUpAndDownScrollWithTheCaretStaying)
{
    Press(editor, {Qt::Key_Down, Ctrl});
    EXPECT_EQ(FirstVisible(), 21);
    PressKeys(editor, {{Qt::Key_Up, Ctrl}, {Qt::Key_Up, Ctrl}});
    EXPECT_EQ(FirstVisible(), 19);
    EXPECT_EQ(CaretLine(editor), 25);
    EXPECT_EQ(CaretColumn(editor), 3);
}

TEST_F(EditorPageKeysTest, ColumnSelectionKeys)
{
    const Qt::KeyboardModifiers CtrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    PressKeys(editor, {{Qt::Key_Down, AltShift}, {Qt::Key_Down, AltShift}, {Qt::Key_Right, AltShift}});
    EXPECT_TRUE(Send(editor, QsciScintilla::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONS), 3);
    // A column selection gives a line break after each row, the last one included.
    EXPECT_EQ(TestSupport::WithLfLineBreaks(editor->selectedText().toStdString()), "e\ne\ne\n");

    Press(editor, {Qt::Key_PageDown, CtrlAltShift});
    EXPECT_TRUE(Send(editor, QsciScintilla::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONS), onScreen - 5);
    Press(editor, {Qt::Key_PageUp, CtrlAltShift});
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONS), 6); // lines 20..25

    Press(editor, {Qt::Key_End, CtrlAltShift});
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONS), 200 - 25 + 1);
    Press(editor, {Qt::Key_Home, CtrlAltShift});
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONS), 26);

    // These keys are tried as the first press of a column selection, where the steps above mostly
    // extended an existing one.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageDown}) {
        Press(editor, {Qt::Key_Escape});
        // Starts from an empty selection in the middle of the text, so the rectangle has to come
        // from the key under test and there is room to move in any direction.
        EditorTest::PlaceCaret(editor, 40, 3);
        Press(editor, {key, AltShift});
        EXPECT_TRUE(Send(editor, QsciScintilla::SCI_SELECTIONISRECTANGLE)) << key;
    }
}

TEST_F(EditorKeysTest, SelectionModeKeys)
{
    Put(editor, "a|bc\ndef\nghi");
    // After Ctrl+Shift+C the plain arrows extend a rectangle: one line down and one column right
    // from "a|bc" takes "b" and "e".
    PressKeys(editor, {{Qt::Key_C, CtrlShift}, {Qt::Key_Down}, {Qt::Key_Right}});
    EXPECT_TRUE(Send(editor, QsciScintilla::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(TestSupport::WithLfLineBreaks(editor->selectedText().toStdString()), "b\ne\n");

    Put(editor, "a|bc\ndef\nghi");
    PressKeys(editor, {{Qt::Key_L, CtrlShift}, {Qt::Key_Down}});
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONMODE), QsciScintilla::SC_SEL_LINES);
    // Line mode takes both lines whole although the caret started inside the first. Unlike the
    // column selection, no line break follows the last line.
    EXPECT_EQ(TestSupport::WithLfLineBreaks(editor->selectedText().toStdString()), "abc\ndef");

    // Back in stream mode a plain arrow drops the selection instead of extending it.
    PressKeys(editor, {{Qt::Key_N, CtrlShift}, {Qt::Key_Up}});
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETSELECTIONMODE), QsciScintilla::SC_SEL_STREAM);
    EXPECT_FALSE(editor->hasSelectedText());
    // Pressing the key again when stream mode is already on must not make the arrows select
    // either.
    PressKeys(editor, {{Qt::Key_N, CtrlShift}, {Qt::Key_Up}});
    EXPECT_FALSE(editor->hasSelectedText());
}

TEST_F(EditorKeysTest, AltMMarksEveryOccurrenceOfTheWordAndUnmarksThem)
{
    Put(editor, "int a; in|t b; inte c; Int d;");
    // An indicator's value is zero where it does not cover the position, so any other value counts
    // as marked.
    auto marked = [this](long position) {
        return Send(editor, QsciScintilla::SCI_INDICATORVALUEAT, Ui::EditorMarks::kWordMarkIndicator,
                    position) != 0;
    };
    Press(editor, {Qt::Key_M, Alt, QStringLiteral("m")});
    // The key press carries an "m", so this also shows that the command did not type it.
    EXPECT_EQ(EditorTest::Text(editor), "int a; int b; inte c; Int d;");
    EXPECT_TRUE(marked(0));
    // Position 8 lies inside the second "int", which starts at 7 and holds the caret; position 0
    // is the other match.
    EXPECT_TRUE(marked(8));
    EXPECT_FALSE(marked(14)); // "inte" is another word
    EXPECT_FALSE(marked(22)); // "Int": case counts
    Press(editor, {Qt::Key_M, Alt, QStringLiteral("m")});
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(8));
}

TEST_F(EditorKeysTest, FoldingKeys)
{
    Put(editor, "int f() {\n"
                "  a;\n"
                "  if (x) {\n"
                "    b|;\n"
                "  }\n"
                "}\n"
                "int g() {\n"
                "}\n");
    // Tells whether a fold hides the line; a line that is merely scrolled out of view still counts
    // as visible.
    auto visible = [this](long line) { return Send(editor, QsciScintilla::SCI_GETLINEVISIBLE, static_cast<unsigned long>(line)) != 0; };
    auto expanded = [this](long line) { return Send(editor, QsciScintilla::SCI_GETFOLDEXPANDED, static_cast<unsigned long>(line)) != 0; };

    Press(editor, {Qt::Key_Insert, AltShift}); // the block at the caret
    EXPECT_FALSE(expanded(2));
    EXPECT_FALSE(visible(3));
    EXPECT_TRUE(visible(1));
    EXPECT_EQ(CaretLine(editor), 2); // out of the hidden lines
    Press(editor, {Qt::Key_Execute, AltShift});
    EXPECT_TRUE(expanded(2));
    EXPECT_TRUE(visible(3));

    Press(editor, {Qt::Key_1, AltShift});
    EXPECT_FALSE(expanded(0));
    EXPECT_FALSE(expanded(6));
    EXPECT_FALSE(visible(1));
    Press(editor, {Qt::Key_At, AltShift, QStringLiteral("@")}); // Alt+Shift+2 as a layout reports it
    EXPECT_TRUE(expanded(0));
    EXPECT_FALSE(expanded(2));
    EXPECT_TRUE(visible(1));
    EXPECT_FALSE(visible(3));
    // Everything has to be open again before the click below, whose height is counted from
    // unfolded lines.
    Press(editor, {Qt::Key_0, AltShift});
    for (long line = 0; line < 8; ++line)
        EXPECT_TRUE(visible(line)) << line;

    // A click on the fold column folds and unfolds the block.
    const long lineHeight = Send(editor, QsciScintilla::SCI_TEXTHEIGHT, 0);
    // The fold column starts where the margins to its left end, so their widths add up to its left
    // edge.
    long foldColumn = 0;
    for (int margin = 0; margin < Ui::EditorMarks::kFoldMargin; ++margin)
        foldColumn += Send(editor, QsciScintilla::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin));
    const QPoint onLine6(static_cast<int>(foldColumn + 5), static_cast<int>(6 * lineHeight + lineHeight / 2));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, onLine6);
    EXPECT_FALSE(expanded(6));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, onLine6);
    EXPECT_TRUE(expanded(6));
}

TEST_F(EditorKeysTest, CtrlWithTheKeypadsPlusAndMinusReachTheFontCommands)
{
    Put(editor, "ab|");
    auto styleSize = [this](int style) { return Send(editor, QsciScintilla::SCI_STYLEGETSIZE, static_cast<unsigned long>(style)); };
    Press(editor, {Qt::Key_Plus, Ctrl | Qt::KeypadModifier, QStringLiteral("+")});
    // One step up from the starting size of 12 points; the two steps down that follow give 11.
    EXPECT_EQ(Form1->EditorFontPoints(), 13);
    EXPECT_EQ(styleSize(QsciLexerCPP::Keyword), 13);
    PressKeys(editor, {{Qt::Key_Minus, Ctrl | Qt::KeypadModifier, QStringLiteral("-")},
                   {Qt::Key_Minus, Ctrl | Qt::KeypadModifier, QStringLiteral("-")}});
    EXPECT_EQ(Form1->EditorFontPoints(), 11);
    EXPECT_EQ(styleSize(QsciLexerCPP::Comment), 11);
    // The size changes in the styles themselves. Scintilla's own zoom, which would enlarge the
    // text without changing them, has to stay at zero.
    EXPECT_EQ(Send(editor, QsciScintilla::SCI_GETZOOM), 0);
    EXPECT_EQ(Marked(editor), "ab|");
}

} // namespace
