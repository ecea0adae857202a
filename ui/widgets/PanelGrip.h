#pragma once
// A thin bar above a panel of a vertical layout that drags the panel's
// height, shown and hidden with the panel.

#include <QWidget>

namespace Ui {

class PanelGrip : public QWidget {
    Q_OBJECT
public:
    PanelGrip(QWidget* panel, QWidget* parent);

signals:
    // The pupil dragged the panel to a height of their own.
    void HeightDragged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* panel_;
    int pressY_ = 0;
    int pressHeight_ = 0;
};

} // namespace Ui
