// The snippets of the menu "Вставить", run through the real window's menu
// actions: the exact lines of each item and where they go.

#include "support/UiTestSupport.h"

#include "ui/editor/EditorText.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QRadioButton>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Pairs the name of a menu action with the lines it must insert. Tests also pick rows of kSnippets
// by position: 3 is MenuItem46, 4 is MenuItem48, 6 is MenuItem50 and 9 is MenuItem53. A row added
// or moved before these changes what those tests expect.
struct SnippetCase {
    const char* menuItem;
    Lines lines;
};

// The lines exactly as the pupil gets them, blanks included.
const std::vector<SnippetCase> kSnippets = {
    {"MenuItem44", {"#include <iostream>"}},
    {"MenuItem47", {"#include <stdio.h>"}},
    {"MenuItem45", {"using namespace std;"}},
    {"MenuItem46", {"int main()", "  {", "  ", "  }"}},
    {"MenuItem48", {"  int a;", "  if(a == 8)", "  {", "    cout << \"a == 8\";", "  }"}},
    {"MenuItem49", {"  int a;", "  if(a == 8)", "  {", "    cout << \"a == 8\";", "  }", "  else", "  {",
                    "    cout << \"a == 21\";", "  }"}},
    {"MenuItem50", {"  for (int i = 0; i < 15; i++)", "  {", "    //cout << i;", "  }"}},
    {"MenuItem51", {"  int i;", "  while(i < 10)", "  {", "    //cout << i;", "  }"}},
    {"MenuItem52", {"  int i;", "  do", "  {", "    //cout << i;", "  } while(i < 10);"}},
    {"MenuItem53", {"  int numbers[4] {1, 2, 3, 4}; "}},
};

// An empty part adds nothing, while a part {""} adds one empty line; the expectations rely on this
// to state closing empty lines.
Lines Concat(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class SnippetsTest : public TestSupport::WindowsFixture {
protected:
    // Form1 can be used only after Start(), so the editor pointer is taken last.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
        editor = Form1->SynEdit1;
        editor->setAutoIndent(true); // must play no part in an insertion
    }

    std::string Eol() const { return editor->eolMode() == QsciScintilla::EolWindows ? "\r\n" : "\n"; }

    // The line end goes between lines, not after the last: {"a", "b"} becomes "a", line end, "b".
    // An empty list gives an empty document.
    void SetLines(const Lines& lines)
    {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i == 0 ? "" : Eol()) + lines[i];
        Ui::SetWholeText(editor, text);
    }

    // Reverses SetLines. Whatever follows the last line end is kept as a line, so a document that
    // ends with a line end yields a final "", and an empty document yields {""}.
    Lines EditorLines() const
    {
        const std::string text = Ui::WholeText(editor);
        const std::string eol = Eol();
        Lines lines;
        std::size_t start = 0;
        // The condition sets end before the body reads it. The step skips the whole separator, two
        // characters for "\r\n", so no stray line feed begins the next line.
        for (std::size_t end; (end = text.find(eol, start)) != std::string::npos; start = end + eol.size())
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        return lines;
    }

    // The tests read the editor straight after this call, so the insertion must be complete when
    // trigger() returns.
    void Run(const char* menuItem) { Form1->MenuItem(QString::fromLatin1(menuItem))->trigger(); }

    // Line and index count from zero. Starting from -1 means a position that was never filled in
    // cannot match.
    void ExpectCaret(int line, int index) const
    {
        int caretLine = -1;
        int caretIndex = -1;
        editor->getCursorPosition(&caretLine, &caretIndex);
        EXPECT_EQ(caretLine, line);
        EXPECT_EQ(caretIndex, index);
    }

    QsciScintilla* editor = nullptr;
};

