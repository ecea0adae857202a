// Enter puts the line break and the indentation in as one change: the text
// and the caret come out as with Scintilla's break followed by QScintilla's
// auto-indentation, and one undo takes it all back.

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

namespace {

using EditorTest::Marked;
using EditorTest::Press;
using EditorTest::Put;
using EditorTest::Send;
using EditorTest::Text;

class NewLineTest : public EditorTest::EditorFixture {};

TEST_F(NewLineTest, EnterGivesWhatTheBreakAndTheAutoIndentationGaveInOneChange)
{
    const struct {
        const char* marked;
        int changes; // at most: a removal and an insertion where something is replaced
    } cases[] = {
        {"ab|cd", 1},
        {"  ab|", 1},
        {"  ab|cd", 1},
        {"  ab|  cd", 2},    // as many blanks after the break as the indentation
        {"    ab|  cd", 2},  // fewer
        {"  ab|     cd", 2}, // more
        {"  ab|   ", 2},     // only blanks after the break
        {"|  ab", 1},        // at the line's start: the lines above count
        {"    x\n|ab", 1},
        {"    x\n\n|ab", 1},   // an empty line is passed over
        {"    x\n   \n|ab", 1}, // a line of blanks is not
        {"x\n\n|  ab", 1},
        {"\tab|", 1}, // a tab counts as its columns
        {"\t  ab|\tcd", 2},
        {"  a^bc|d", 2}, // a selection is replaced
        {"  ab|c^d", 2},
        {"  ab^c\n    de|f", 2},
        {"    ab^c\nde|  f", 2},
        {"  \xD0\xBF\xD1\x80\xD0\xB8|\xD0\xB2\xD0\xB5\xD1\x82", 1}, // Cyrillic
        {"|", 1},
    };
    for (const auto& c : cases) {
        Put(editor, c.marked);
        Send(editor, QsciScintilla::SCI_NEWLINE);
        const std::string expected = Marked(editor);

        Put(editor, c.marked);
        const std::string before = Text(editor);
        int changes = 0;
        const auto counting = QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                                               [&changes](int, int type, const char*, int, int, int, int, int, int, int) {
                                                   if (type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT))
                                                       ++changes;
                                               });
        Press(editor, {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
        QObject::disconnect(counting);
        EXPECT_EQ(Marked(editor), expected) << c.marked;
        EXPECT_LE(changes, c.changes) << c.marked;
        editor->undo();
        EXPECT_EQ(Text(editor), before) << c.marked << ": one undo takes the break and its indentation back";
    }
}

// A break inside the indentation leaves a line of blanks, which is trimmed
// once the caret has left it, as after any typing.
TEST_F(NewLineTest, BreakInsideTheIndentationKeepsItsColumnsOnTheNewLine)
{
    const struct {
        const char* marked;
        const char* after;
    } cases[] = {
        {"  |ab", "\n  |ab"},
        {" |   ab", "\n| ab"}, // the new line takes the one column of the text before the break
        {"    x\n  |ab", "    x\n\n  |ab"},
    };
    for (const auto& c : cases) {
        Put(editor, c.marked);
        Press(editor, {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
        EXPECT_EQ(Marked(editor), c.after) << c.marked;
    }
}

TEST_F(NewLineTest, CtrlMBreaksTheSameWay)
{
    Put(editor, "    ab|cd");
    Press(editor, {Qt::Key_M, Qt::ControlModifier});
    EXPECT_EQ(Marked(editor), "    ab\n    |cd");
}

} // namespace
