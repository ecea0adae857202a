// Enter puts the line break and the indentation in as one change: the text
// and the caret come out as with Scintilla's break followed by QScintilla's
// auto-indentation, and one undo takes it all back.

#include "EditorTestSupport.h"
#include "ui/editor/ChangeBar.h"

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

// Runs of keys and the undo steps that take them back. Typing and Enters
// at the caret make one step, as Scintilla's own typing does; a caret move
// away, or a replaced selection or blanks, begins a new one. The blanks of a
// line left empty are trimmed by a change of their own that the pupil does
// not see, so it goes with the step before it. In the keys, "\n" is Enter,
// "<" is Left; other characters are typed.
TEST_F(NewLineTest, RunsOfTypingAndEntersUndoAsTheirSteps)
{
    const struct {
        const char* marked;
        const char* keys;
        int steps;
    } cases[] = {
        {"x|", "\n\n", 1},
        {"x|", "\n\n\n", 1},
        {"|", "ab\ncd\n", 1},
        {"a|b", "\n\n", 1},
        {"    x|", "\n\n", 1},           // the first new line's blanks are trimmed
        {"{\n    int a;|\n}", "\nint b;\n\n", 1},
        {"  |ab", "\n", 1},              // the trimmed line is the one broken
        {"x|", "a<\n", 2},               // moved: the break is not next to the typing
        {"a^bc|d", "\n\n", 2},           // a replaced selection is a step of its own
        {"  ab|  cd", "\n\n", 2},        // so are blanks that the break takes in
    };
    for (const auto& c : cases) {
        Put(editor, c.marked);
        const std::string before = Text(editor);
        for (const char* k = c.keys; *k != '\0'; ++k) {
            if (*k == '\n')
                Press(editor, {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
            else if (*k == '<')
                Press(editor, {Qt::Key_Left});
            else
                EditorTest::Type(editor, QString(QChar::fromLatin1(*k)));
        }
        const std::string afterMarked = Marked(editor);
        const std::string afterText = Text(editor);
        int steps = 0;
        while (editor->isUndoAvailable() && steps < 10) {
            Press(editor, {Qt::Key_Z, Qt::ControlModifier});
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.marked << " + " << c.keys;
        EXPECT_EQ(Text(editor), before) << c.marked << " + " << c.keys;
        int redone = 0;
        while (editor->isRedoAvailable() && redone < 10) {
            Press(editor, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier});
            ++redone;
        }
        EXPECT_EQ(redone, c.steps) << c.marked << " + " << c.keys;
        // A run's redo leaves the caret at its end, where the typing left it,
        // the trims that go with it redone too.
        if (c.steps == 1)
            EXPECT_EQ(Marked(editor), afterMarked) << c.marked << " + " << c.keys;
        else
            EXPECT_EQ(Text(editor), TestSupport::WithLfLineBreaks(afterText)) << c.marked << " + " << c.keys;
    }
}

// Redo looks at the step after the one it redoes (to take a trim along):
// that look leaves the next step's line as the change bar had it.
TEST_F(NewLineTest, RedoMarksOnlyTheLinesOfTheStepItRedoes)
{
    Put(editor, "a|\nb");
    EditorTest::Type(editor, QStringLiteral("x"));
    EditorTest::PlaceCaret(editor, 1, 1);
    EditorTest::Type(editor, QStringLiteral("y"));
    Press(editor, {Qt::Key_Z, Qt::ControlModifier});
    Press(editor, {Qt::Key_Z, Qt::ControlModifier});
    ASSERT_EQ(Text(editor), "a\nb");
    Ui::MarkModifiedLinesSaved(editor);
    Press(editor, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier});
    EXPECT_EQ(Text(editor), "ax\nb");
    EXPECT_TRUE(Ui::IsLineModified(editor, 0));
    EXPECT_FALSE(Ui::IsLineModified(editor, 1));
    Press(editor, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier});
    EXPECT_EQ(Text(editor), "ax\nby");
    EXPECT_TRUE(Ui::IsLineModified(editor, 1));
}

} // namespace
