#pragma once
// How a row of BuildMessages is drawn: the kind's icon at the left, then the
// place in bold, the kind's word in its colour, the compiler's words in the
// normal text colour, and the Russian explanation on a line of its own below,
// slightly indented. Rows that only point at another place (the compiler's
// notes), and errors that probably follow from an earlier one, are drawn
// quieter. A selected row is drawn in the selection's
// colours throughout, so it stays readable in every style; the icon and the
// word still tell the kind.
//
// The delegate reads the parts from the item's data (the roles below); the
// item's display text stays the whole row as plain text.

#include <QStyledItemDelegate>

namespace Ui {

namespace BuildMessageRole {
inline constexpr int Kind = Qt::UserRole + 1; // int: Routines::MessageKind
inline constexpr int Place = Qt::UserRole + 2;
inline constexpr int KindWord = Qt::UserRole + 3;
inline constexpr int Text = Qt::UserRole + 4;
inline constexpr int Explanation = Qt::UserRole + 5;
inline constexpr int FollowsEarlier = Qt::UserRole + 6; // bool: probably follows from an earlier error
} // namespace BuildMessageRole

class BuildMessageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace Ui
