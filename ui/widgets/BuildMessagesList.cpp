/*
 * Shows build messages as list rows and turns a double click or Enter on a row into a signal;
 * moving the caret or searching is left to the receiver. Each row has its message at the same
 * index in messages_, and activation and the opening height look messages up by that index. Rows
 * must therefore not be sorted, added or removed without the same change to the vector. New
 * messages rebuild all the rows, then choose the current row, then set the height, which is
 * measured from the finished rows.
 */
#include "ui/widgets/BuildMessagesList.h"

#include "ui/widgets/BuildMessageDelegate.h"
#include "ui/widgets/TextConversion.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace Ui {
namespace {

constexpr int kLeastHeight = 130;  // what one or two short rows need
constexpr int kMessagesToShow = 3; // the panel opens tall enough for these

// Stores the pieces that BuildMessageDelegate draws; the item's display text stays separate and
// serves copying. A followsLine of 0 means the message follows from no earlier one.
void SetParts(QListWidgetItem* item, const Routines::BuildMessage& message)
{
    const Routines::RowParts parts = Routines::SplitRow(message);
    item->setData(BuildMessageRole::Kind, static_cast<int>(message.kind));
    item->setData(BuildMessageRole::Place, ToQString(parts.place));
    item->setData(BuildMessageRole::KindWord, ToQString(parts.kind));
    item->setData(BuildMessageRole::Text, ToQString(parts.text));
    item->setData(BuildMessageRole::Explanation, ToQString(parts.explanation));
    item->setData(BuildMessageRole::FollowsEarlier, message.followsLine > 0);
}

} // namespace

BuildMessagesList::BuildMessagesList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("BuildMessages"));
    // A view does not take ownership of its delegate, so the list is passed as the parent that
    // deletes it.
    setItemDelegate(new BuildMessageDelegate(this));
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    // Rows differ in height with their text; uniform sizes would give them all the height of one.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust); // the rows wrap anew when the width changes
    // Scrolling by whole rows would make a long wrapped message hard to read to its end.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setToolTip(QStringLiteral("Двойной щелчок или Enter по сообщению переводит курсор на его строку. "
                              "Ctrl+C копирует выделенные сообщения."));
    setMinimumHeight(40);
    setFixedHeight(kLeastHeight);
    hide();
    connect(this, &QListWidget::itemDoubleClicked, this, &BuildMessagesList::Activate);
}

void BuildMessagesList::ShowMessages(const std::vector<Routines::BuildMessage>& messages, bool keepRows)
{
    // Put together before messages_ is replaced, because the old rows are still read from it. With
    // two new messages and three kept ones, the old row 0 becomes row 2.
    std::vector<Routines::BuildMessage> all = messages;
    if (keepRows)
        all.insert(all.end(), messages_.begin(), messages_.end());
    // From here on, pointers handed out earlier by Message are invalid.
    messages_ = std::move(all);
    clear();
    for (const Routines::BuildMessage& message : messages_) {
        // Passing the list to the constructor appends the item and gives the list ownership, so
        // rows follow the vector's order.
        auto* item = new QListWidgetItem(ToQString(Routines::RowText(message)), this);
        SetParts(item, message);
        if (message.inDocument)
            item->setToolTip(QStringLiteral("Двойной щелчок или Enter: перейти к строке %1").arg(message.line));
        else if (message.action == Routines::RowAction::FindLine)
            item->setToolTip(QStringLiteral("Двойной щелчок или Enter: найти строку, где остановилась программа"));
    }
    // The first row that points into the document is where the pupil starts.
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        if (messages_[i].inDocument) {
            setCurrentRow(static_cast<int>(i));
            break;
        }
    }
    // Once the height was set by hand it is left alone, also after Dismiss, which does not reset
    // the flag.
    if (!heightSetByHand_)
        setFixedHeight(OpeningHeight());
    show();
}

void BuildMessagesList::ShowProblem(const std::string& text, bool keepRows)
{
    Routines::BuildMessage message;
    message.kind = Routines::MessageKind::Problem;
    message.text = text;
    ShowMessages({message}, keepRows);
}

void BuildMessagesList::Dismiss()
{
    clear();
    messages_.clear();
    hide();
}

// The pointer holds only until the next ShowMessages or Dismiss. A row of -1, which row() gives
// for an item not in the list, yields null.
const Routines::BuildMessage* BuildMessagesList::Message(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= messages_.size())
        return nullptr;
    return &messages_[static_cast<std::size_t>(row)];
}

// Walks the rows from the top, so rows clicked in the order 5, 2 are still copied as 2, 5.
QString BuildMessagesList::SelectedText() const
{
    QStringList rows;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->isSelected())
            rows << item(i)->text();
    }
    return rows.join(QLatin1Char('\n'));
}

void BuildMessagesList::CopySelected() const
{
    const QString text = SelectedText();
    // With nothing selected, the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void BuildMessagesList::keyPressEvent(QKeyEvent* event)
{
    // Covers the main Return key and the keypad's Enter; without a current row the key goes on to
    // the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() != nullptr) {
        Activate(currentItem());
        return;
    }
    // Handled before the base class, whose own copy would take only the current row.
    if (event->matches(QKeySequence::Copy)) {
        CopySelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Positions are mapped to the viewport, because itemAt counts from there and not from the widget's
// frame. A right click inside a selection of several rows leaves it whole, so all of them can be
// copied.
void BuildMessagesList::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on a row that is not selected copies that row.
    if (QListWidgetItem* under = itemAt(viewport()->mapFromGlobal(event->globalPos())); under && !under->isSelected())
        setCurrentItem(under);
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Копировать"), this, &BuildMessagesList::CopySelected);
    copy->setObjectName(QStringLiteral("BuildMessagesCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!selectedItems().isEmpty());
    menu.exec(event->globalPos());
}

// A place in the document wins over the search offer, in the same order as the tooltips; a row
// with neither does nothing.
void BuildMessagesList::Activate(QListWidgetItem* item)
{
    const Routines::BuildMessage* message = Message(row(item));
    if (message != nullptr && message->inDocument)
        emit JumpRequested(message->line, message->column);
    else if (message != nullptr && message->action == Routines::RowAction::FindLine)
        emit FindLineRequested();
}

int BuildMessagesList::OpeningHeight() const
{
    // The rows wrap to the width the list gets in the panel under the editor.
    const QWidget* panel = parentWidget();
    const int frame = 2 * frameWidth();
    // Room for the scroll bar is always taken off, so the measured rows still fit if it appears.
    const int rowWidth = (panel ? panel->width() - 2 : width()) - frame - verticalScrollBar()->sizeHint().width();
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = QRect(0, 0, std::max(rowWidth, 100), 0);
    // Without a widget the delegate measures for option.rect; with one it would use the viewport,
    // which may still have an outdated width.
    option.widget = nullptr;
    // Our summary rows above the messages come on top of the three.
    int rows = 0;
    int messages = 0;
    for (int i = 0; i < count() && messages < kMessagesToShow; ++i) {
        rows += itemDelegate()->sizeHint(option, indexFromItem(item(i))).height();
        // A Notice adds its height but not to the count: for Notice, Error, Note, Warning the loop
        // measures all four rows and stops at three messages.
        messages += messages_[static_cast<std::size_t>(i)].kind != Routines::MessageKind::Notice;
    }
    // Rows of 60, 60 and 50 with a frame of 2 ask for 172; a single row of 24 still asks for 130.
    const int wanted = std::max(kLeastHeight, rows + frame);
    const int halfWindow = window()->height() / 2;
    return std::max(minimumHeight(), std::min(wanted, halfWindow));
}

} // namespace Ui
