/*
 * Turns Qt's window activation into a FormActivate call, made after QDialog has handled the event
 * and run through the error guard.
 */
#include "ui/widgets/ActivatingDialog.h"

#include "ui/widgets/ErrorGuard.h"

#include <QEvent>

namespace Ui {

ActivatingDialog::ActivatingDialog(QWidget* parent)
    : QDialog(parent)
{
}

bool ActivatingDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunGuarded(this, [this] { FormActivate(); });
    return handled;
}

void ActivatingDialog::MakeFixedFrame(int clientWidth, int clientHeight)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    setFixedSize(clientWidth, clientHeight);
}

} // namespace Ui
