#include "ui/widgets/SessionBusConnection.h"

#include <QDBusConnection>
#include <QThread>

namespace Ui {

SessionBusConnection::SessionBusConnection()
{
    // Qt takes the first thread that asks for its thread data for the main
    // thread: this one asks first, or the helper could win that race and
    // the application would later be made "outside the main thread".
    (void)QThread::currentThread();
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
