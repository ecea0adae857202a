// The completion list in the main window's editor, driven by real key events:
// Ctrl+Space, the popup's selection, the single item and the replacement of
// the word at the caret.

#include "support/UiTestSupport.h"

#include "ui/editor/CompletionPopup.h"
#include "ui/editor/SynCompletion.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

namespace {

using TestSupport::WindowsFixture;

// Form1 is only used after Start(), so every test begins with StartWithKeywords() or StartShown()
// before it types, presses keys or looks at the popup.
class CompletionTest : public WindowsFixture {
protected:
    void StartWithKeywords(const std::string& fileBytes)
    {
        // The keyword file is on disk before the program starts, so the start finds it. It is
        // written as raw bytes, which keeps the line ends each test chooses.
        TestSupport::WriteBytes(ExeDir() + QStringLiteral("key_ccpp.ini"), fileBytes);
        StartShown();
    }
    // Starts without touching the keyword file. Tests that need the file to be absent call this
    // directly.
    void StartShown()
    {
        Start();
        Form1->show();
        Form1->activateWindow();
    }
    QsciScintilla* Editor() const { return Form1->SynEdit1; }

    // Puts text into the editor with the caret at the given byte offset.
    void Type(const QString& text, int caret)
    {
        Editor()->setText(text);
        // SCI_GOTOPOS counts bytes of the document, not characters, so a Cyrillic letter moves the
        // caret by two. The text has to be set first, because the position refers to the new text.
        Editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    }
    void PressCtrlSpace(Qt::KeyboardModifiers extra = Qt::NoModifier)
    {
        QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier | extra);
    }
    // A popup that was never created and one that is hidden both give null, so comparing with
    // nullptr is the test for "the list is closed".
    Ui::CompletionPopup* OpenPopup() const
    {
        auto* popup = Form1->SynCompletion1->Popup();
        return popup != nullptr && popup->isVisible() ? popup : nullptr;
    }
    QStringList PopupItems() const
    {
        QStringList items;
        // OpenPopup() is used here without a check, so callers first assert that the popup is
        // open.
        auto* model = OpenPopup()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            items << model->index(row, 0).data().toString();
        return items;
    }
    long Caret() const { return Editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
};

// The keyword list that ships with the program: "cou" offers cout.
TEST_F(CompletionTest, ShippedKeywordListOffersCoutForCou)
{
    StartWithKeywords(TestSupport::ReadBytes(QStringLiteral(ZEVRA_DEFAULTS_DIR "/key_ccpp.ini")));
    Type(QStringLiteral("cou"), 3);
    PressCtrlSpace();

    Ui::CompletionPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    const QStringList items = PopupItems();
    // SelectedRow() is -1 when nothing is selected. This is asserted first, so that the next check
    // compares a real item and not the empty string that value() gives for a row out of range.
    ASSERT_GE(popup->SelectedRow(), 0);
    EXPECT_EQ(items.value(popup->SelectedRow()), QStringLiteral("cout"));
    EXPECT_TRUE(items.contains(QStringLiteral("setlocale")));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(Editor()->text(), QStringLiteral("cout"));
}

TEST_F(CompletionTest, PopupListsAllItemsWithTheFirstCaseSensitiveMatchSelected)
{
    StartWithKeywords("iostream\r\ninclude\r\nint\r\n");
    Type(QStringLiteral("in"), 2);
    PressCtrlSpace();

    Ui::CompletionPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), popup);
    EXPECT_EQ(PopupItems(), (QStringList{"iostream", "include", "int"}));
    // "iostream" does not begin with "in". Rows 1 and 2 both do, and the earlier one wins.
    EXPECT_EQ(popup->SelectedRow(), 1);
    EXPECT_EQ(Editor()->text(), QStringLiteral("in")); // nothing inserted yet
    EXPECT_EQ(popup->width(), 262);

    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("include"));
    // The caret lands behind the inserted item: "include" starts at 0 and has 7 bytes.
    EXPECT_EQ(Caret(), 7);

    // A word in other letter case finds nothing; the list is still offered.
    Type(QStringLiteral("INT"), 3);
    PressCtrlSpace();
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PopupItems().size(), 3);
    EXPECT_EQ(popup->SelectedRow(), -1);
    QTest::keyClick(popup, Qt::Key_Return); // nothing selected: nothing replaced
    EXPECT_EQ(Editor()->text(), QStringLiteral("INT"));
}

