/*
 * Does nothing on Windows: no thread is started, so Wait returns at once.
 */
#include "ui/widgets/SessionBusConnection.h"

namespace Ui {

SessionBusConnection::SessionBusConnection() = default;

SessionBusConnection::~SessionBusConnection() = default;

void SessionBusConnection::Wait()
{
}

} // namespace Ui
