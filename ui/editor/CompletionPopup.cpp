/*
 * Shows a list of strings as a frameless popup and reports what the user does with it. Items must
 * be set before ShowAt, which takes the height from their number. Choosing a row only emits
 * ItemChosen: the text is not changed here and the popup is not hidden, so both are left to the
 * receiver. Keys the list does not use leave through KeyForEditor.
 */
#include "ui/editor/CompletionPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace Ui {
namespace {

// One height for every row, empty items included, so that the list can lay
// out a hundred thousand items without measuring each one.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent)
        , rowHeight_(rowHeight)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_};
    }

private:
    int rowHeight_;
};

} // namespace

CompletionPopup::CompletionPopup(int width, int visibleRows, QWidget* owner)
    : QListView(owner)
    , model_(new QStringListModel(this))
    , visibleRows_(visibleRows)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setModel(model_);
    // The delegate keeps the height measured here; after a font change it would need a new one to
    // agree with the height ShowAt calculates.
    setItemDelegate(new FixedRowDelegate(RowHeight(), this));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setFixedWidth(width);

    // The selected row in the system highlight colour, also while the popup
    // is not the active window.
    QPalette colours = palette();
    const QPalette system = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, system.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(group, QPalette::HighlightedText, system.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(colours);
}

void CompletionPopup::SetItems(const QStringList& items)
{
    model_->setStringList(items);
}

int CompletionPopup::ItemCount() const
{
    return model_->rowCount();
}

void CompletionPopup::SelectRow(int row)
{
    // Any row outside the list, -1 included, leaves no selection and no current item, with the
    // list back at its top.
    if (row < 0 || row >= ItemCount()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        scrollToTop();
        return;
    }
    const QModelIndex index = model_->index(row);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtTop);
}

int CompletionPopup::SelectedRow() const
{
    // With nothing selected the result is -1, and Enter or Tab passes that on in ItemChosen.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int CompletionPopup::RowHeight() const
{
    return fontMetrics().height() + 2;
}

void CompletionPopup::ShowAt(const QPoint& belowLine, int lineHeight)
{
    // An empty list still gets one row, and a long one scrolls: with 8 visible rows, 40 items give
    // 8. The clamp needs visibleRows_ to be at least 1.
    const int rows = std::clamp(ItemCount(), 1, visibleRows_);
    const int height = rows * RowHeight() + 2 * frameWidth();
    QPoint topLeft = belowLine;
    // A point on no screen skips the corrections and is used as given.
    if (const QScreen* screen = QApplication::screenAt(belowLine)) {
        const QRect area = screen->availableGeometry();
        // Moves above the line only if the popup fits there. With the screen's bottom at 1000,
        // belowLine at 950, a height of 160 and lines of 20, 1110 is too low, so the top becomes
        // 770 and the popup ends at 930, where the line begins.
        if (topLeft.y() + height > area.bottom() && belowLine.y() - lineHeight - height >= area.top())
            topLeft.setY(belowLine.y() - lineHeight - height);
        // On a screen narrower than the popup the right limit would fall below the left one, which
        // std::clamp does not allow; std::max prevents that.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    setGeometry(QRect(topLeft, QSize(width(), height)));
    show();
    raise();
}

void CompletionPopup::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QListView::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        emit ItemChosen(SelectedRow(), shift);
        return;
    case Qt::Key_Backtab: // Shift+Tab
        emit ItemChosen(SelectedRow(), true);
        return;
    case Qt::Key_Escape:
        hide();
        return;
    default:
        // The event lives only as long as this call, so a receiver must use it directly, not over
        // a queued connection.
        emit KeyForEditor(event);
        return;
    }
}

void CompletionPopup::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click below the last row hits no item and chooses nothing.
    if (index.isValid())
        emit ItemChosen(index.row(), event->modifiers().testFlag(Qt::ShiftModifier));
}

} // namespace Ui
