#include "MessagePump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace Pump {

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
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WaitUntil(const std::function<bool()>& Done)
{
    HandleMessages();
    while (!Done())
        HandleMessagesWaiting();
}

}  // namespace Pump
