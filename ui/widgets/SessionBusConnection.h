#pragma once
// On Linux, Qt's accessibility asks for the session bus at the first change
// of any widget, before the window appears, and waits for the answer: it
// loads the D-Bus library and connects (or, where no session bus runs, tries
// to start one and fails). That takes milliseconds. The connection is made
// on a thread of its own as the program starts, while the application object
// is made, so that Qt finds it made. Windows has no such step: nothing
// happens there.

#include <thread>

namespace Ui {

class SessionBusConnection {
public:
    // Starts connecting; made before the application object, it connects
    // while that is made.
    SessionBusConnection();
    ~SessionBusConnection();
    SessionBusConnection(const SessionBusConnection&) = delete;
    SessionBusConnection& operator=(const SessionBusConnection&) = delete;

    // Returns once the connection is made, or has failed.
    void Wait();

private:
    std::thread connecting_;
};

} // namespace Ui
