#pragma once
// ProgramEndWatch: looks now and then, without blocking, whether the
// program just started by the console process has ended, and then calls
// back once. The editor stays usable meanwhile. A later start on the same
// component ends the watch without a call: that command took it over.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace Ui {

class ConsoleProcessComponent;

class ProgramEndWatch : public QObject {
    Q_OBJECT
public:
    ProgramEndWatch(ConsoleProcessComponent& process, QObject* parent);

    // Watches the component's latest process; replaces an earlier watch.
    void Watch(std::function<void()> onEnd);
    void Cancel();
    bool Watching() const { return timer_.isActive(); }

    // One look, as the timer makes it every 200 ms.
    void Check();

private:
    ConsoleProcessComponent& process_;
    QTimer timer_;
    std::uint64_t start_ = 0;
    std::function<void()> onEnd_;
};

} // namespace Ui
