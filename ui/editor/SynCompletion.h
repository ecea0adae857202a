#pragma once
// SynCompletion1, the editor's completion list. Ctrl+Space in the editor
// opens a popup of all items with the first item that begins with the word
// before the caret selected (letter case respected); a list of one item is
// inserted at once. The chosen item replaces the whole word at the caret, or
// with Shift held only its part before the caret. The items are the lines of
// the keyword file; before a file is loaded the list holds one empty item.
// An empty item offers no word: alone it shows nothing, among others it is
// listed, and choosing it changes nothing.

#include <QObject>
#include <QStringList>

class QKeyEvent;
class QsciScintilla;

namespace Ui {

class CompletionPopup;

class TSynCompletion : public QObject {
    Q_OBJECT
public:
    // The component's settings.
    static constexpr int NbLinesInWindow = 20; // items visible at once
    static constexpr int Width = 262;          // popup width in pixels

    TSynCompletion(QsciScintilla* editor, QObject* parent);

    QStringList ItemList() const { return items_; }
    void SetItemList(const QStringList& items);

    // Ctrl+Space: opens the popup, or inserts the only item at once.
    void Execute();

    // The popup, or null before the first showing.
    CompletionPopup* Popup() const { return popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(bool onlyBeforeCaret);
    void ShowPopup();
    void SelectFirstMatch();
    void PassKeyToEditor(QKeyEvent* event);
    void Choose(int row, bool onlyBeforeCaret);
    void ReplaceWord(const QString& item, bool onlyBeforeCaret);

    QsciScintilla* editor_;
    CompletionPopup* popup_ = nullptr;
    QStringList items_{QString()};
    bool popupItemsStale_ = true;
    // Where the word being completed began when the popup opened: typing on
    // keeps the popup open while the word stays the same.
    long popupLine_ = -1;
    long popupWordStart_ = -1;
};

} // namespace Ui
