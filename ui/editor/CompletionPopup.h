#pragma once
// The popup list of the completion component: a fixed-width list that stays
// open while the pupil types on. Navigation keys move in the list; Enter and
// Tab choose (with Shift: only the part of the word before the caret is
// replaced); Escape closes; every other key is passed on to the editor.

#include <QListView>
#include <QStringList>

class QStringListModel;

namespace Ui {

class CompletionPopup : public QListView {
    Q_OBJECT
public:
    CompletionPopup(int width, int visibleRows, QWidget* owner);

    void SetItems(const QStringList& items);
    int ItemCount() const;

    // Makes row the selected item and shows it near the top; -1 selects none.
    void SelectRow(int row);
    int SelectedRow() const;

    // Shows the popup with its top-left corner at belowLine (global), or
    // above the line when the screen has no room below it.
    void ShowAt(const QPoint& belowLine, int lineHeight);

signals:
    void ItemChosen(int row, bool onlyBeforeCaret);
    void KeyForEditor(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int RowHeight() const;

    QStringListModel* model_;
    int visibleRows_;
};

} // namespace Ui
