/*
 * Completes the word at the caret from a list of items: the event filter catches Ctrl+Space, Open
 * either uses a lone item at once or shows the popup, and both ways end in ReplaceWord. The typed
 * text is not kept between steps; each step reads the caret's line again and finds the word's
 * bounds in it, so the result follows whatever was typed since. While the popup is open, its keys
 * come back through PassKeyToEditor, which lets the editor act first and then moves the selection
 * or hides the list. Word bounds are byte offsets within the line until the line's start is added.
 */
#include "ui/editor/SynCompletion.h"

#include "core/document/CompletionWord.h"
#include "ui/editor/CompletionPopup.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdint>
#include <string_view>

namespace Ui {
namespace {

// The caret's line as UTF-8 bytes, its start position and the caret's offset
// in it; positions in the editor count bytes.
struct CaretLine {
    long line = 0;
    long start = 0;
    long caret = 0;
    QByteArray bytes;
};

CaretLine ReadCaretLine(const QsciScintilla* editor)
{
    CaretLine result;
    const long position = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    result.line = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    result.start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, result.line);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, result.line);
    result.caret = position - result.start;
    // One byte more than the line holds, because SCI_GETTEXTRANGE also writes a terminating zero;
    // the second resize cuts it off. A line of 5 bytes needs a buffer of 6.
    result.bytes.resize(end - result.start + 1);
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, result.start, end, result.bytes.data());
    result.bytes.resize(end - result.start);
    return result;
}

Routines::CompletionWordRange WordAt(const CaretLine& line)
{
    return Routines::CompletionWordAt(std::string_view(line.bytes.constData(), line.bytes.size()),
                                      static_cast<std::size_t>(line.caret));
}

bool IsCompletionKey(const QKeyEvent* event)
{
    // The modifiers are compared exactly, so the keypad flag is dropped first; any other extra
    // modifier, such as Alt, leaves the key to the editor.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == Qt::Key_Space &&
           (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

} // namespace

TSynCompletion::TSynCompletion(QsciScintilla* editor, QObject* parent)
    : QObject(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("SynCompletion1"));
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
}

void TSynCompletion::SetItemList(const QStringList& items)
{
    items_ = items;
    // The next ShowPopup hands the new items over. Hiding an open list keeps a row chosen among
    // the old items from being looked up in the new ones.
    popupItemsStale_ = true;
    if (popup_ != nullptr)
        popup_->hide();
}

void TSynCompletion::Execute()
{
    Open(false);
}

bool TSynCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsCompletionKey(key)) {
            // Accepting the override keeps window shortcuts from taking the key.
            key->accept();
            // One stroke can arrive as ShortcutOverride and then as KeyPress; opening only on the
            // second completes once per stroke.
            if (event->type() == QEvent::KeyPress)
                Open(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TSynCompletion::Open(bool onlyBeforeCaret)
{
    if (items_.isEmpty())
        return;
    // The single item is used at once without a popup; a single empty one
    // (no keyword file) offers no word, so nothing happens at all.
    if (items_.size() == 1) {
        ReplaceWord(items_.first(), onlyBeforeCaret);
        return;
    }
    ShowPopup();
}

void TSynCompletion::ShowPopup()
{
    // Made at the first showing and reused, so the two connections exist once.
    if (popup_ == nullptr) {
        popup_ = new CompletionPopup(Width, NbLinesInWindow, editor_);
        popup_->setObjectName(QStringLiteral("SynCompletion1Popup"));
        connect(popup_, &CompletionPopup::ItemChosen, this, &TSynCompletion::Choose);
        connect(popup_, &CompletionPopup::KeyForEditor, this, &TSynCompletion::PassKeyToEditor);
    }
    if (popupItemsStale_) {
        popup_->SetItems(items_);
        popupItemsStale_ = false;
    }

    const CaretLine line = ReadCaretLine(editor_);
    const Routines::CompletionWordRange word = WordAt(line);
    // Set before the popup appears, because PassKeyToEditor compares with them from the first key
    // on.
    popupLine_ = line.line;
    popupWordStart_ = static_cast<long>(word.start);
    SelectFirstMatch();

    // The popup lines up with the start of the word, not with the caret. With y 40 and a line
    // height of 16 the point passed on is at 56, just under the line.
    const long anchor = line.start + popupWordStart_;
    const int x = static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, anchor));
    const int y = static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, anchor));
    const int lineHeight = static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line.line));
    popup_->ShowAt(editor_->viewport()->mapToGlobal(QPoint(x, y + lineHeight)), lineHeight);
}

void TSynCompletion::SelectFirstMatch()
{
    const CaretLine line = ReadCaretLine(editor_);
    const Routines::CompletionWordRange word = WordAt(line);
    // Only the part before the caret counts: with the caret after "pri" in "printf" the prefix is
    // "pri". With nothing typed the prefix is empty, and a non-empty item begins with that too.
    const QString typed = ToQString(std::string_view(line.bytes.constData() + word.start, static_cast<std::size_t>(line.caret) - word.start));
    // The first match in list order wins; -1 is passed on when no item begins with the prefix.
    int row = -1;
    for (int i = 0; i < items_.size(); ++i) {
        if (items_.at(i).startsWith(typed, Qt::CaseSensitive)) {
            row = i;
            break;
        }
    }
    popup_->SelectRow(row);
}

void TSynCompletion::PassKeyToEditor(QKeyEvent* event)
{
    // sendEvent returns after the editor has handled the key, so the checks below see the new text
    // and caret.
    QCoreApplication::sendEvent(editor_, event);
    if (!popup_->isVisible())
        return; // the key closed the list (or chose from it)
    // Typing on narrows the selection while the word is the same one; a key
    // that ends the word or leaves it closes the list.
    const CaretLine line = ReadCaretLine(editor_);
    if (line.line != popupLine_ || static_cast<long>(WordAt(line).start) != popupWordStart_ || line.caret < popupWordStart_) {
        popup_->hide();
        return;
    }
    SelectFirstMatch();
}

void TSynCompletion::Choose(int row, bool onlyBeforeCaret)
{
    popup_->hide();
    // A row outside the list, such as -1, closes the popup and leaves the text alone.
    if (row >= 0 && row < items_.size())
        ReplaceWord(items_.at(row), onlyBeforeCaret);
}

void TSynCompletion::ReplaceWord(const QString& item, bool onlyBeforeCaret)
{
    if (item.isEmpty())
        return; // an empty item offers no word
    const CaretLine line = ReadCaretLine(editor_);
    const Routines::CompletionWordRange word = WordAt(line);
    const long start = line.start + static_cast<long>(word.start);
    // For a line starting at 100 with a word at 4 to 10 and the caret at 7, the target is 104 to
    // 110, or 104 to 107 with onlyBeforeCaret, which keeps the last three bytes after the item.
    const long end = onlyBeforeCaret ? line.start + line.caret : line.start + static_cast<long>(word.end);
    const QByteArray bytes = Utf8Bytes(item);
    // Counted in bytes, as editor positions are: five Cyrillic letters take 10 bytes, and the
    // caret must move by 10 to land behind them.
    const long length = static_cast<long>(bytes.size());

    // The group makes the replacement one undo step.
    editor_->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, start);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, end);
    editor_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<std::uintptr_t>(length), bytes.constData());
    editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, start + length);
    editor_->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

} // namespace Ui
