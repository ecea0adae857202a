/*
 * Drags a panel's height from the pointer position and panel height stored at the press, while an
 * event filter on the panel shows and hides the bar with it.
 */
#include "ui/widgets/PanelGrip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Ui {

PanelGrip::PanelGrip(QWidget* panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    setFixedHeight(5);
    setCursor(Qt::SizeVerCursor);
    // isVisibleTo also works before the window is shown, when isVisible would still be false.
    setVisible(panel->isVisibleTo(parent));
    panel->installEventFilter(this);
}

bool PanelGrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        setVisible(event->type() == QEvent::Show);
    return QWidget::eventFilter(watched, event);
}

void PanelGrip::mousePressEvent(QMouseEvent* event)
{
    // Screen coordinates, because the bar itself can move as the panel is resized.
    pressY_ = event->globalPosition().toPoint().y();
    pressHeight_ = panel_->height();
}

void PanelGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Dragging up makes the panel taller; the editor keeps at least 60 px.
    const int wanted = pressHeight_ + pressY_ - event->globalPosition().toPoint().y();
    const int room = parentWidget() ? parentWidget()->height() - 60 - 23 : 400;
    // The inner max keeps the upper bound from falling below 40, as std::clamp requires: a parent
    // 100 px high gives a room of 17, so the height stays 40.
    panel_->setFixedHeight(std::clamp(wanted, 40, std::max(40, room)));
    emit HeightDragged();
}

void PanelGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() / 2, width(), height() / 2);
}

} // namespace Ui
