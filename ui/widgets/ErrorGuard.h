#pragma once
// Every handler runs through RunGuarded: a failure never reaches Qt, the
// standard error box (title "Zevra", the failure's own message) is shown and
// the program goes on.

#include "ui/widgets/TextConversion.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <utility>

namespace Ui {

// Shows the standard error box. Tests replace it with a recorder, so that no
// modal box blocks a headless run.
void ShowErrorBox(QWidget* parent, const QString& message);
using ErrorBoxHook = std::function<void(QWidget* parent, const QString& message)>;
void SetErrorBoxHook(ErrorBoxHook hook); // an empty hook restores the real box

template <class Action>
void RunGuarded(QWidget* parent, Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& failure) {
        ShowErrorBox(parent, ToQString(failure.what()));
    } catch (...) {
        ShowErrorBox(parent, QStringLiteral("Неизвестная ошибка."));
    }
}

// Connects signal to handler, running the handler through RunGuarded.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QWidget* window, Handler handler)
{
    return QObject::connect(sender, signal, window, [window, handler]() { RunGuarded(window, handler); });
}

} // namespace Ui
