// The session bus asked for on a thread at start-up: the thread that made
// the connection object stays Qt's main thread, even when the helper has
// finished before the application object is made.

#include "ui/widgets/SessionBusConnection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

namespace {

TEST(SessionBusStart, TheStartingThreadStaysQtsMainThread)
{
    Ui::SessionBusConnection bus;
    bus.Wait(); // the helper has met Qt before the application exists
    int argc = 1;
    char name[] = "zevra_session_bus_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(QCoreApplication::instance()->thread(), QThread::currentThread());
}

} // namespace