TEST_F(CompletionTest, TypingOnNarrowsTheSelectionAndKeysMoveInTheList)
{
    StartWithKeywords("iostream\r\ninclude\r\nint\r\n");
    // Offset 4 is behind the blank, so the word at the caret is empty.
    Type(QStringLiteral("x = "), 4);
    PressCtrlSpace();
    Ui::CompletionPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SelectedRow(), 0); // an empty word begins every item

    // The keys go to the popup, yet the letters must arrive in the editor. The selection follows
    // the growing word: "i" fits row 0, "in" first fits row 1 and "int" fits only row 2.
    QTest::keyClicks(popup, "int");
    EXPECT_EQ(Editor()->text(), QStringLiteral("x = int"));
    // Typing must keep the same popup open, not close it and open another, since the pointer is
    // used again below.
    ASSERT_EQ(OpenPopup(), popup);
    EXPECT_EQ(popup->SelectedRow(), 2);

    QTest::keyClick(popup, Qt::Key_Up);
    EXPECT_EQ(popup->SelectedRow(), 1);
    // Tab accepts the row chosen with Up even though "include" does not begin with the typed
    // "int". The whole typed word is replaced.
    QTest::keyClick(popup, Qt::Key_Tab);
    EXPECT_EQ(Editor()->text(), QStringLiteral("x = include"));

    // A key that ends the word closes the list; Escape closes it unchanged.
    PressCtrlSpace();
    ASSERT_NE(OpenPopup(), nullptr);
    // The bracket is not lost when it closes the list: it is typed into the editor, and the word
    // before it stays as it was.
    QTest::keyClick(OpenPopup(), Qt::Key_ParenLeft, Qt::NoModifier);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("x = include("));
    PressCtrlSpace();
    QTest::keyClick(OpenPopup(), Qt::Key_Escape);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("x = include("));
}

TEST_F(CompletionTest, SingleItemIsInsertedAtOnceWithoutPopup)
{
    StartWithKeywords("int\r\n");
    // Offset 6 lies between "in" and the semicolon, so the insertion must stop short of the
    // semicolon.
    Type(QStringLiteral("a = in;"), 6);
    PressCtrlSpace();
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("a = int;"));
}

// The chosen item replaces the whole word at the caret; with Shift, only the
// part before the caret. The word is the run of letters, digits and "_",
// with a "#" at its start; everything else around it stays.
struct ReplaceCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // The number of lines picks the path: one item is inserted at once, two or more open the
    // popup.
    const char* keywords;
    const char* text;
    // A byte offset into the UTF-8 text, as is expectedCaret.
    int caret;
    bool shift;
    const char* expected;
    int expectedCaret;
};

