#include "MessagePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace Pump {

namespace {

// Without an application object no message can come: a short sleep stands
// in for the blocking wait.
constexpr unsigned long NoLoopStepMs = 5;

void BlockForMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

}  // namespace

void HandleMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HandleMessagesWaiting(int MaxWaitMs)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(MaxWaitMs));
        return;
    }
    // The wake-up timer bounds the blocking wait below.
    QTimer Wake;
    Wake.setSingleShot(true);
    Wake.setTimerType(Qt::PreciseTimer);
    Wake.start(MaxWaitMs);
    BlockForMessages();
}

void WaitUntil(const std::function<bool()>& Done)
{
    HandleMessages();
    while (!Done()) {
        if (QCoreApplication::instance())
            BlockForMessages();
        else
            QThread::msleep(NoLoopStepMs);
    }
}

bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs)
{
    QElapsedTimer Clock;
    Clock.start();
    HandleMessages();
    if (!QCoreApplication::instance()) {
        while (!Done() && Clock.elapsed() < TimeoutMs)
            QThread::msleep(NoLoopStepMs);
        return Done();
    }
    QTimer Deadline;
    Deadline.setSingleShot(true);
    Deadline.setTimerType(Qt::PreciseTimer);
    while (!Done()) {
        const qint64 Left = TimeoutMs - Clock.elapsed();
        if (Left <= 0)
            return Done();
        // Started again should it have fired a moment before the clock
        // showed the deadline.
        if (!Deadline.isActive())
            Deadline.start(static_cast<int>(Left));
        BlockForMessages();
    }
    return true;
}

}  // namespace Pump
