#pragma once
// A modal window created once and hidden when closed, whose FormActivate
// runs each time it becomes the active window: every showing and every
// return to it.

#include <QDialog>

namespace Ui {

class ActivatingDialog : public QDialog {
    Q_OBJECT
public:
    explicit ActivatingDialog(QWidget* parent);

    virtual void FormActivate() {}

protected:
    bool event(QEvent* event) override;

    // A fixed-size frame with only the close box in its title bar.
    void MakeFixedFrame(int clientWidth, int clientHeight);
};

} // namespace Ui