class CompletionReplaceTest : public CompletionTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(CompletionReplaceTest, ReplacesTheWordAtTheCaret)
{
    const ReplaceCase& c = GetParam();
    StartWithKeywords(c.keywords);
    Type(QString::fromUtf8(c.text), c.caret);
    const Qt::KeyboardModifiers shift = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
    PressCtrlSpace(shift);
    // With a single item Ctrl+Space has already replaced the word and no popup is open, so Return
    // must not be sent. With a popup, Shift is held for both key presses.
    if (Ui::CompletionPopup* popup = OpenPopup())
        QTest::keyClick(popup, Qt::Key_Return, shift);
    EXPECT_EQ(Editor()->text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(Caret(), c.expectedCaret);
}

// In "f(inXY[0])" offset 4 is between "in" and "XY". Without Shift all of "inXY" goes; with Shift
// "XY" stays. Either way the caret ends at 2 + 7 = 9, behind "include". In the Cyrillic case the
// caret at 5 is 1 bracket plus 2 letters of 2 bytes, and the five-letter item ends at 1 + 10 = 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionReplaceTest,
    ::testing::Values(
        ReplaceCase{"PopupWholeWord", "iostream\ninclude\n", "f(inXY[0])", 4, false, "f(include[0])", 9},
        ReplaceCase{"PopupShiftBeforeCaretOnly", "iostream\ninclude\n", "f(inXY[0])", 4, true, "f(includeXY[0])", 9},
        ReplaceCase{"SingleWholeWord", "int\n", "a.inXY.b", 4, false, "a.int.b", 5},
        ReplaceCase{"SingleShiftBeforeCaretOnly", "int\n", "a.inXY.b", 4, true, "a.intXY.b", 5},
        ReplaceCase{"SingleAfterAssignment", "int\n", "x=in", 4, false, "x=int", 5},
        ReplaceCase{"SingleAfterPlus", "int\n", "a+in", 4, false, "a+int", 5},
        ReplaceCase{"SingleAfterStar", "int\n", "*in", 3, false, "*int", 4},
        ReplaceCase{"SingleAfterBang", "int\n", "!in", 3, false, "!int", 4},
        ReplaceCase{"SingleAfterSemicolon", "int\n", ";in", 3, false, ";int", 4},
        ReplaceCase{"SingleAfterComma", "int\n", ",in", 3, false, ",int", 4},
        ReplaceCase{"SingleAfterLess", "int\n", "<in", 3, false, "<int", 4},
        ReplaceCase{"SingleAfterBraceBeforeSemicolon", "int\n", "{in;}", 3, false, "{int;}", 4},
        ReplaceCase{"PopupHashWord", "#include\n#define\n", "#inc", 4, false, "#include", 8},
        ReplaceCase{"PopupHashWordAfterBlanks", "#include\n#define\n", "  #de x", 5, false, "  #define x", 9},
        ReplaceCase{"CyrillicItem", "\xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE\nint\n", "(\xD1\x87\xD0\xB8)", 5, false,
                    "(\xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE)", 11}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// Lists of empty items only: without a keyword file the single empty item,
// or a file of empty lines. A single item is used at once, so one empty item
// offers no word and shows nothing; several are listed. Either way the text,
// the caret and the undo history stay as they were.
struct EmptyListCase {
    const char* name;
    const char* keywords; // null: no keyword file
    QStringList items;
    bool listed;
};

class CompletionEmptyListTest : public CompletionTest, public ::testing::WithParamInterface<EmptyListCase> {};

TEST_P(CompletionEmptyListTest, EmptyItemsChangeNothingAndOnlySeveralAreListed)
{
    if (GetParam().keywords != nullptr)
        StartWithKeywords(GetParam().keywords);
    else
        StartShown();
    EXPECT_EQ(Form1->SynCompletion1->ItemList(), GetParam().items);
    Type(QStringLiteral("abc"), 1);
    Editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    PressCtrlSpace();
    Ui::CompletionPopup* popup = OpenPopup();
    if (GetParam().listed) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(PopupItems(), GetParam().items);
        popup->SelectRow(0);
        QTest::keyClick(popup, Qt::Key_Return);
    }
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("abc"));
    EXPECT_EQ(Caret(), 1);
    EXPECT_FALSE(Editor()->isUndoAvailable());
    EXPECT_TRUE(errors->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, CompletionEmptyListTest,
                         ::testing::Values(EmptyListCase{"WithoutKeywordFile", nullptr, QStringList{QString()}, false},
                                           EmptyListCase{"FileOfOneEmptyLine", "\r\n", QStringList{QString()}, false},
                                           EmptyListCase{"FileOfEmptyLines", "\r\n\r\n\r\n", QStringList{"", "", ""}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionTest, EmptyItemsAreListedButReplaceNothing)
{
    StartWithKeywords("\r\nint\r\n");
    Type(QStringLiteral("abc"), 3);
    PressCtrlSpace();
    Ui::CompletionPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PopupItems(), (QStringList{"", "int"}));
    // No item begins with "abc", so the empty row has to be selected explicitly to be the one
    // Return chooses.
    popup->SelectRow(0);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(Editor()->text(), QStringLiteral("abc"));
}

TEST_F(CompletionTest, PopupShowsTwentyRowsAndSelectsInTheSystemHighlightColour)
{
    std::string keywords;
    // Item i is "word" followed by i, so row and number agree. "word2" also begins "word20" to
    // "word29", but row 2 comes first. Thirty items are more than the twenty visible rows.
    for (int i = 0; i < 30; ++i)
        keywords += "word" + std::to_string(i) + "\r\n";
    StartWithKeywords(keywords);
    Type(QStringLiteral("word2"), 5);
    PressCtrlSpace();
    Ui::CompletionPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SelectedRow(), 2);
    const int rowHeight = popup->visualRect(popup->model()->index(0, 0)).height();
    // Whole-number division drops a leftover strip lower than a row.
    EXPECT_EQ(popup->viewport()->height() / rowHeight, 20);
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(popup->palette().color(QPalette::Active, QPalette::Highlight), highlight);
    // Both colour groups are checked, so the selection looks the same whether or not the popup
    // counts as active.
    EXPECT_EQ(popup->palette().color(QPalette::Inactive, QPalette::Highlight), highlight);
    // Closes the popup so that it is not still open when the test ends.
    QTest::keyClick(popup, Qt::Key_Escape);
}

} // namespace
