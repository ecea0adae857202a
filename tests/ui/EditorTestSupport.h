#pragma once
// The main window's editor under test: text with the caret written as "|"
// and the selection's anchor as "^", and keys sent as real key events.

#include "support/UiTestSupport.h"
#include "ui/editor/EditorText.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <string>
#include <vector>

namespace EditorTest {

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
};

inline long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

// Puts the text into the editor as a load does (no change marks, no undo),
// then places the caret at "|" and the anchor at "^" (at the caret when
// absent).
inline void Put(QsciScintilla* editor, std::string marked)
{
    marked = TestSupport::WithEditorLineBreaks(editor, marked);
    long caret = -1;
    long anchor = -1;
    std::string text;
    for (char c : marked) {
        if (c == '|')
            caret = static_cast<long>(text.size());
        else if (c == '^')
            anchor = static_cast<long>(text.size());
        else
            text += c;
    }
    Ui::SetWholeText(editor, text);
    if (caret < 0)
        caret = 0;
    Send(editor, QsciScintilla::SCI_SETSELECTION, static_cast<unsigned long>(caret), anchor < 0 ? caret : anchor);
    Send(editor, QsciScintilla::SCI_CHOOSECARETX);
}

// Places the caret at a line and column, as a click would.
inline void PlaceCaret(QsciScintilla* editor, long line, long column)
{
    Send(editor, QsciScintilla::SCI_SETEMPTYSELECTION,
         static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column));
    Send(editor, QsciScintilla::SCI_CHOOSECARETX);
}

inline std::string Text(QsciScintilla* editor)
{
    return TestSupport::WithLfLineBreaks(editor->text().toStdString());
}

// The text with "|" at the caret and "^" at the anchor when they differ.
inline std::string Marked(QsciScintilla* editor)
{
    std::string text = editor->text().toStdString();
    const long caret = Send(editor, QsciScintilla::SCI_GETCURRENTPOS);
    const long anchor = Send(editor, QsciScintilla::SCI_GETANCHOR);
    if (anchor != caret && anchor > caret)
        text.insert(static_cast<std::size_t>(anchor), "^");
    text.insert(static_cast<std::size_t>(caret), "|");
    if (anchor != caret && anchor < caret)
        text.insert(static_cast<std::size_t>(anchor), "^");
    return TestSupport::WithLfLineBreaks(text);
}

// A real key press and release on the editor, then the queued work after
// it (the trimming of left lines).
inline void Press(QsciScintilla* editor, const Key& key)
{
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
    // Qt offers a key press sent from code to the shortcuts first, as it
    // does for real keys.
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
}

inline void PressKeys(QsciScintilla* editor, const std::vector<Key>& keys)
{
    for (const Key& key : keys)
        Press(editor, key);
}

// Types text character by character through key events.
inline void Type(QsciScintilla* editor, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        Press(editor, Key{key, Qt::NoModifier, QString(c)});
    }
}


inline long CaretLine(QsciScintilla* editor)
{
    return Send(editor, QsciScintilla::SCI_LINEFROMPOSITION,
                static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETCURRENTPOS)));
}

// The caret's column, counting virtual space past the line's end.
inline long CaretColumn(QsciScintilla* editor)
{
    return Send(editor, QsciScintilla::SCI_GETCOLUMN, static_cast<unsigned long>(Send(editor, QsciScintilla::SCI_GETCURRENTPOS))) +
           Send(editor, QsciScintilla::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
}

// The main window, shown and active, so that menu shortcuts work.
class EditorFixture : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        TestSupport::WindowsFixture::SetUp();
        Start();
        Form1->show();
        Form1->activateWindow();
        QApplication::setActiveWindow(Form1);
        editor = Form1->SynEdit1;
        editor->setFocus();
        QApplication::processEvents();
    }

    QsciScintilla* editor = nullptr;
};

} // namespace EditorTest