TEST_F(SnippetsTest, EveryItemPutsItsLinesBelowTheCaretLineWhateverTheDocumentKind)
{
    for (QRadioButton* kind : {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3}) {
        kind->setChecked(true);
        for (const SnippetCase& snippet : kSnippets) {
            // Thirty runs share the same checks, so a failure has to name its menu item and radio
            // button.
            SCOPED_TRACE(std::string(snippet.menuItem) + " / " + kind->objectName().toStdString());
            SetLines({"int x;", "x = 1;"});
            editor->setCursorPosition(0, 3); // in the middle of the line
            Run(snippet.menuItem);
            // For MenuItem44 this is "int x;", "#include <iostream>", "x = 1;", "". The caret line
            // is not split at index 3, and the final "" shows that the text now ends with a line
            // end.
            EXPECT_EQ(EditorLines(), Concat({{"int x;"}, snippet.lines, {"x = 1;", ""}}));
            ExpectCaret(0, 3);
        }
    }
}

TEST_F(SnippetsTest, OnTheLastLineTheSnippetFollowsItAndOneEmptyLineIsAdded)
{
    SetLines({"a", "b"});
    editor->setCursorPosition(1, 1);
    Run("MenuItem46");
    // Seven lines: "a", "b", the four of the snippet and the closing empty one. The snippet's own
    // third line holds two blanks, so it is not equal to "".
    EXPECT_EQ(EditorLines(), Concat({{"a", "b"}, kSnippets[3].lines, {""}}));
    ExpectCaret(1, 1);
}

TEST_F(SnippetsTest, IntoAnEmptyDocumentTheSnippetFollowsAnEmptyFirstLine)
{
    SetLines({});
    Run("MenuItem48");
    // Six lines: the empty first line and five of the snippet. Unlike in a document with text, no
    // empty line is added at the end.
    EXPECT_EQ(EditorLines(), Concat({{""}, kSnippets[4].lines}));
    ExpectCaret(0, 0);
}

TEST_F(SnippetsTest, EachInsertionAddsOneEmptyLineAtTheEndAndTheLatestGoesNearestTheCaret)
{
    const Lines ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    SetLines(ten);
    editor->setCursorPosition(0, 0);
    Run("MenuItem48");
    Run("MenuItem50");
    Run("MenuItem48");
    // The count is 1 + 5 + 4 + 5 + 9 + 3 = 27 lines: "1", the three snippets, "2" to "10", and one
    // empty line for each run.
    EXPECT_EQ(EditorLines(), Concat({{"1"}, kSnippets[4].lines, kSnippets[6].lines, kSnippets[4].lines,
                                     Lines(ten.begin() + 1, ten.end()), {"", "", ""}}));
    ExpectCaret(0, 0);
}

TEST_F(SnippetsTest, SelectionAndCaretBeyondTheLineEndStayAsTheyWere)
{
    SetLines({"first line", "last"});
    editor->setSelection(1, 3, 0, 2); // anchor on the last line, caret on the first
    Run("MenuItem53");
    EXPECT_EQ(EditorLines(), (Lines{"first line", kSnippets[9].lines[0], "last", ""}));
    // The snippet lands inside the selection, so the selected text grows by it: the anchor moves
    // down with "last" while the caret stays. The expected text is written with "\n" and converted
    // to the editor's line end before comparing.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("rst line\n  int numbers[4] {1, 2, 3, 4}; \nlas")
                                          .replace(QStringLiteral("\n"), QString::fromStdString(Eol())));
    ExpectCaret(0, 2);

    // A caret standing in virtual space after the end of the last line.
    SetLines({"ab"});
    editor->SendScintilla(QsciScintilla::SCI_SETVIRTUALSPACEOPTIONS, QsciScintilla::SCVS_USERACCESSIBLE);
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, 2UL);
    // Caret and anchor both get five columns of virtual space, so the selection stays empty.
    editor->SendScintilla(QsciScintilla::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, 5L);
    editor->SendScintilla(QsciScintilla::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, 5L);
    Run("MenuItem44");
    EXPECT_EQ(EditorLines(), (Lines{"ab", "#include <iostream>", ""}));
    // A position counts only real text, so it is 2, just after "ab"; the five virtual columns are
    // kept apart and must be read separately.
    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), 2);
    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0UL), 5);
}

} // namespace
