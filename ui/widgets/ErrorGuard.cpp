/*
 * Passes an error to the installed hook, or to a modal critical box while the single shared hook
 * is empty.
 */
#include "ui/widgets/ErrorGuard.h"

#include <QMessageBox>

namespace Ui {
namespace {
ErrorBoxHook& Hook()
{
    static ErrorBoxHook hook;
    return hook;
}
} // namespace

void SetErrorBoxHook(ErrorBoxHook hook)
{
    Hook() = std::move(hook);
}

void ShowErrorBox(QWidget* parent, const QString& message)
{
    if (Hook()) {
        Hook()(parent, message);
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Zevra"), message);
}

} // namespace Ui
