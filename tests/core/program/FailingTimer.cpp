// Preloaded into the real program by StartupRunTest: the main window's
// message timer cannot be set up, a step of the window's creation before the
// receiver window is made. Every other timer works as usual.
#include <QTimer>

#include <dlfcn.h>

#include <stdexcept>

void QTimer::setTimerType(Qt::TimerType Type)
{
    if (objectName() == QLatin1String("ShowMessageTimer"))
        throw std::runtime_error("the message timer cannot be made");
    using TSetTimerType = void (*)(QTimer*, Qt::TimerType);
    static const auto Real =
        reinterpret_cast<TSetTimerType>(dlsym(RTLD_NEXT, "_ZN6QTimer12setTimerTypeEN2Qt9TimerTypeE"));
    Real(this, Type);
}
