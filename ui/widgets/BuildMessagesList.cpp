#include "ui/widgets/BuildMessagesList.h"

#include "ui/widgets/TextConversion.h"

#include <QKeyEvent>

namespace Ui {
namespace {

constexpr int kStartHeight = 130;

QColor RowColour(Routines::MessageKind kind)
{
    switch (kind) {
    case Routines::MessageKind::Error:
    case Routines::MessageKind::Problem: return QColor(0xA0, 0x00, 0x00);
    case Routines::MessageKind::Warning: return QColor(0x8A, 0x5A, 0x00);
    case Routines::MessageKind::Note:
    case Routines::MessageKind::Notice: break;
    }
    return QColor(0x30, 0x30, 0x30);
}

} // namespace

BuildMessagesList::BuildMessagesList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("BuildMessages"));
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumHeight(40);
    resize(width(), kStartHeight);
    setFixedHeight(kStartHeight);
    hide();
    connect(this, &QListWidget::itemDoubleClicked, this, &BuildMessagesList::Activate);
}

void BuildMessagesList::ShowMessages(const std::vector<Routines::BuildMessage>& messages, bool keepRows)
{
    std::vector<Routines::BuildMessage> all = messages;
    if (keepRows)
        all.insert(all.end(), messages_.begin(), messages_.end());
    messages_ = std::move(all);
    clear();
    for (const Routines::BuildMessage& message : messages_) {
        auto* item = new QListWidgetItem(ToQString(Routines::RowText(message)), this);
        item->setForeground(RowColour(message.kind));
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

const Routines::BuildMessage* BuildMessagesList::Message(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= messages_.size())
        return nullptr;
    return &messages_[static_cast<std::size_t>(row)];
}

void BuildMessagesList::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() != nullptr) {
        Activate(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void BuildMessagesList::Activate(QListWidgetItem* item)
{
    const Routines::BuildMessage* message = Message(row(item));
    if (message != nullptr && message->inDocument)
        emit JumpRequested(message->line, message->column);
    else if (message != nullptr && message->action == Routines::RowAction::FindLine)
        emit FindLineRequested();
}

} // namespace Ui
