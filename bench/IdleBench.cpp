// What a wait costs: the real program waiting at a question, at the Start
// click of its splash screen and at the connection method screen, each
// beside a bare Qt event loop (a window with a button, waiting for a click),
// on the offscreen platform. For each: the CPU of every thread as a share of
// one core and the wake-ups (context switches) a second, over ten seconds
// once the wait has begun.
#include "JpegFixture.h"
#include "PackageRun.h"
#include "ProcessLoad.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double SettleSeconds = 4;
constexpr double MeasureSeconds = 10;

const char* const Question = "UseDemoMode\nMsgTime: 0\nTitle: Idle\nUserConditional: Go on?\nShowMessage: on\n"
                             "EndCondition:\n";
// A receiver line and no settings file: the connection method screen.
const char* const Connection = "MsgTime: 0\nTitle: Idle\nDirConditional: #:\\ProgramFiles\nEndCondition:\n";

struct TWait {
    const char* Name;
    TestSupport::TPackage Package;
};

void Report(const char* Name, double Share, double Wakes, bool Nanoseconds)
{
    std::printf("%-34s %9.5f of a core  %7.1f wake-ups/s%s\n", Name, Share, Wakes,
                Nanoseconds ? "" : "  (CPU from clock ticks)");
}

int BareLoop(int argc, char** argv)
{
    QApplication App(argc, argv);
    QPushButton Button(QStringLiteral("Yes"));
    Button.show();
    return App.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc > 1 && std::strcmp(argv[1], "--bare-loop") == 0)
        return BareLoop(argc, argv);
    QCoreApplication App(argc, argv);

    std::printf("Idle cost while waiting, over %.0f s (offscreen platform)\n\n", MeasureSeconds);
    // The anchor: a bare Qt event loop.
    QProcess Bare;
    Bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-loop")});
    if (!Bare.waitForStarted(10000)) {
        std::printf("the bare event loop did not start\n");
        return 1;
    }
    QThread::msleep(static_cast<unsigned long>(SettleSeconds * 1000));
    double BareShare = 0, BareWakes = 0;
    bool Nanoseconds = true;
    if (!MeasureIdle(Bare.processId(), MeasureSeconds, BareShare, BareWakes, Nanoseconds)) {
        std::printf("the bare event loop ended early\n");
        return 1;
    }
    Bare.kill();
    Bare.waitForFinished(5000);
    Report("bare Qt event loop", BareShare, BareWakes, Nanoseconds);

    const TWait Waits[] = {
        {"program at a question", {"", {{"Installer.cfg", Question}}}},
        {"program at the Start click", {"", {{"Installer.cfg", Question}, {"Splash.jpg", TestSupport::MakeJpeg(320, 240)}}}},
        {"program at the connection screen", {"", {{"Installer.cfg", Connection}}}},
    };
    bool Held = true;
    for (const TWait& W : Waits) {
        TestSupport::TPackageRun Run(W.Package);
        TestSupport::TRunOptions Options;
        Options.TimeoutSeconds = static_cast<int>(SettleSeconds + MeasureSeconds) + 30;
        const auto Program = Run.Start(Options);
        QThread::msleep(static_cast<unsigned long>(SettleSeconds * 1000));
        double Share = 0, Wakes = 0;
        if (!Program->Running() || !MeasureIdle(Program->ProcessId(), MeasureSeconds, Share, Wakes, Nanoseconds)) {
            std::printf("%s: the program ended before its wait\n", W.Name);
            return 1;
        }
        Report(W.Name, Share, Wakes, Nanoseconds);
        // The bare loop may cost nothing measurable: then the difference says more.
        if (BareShare > 0 && BareWakes > 0)
            std::printf("%-34s %9.1f times the bare loop's CPU, %.1f times its wake-ups\n", "", Share / BareShare,
                        Wakes / BareWakes);
        else
            std::printf("%-34s %+9.5f of a core, %+.1f wake-ups/s beside the bare loop\n", "", Share - BareShare,
                        Wakes - BareWakes);
        if (Share >= 0.001 || Wakes >= 10)
            Held = false;
    }
    std::printf("\nevery wait under 0.001 of a core and under 10 wake-ups a second: %s\n",
                Held ? "holds" : "DOES NOT HOLD");
    return Held ? 0 : 1;
}
