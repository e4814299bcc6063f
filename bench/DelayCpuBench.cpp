// A 3-second Delay that keeps handling window messages must not spin a core:
// prints the process's CPU time over the wall time of the wait.
#include "BenchClock.h"
#include "KofUtil.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    const double CpuBefore = CpuSeconds();
    QElapsedTimer Wall;
    Wall.start();
    KofUtil::Delay(true, 3.0);
    const double WallSeconds = static_cast<double>(Wall.nsecsElapsed()) / 1e9;
    const double Ratio = (CpuSeconds() - CpuBefore) / WallSeconds;
    std::printf("Delay(True, 3.0): wall %.3f s, cpu/wall %.4f (target below 0.02)\n", WallSeconds, Ratio);
    return Ratio < 0.02 ? 0 : 1;
}
