#include "ui/widgets/SessionBusConnection.h"

#include <QDBusConnection>

namespace Ui {

SessionBusConnection::SessionBusConnection()
{
    // Qt keeps the bus it connected to, or the failed attempt, for every
    // later question; a connection made off the main thread delivers its
    // messages at once, as with any thread's.
    connecting_ = std::thread([] { (void)QDBusConnection::sessionBus(); });
}

SessionBusConnection::~SessionBusConnection()
{
    Wait();
}

void SessionBusConnection::Wait()
{
    if (connecting_.joinable())
        connecting_.join();
}

} // namespace Ui
