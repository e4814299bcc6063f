// A 3-second Delay that keeps handling window messages, beside a bare Qt
// event loop waiting as long for a timer: the CPU of the waiting thread as a
// share of one core, and its wake-ups a second.
#include "KofUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>

namespace {

struct TCost {
    double CoreShare;
    double WakesPerSecond;
};

TCost Measure(const std::function<void()>& Wait)
{
    rusage Before{}, After{};
    QElapsedTimer Wall;
    getrusage(RUSAGE_THREAD, &Before);
    Wall.start();
    Wait();
    getrusage(RUSAGE_THREAD, &After);
    const double Seconds = static_cast<double>(Wall.nsecsElapsed()) / 1e9;
    const auto Cpu = [](const rusage& U) {
        return static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
               static_cast<double>(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
    };
    const long Wakes = (After.ru_nvcsw + After.ru_nivcsw) - (Before.ru_nvcsw + Before.ru_nivcsw);
    return {(Cpu(After) - Cpu(Before)) / Seconds, static_cast<double>(Wakes) / Seconds};
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    // The first turn of the event loop sets it up; neither wait pays for that.
    App.processEvents();
    const auto BareLoop = [] {
        QEventLoop Loop;
        QTimer::singleShot(3000, &Loop, &QEventLoop::quit);
        Loop.exec();
    };
    Measure(BareLoop);
    const TCost Bare = Measure(BareLoop);
    const TCost Delay = Measure([] { KofUtil::Delay(true, 3.0); });
    std::printf("bare Qt event loop, 3 s:  %.5f of a core, %5.1f wake-ups/s\n", Bare.CoreShare, Bare.WakesPerSecond);
    std::printf("Delay(True, 3.0):         %.5f of a core, %5.1f wake-ups/s\n", Delay.CoreShare, Delay.WakesPerSecond);
    const bool Held = Delay.CoreShare < 0.001 && Delay.WakesPerSecond < 10;
    std::printf("under 0.001 of a core and under 10 wake-ups a second: %s\n", Held ? "holds" : "DOES NOT HOLD");
    return Held ? 0 : 1;
}
