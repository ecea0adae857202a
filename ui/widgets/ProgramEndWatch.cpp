/*
 * Polls the console process by timer; Watch remembers its start count, and Check compares that
 * before asking whether the program has ended.
 */
#include "ui/widgets/ProgramEndWatch.h"

#include "ui/widgets/ConsoleProcessComponent.h"

namespace Ui {

ProgramEndWatch::ProgramEndWatch(ConsoleProcessComponent& process, QObject* parent)
    : QObject(parent)
    , process_(process)
{
    setObjectName(QStringLiteral("ProgramEndWatch"));
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, &ProgramEndWatch::Check);
}

void ProgramEndWatch::Watch(std::function<void()> onEnd)
{
    start_ = process_.StartCount();
    onEnd_ = std::move(onEnd);
    timer_.start();
}

void ProgramEndWatch::Cancel()
{
    timer_.stop();
    onEnd_ = nullptr;
}

void ProgramEndWatch::Check()
{
    if (!timer_.isActive())
        return;
    if (process_.StartCount() != start_) {
        Cancel();
        return;
    }
    if (!process_.HasEnded())
        return;
    // Taken out first, since Cancel clears onEnd_; with the old watch already stopped, the
    // callback may call Watch again without its new watch being cancelled.
    std::function<void()> onEnd = std::move(onEnd_);
    Cancel();
    if (onEnd)
        onEnd();
}

} // namespace Ui
