// The copy over USB against the stand-in's own copying at the same rate.
//
// Many files: one-KiB files into one receiver folder with the program's copy
// command (TTovik::CopyFiles, 50 files a command, the most one wildcard
// takes), and the same files sent by the stand-in alone, driven through its
// entry points by a loop that starts each transfer and waits for its end.
// 100, 1000 and 5000 files, three rounds each: min and median of each side,
// their ratio and the time per file.
//
// One large file: 64 MiB through the program's copy command at a fixed rate,
// with the CPU time of the program's own thread (the stand-in's copying runs
// on a thread of its own) per MiB moved, and how often that thread woke.
#include "BenchClock.h"
#include "BenchRounds.h"
#include "ManyFiles.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "ZivodDll.h"
#include "ZivodUSB.h"

#include <QApplication>
#include <QElapsedTimer>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

using namespace ManyFiles;

constexpr const char* ManyFilesRate = "8388608";   // the stand-in's default, 8 MiB/s
constexpr const char* LargeFileRate = "16777216";  // 16 MiB/s
constexpr size_t LargeFileBytes = 64u << 20;

double Seconds(const QElapsedTimer& Clock) { return static_cast<double>(Clock.nsecsElapsed()) / 1e9; }

// The stand-in alone: Vista.dll, whose state is its own beside the
// program's XP.dll, sending each file and waiting for its end.
class TStandInAlone {
public:
    TStandInAlone() : Dll(QString::fromStdString(TestSupport::BinDir()), QStringLiteral("Vista.dll"))
    {
        Sink.Post = &TStandInAlone::Posted;
        Sink.Context = this;
        Ok = Dll.Loaded() && Dll.Slots().InitDevice() != 0 && Dll.Slots().StartPnpNotice(&Sink) != 0;
    }

    double Send(const std::string& Source, int Count, const std::string& Folder)
    {
        QElapsedTimer Clock;
        Clock.start();
        for (int I = 0; I < Count; ++I) {
            const std::string Pc = Batch(Source, I / FilesPerCommand) + "/" + FileName(I);
            const std::string Receiver = "\\" + Folder + "\\" + FileName(I);
            {
                std::lock_guard<std::mutex> Guard(Lock);
                Ended = Succeeded = false;
            }
            if (Dll.Slots().UsbTaskFileSend(Receiver.c_str(), Pc.c_str(), &Sink, 4000) == 0)
                return -1;
            std::unique_lock<std::mutex> Guard(Lock);
            Done.wait(Guard, [this] { return Ended; });
            if (!Succeeded)
                return -1;
        }
        return Seconds(Clock);
    }

    bool Ok = false;

private:
    static void Posted(void* Context, uint32_t Message, uintptr_t, intptr_t LParam)
    {
        auto* Self = static_cast<TStandInAlone*>(Context);
        if (Message != ZIVOD_WM_COMMAND)
            return;
        std::lock_guard<std::mutex> Guard(Self->Lock);
        Self->Ended = true;
        Self->Succeeded = LParam == 1;
        Self->Done.notify_all();
    }

    TZivodDll Dll;
    ZivodSink Sink{};
    std::mutex Lock;
    std::condition_variable Done;
    bool Ended = false;
    bool Succeeded = false;
};

std::string Receiver(const std::string& Folder) { return "#:\\" + Folder + "\\"; }

// The program's copy commands, one per folder of the source.
double Ours(TTovik& Tovik, const std::string& Source, int Count, const std::string& Folder)
{
    QElapsedTimer Clock;
    Clock.start();
    for (int K = 0; K * FilesPerCommand < Count; ++K)
        if (!Tovik.CopyFiles(Batch(Source, K) + "/*.bin", Receiver(Folder), false, false))
            return -1;
    return Seconds(Clock);
}

struct TThreadUse {
    double Cpu;
    long Wakes;
};

TThreadUse ThisThread()
{
    rusage U{};
    getrusage(RUSAGE_THREAD, &U);
    return {static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
                static_cast<double>(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6,
            U.ru_nvcsw + U.ru_nivcsw};
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    TestSupport::TTempDir Disk, Work;
    const std::string Control = Work.File("control.txt");
    TestSupport::WriteFile(Control, std::string("rate=") + ManyFilesRate + "\n");
    setenv("ZIVOD_STANDIN_DISK", Disk.Path().c_str(), 1);
    setenv("ZIVOD_STANDIN_CONTROL", Control.c_str(), 1);
    unsetenv("ZIVOD_STANDIN_TRACE");
    fs::create_directories(Disk.File("ProgramFiles"));

    Link::ResetState();
    TTovik Tovik;
    TStandInAlone Alone;
    if (!Alone.Ok || !Tovik.Connect(TConnectionMode::Usb, false, "", "", "", 0, false, 0)) {
        std::printf("the stand-in's device did not connect\n");
        return 1;
    }

    std::printf("One-KiB files into one receiver folder over USB, stand-in rate %s bytes/s, %d rounds:\n"
                "seconds min / median\n\n",
                ManyFilesRate, Rounds);
    const bool Held = ScalingTable(Work.File("work"), "stand-in alone", 'u', [&](const std::string& Source, int Count,
                                                                             const std::string& Tag) {
        const std::string Program = Tag + "-program", Other = Tag + "-alone";
        fs::create_directories(Disk.File(Program));
        fs::create_directories(Disk.File(Other));
        double A = Ours(Tovik, Source, Count, Program);
        double B = A < 0 ? 0 : Alone.Send(Source, Count, Other);
        if (A >= 0 && !AllThere(Disk.File(Program), Count))
            A = -1;
        if (B >= 0 && !AllThere(Disk.File(Other), Count))
            B = -1;
        fs::remove_all(Disk.File(Program));
        fs::remove_all(Disk.File(Other));
        return std::make_pair(A, B);
    });
    std::printf("\n");

    // One large file at a fixed rate: the program's own thread while it waits.
    TestSupport::WriteFile(Control, std::string("rate=") + LargeFileRate + "\n");
    QElapsedTimer Settle;
    Settle.start();
    while (Settle.elapsed() < 600)
        App.processEvents(QEventLoop::AllEvents, 50);
    const std::string Large = Work.File("large.bin");
    {
        std::string Block(1 << 20, '\0');
        for (size_t K = 0; K < Block.size(); ++K)
            Block[K] = static_cast<char>(K * 31 + 7);
        std::string Bytes;
        for (size_t Done = 0; Done < LargeFileBytes; Done += Block.size())
            Bytes += Block;
        TestSupport::WriteFile(Large, Bytes);
    }
    const TThreadUse Before = ThisThread();
    const double ProcessBefore = CpuSeconds();
    QElapsedTimer Wall;
    Wall.start();
    const bool Copied = Tovik.CopyFiles(Large, "#:\\ProgramFiles\\", false, false);
    const double WallSeconds = Seconds(Wall);
    const TThreadUse After = ThisThread();
    const double ProcessCpu = CpuSeconds() - ProcessBefore;
    std::error_code Ec;
    if (!Copied || fs::file_size(Disk.File("ProgramFiles/large.bin"), Ec) != LargeFileBytes) {
        std::printf("the large copy failed\n");
        return 1;
    }
    const double MiB = static_cast<double>(LargeFileBytes) / (1 << 20);
    std::printf("64 MiB at %s bytes/s: %.2f s, %.1f MiB/s\n", LargeFileRate, WallSeconds, MiB / WallSeconds);
    std::printf("the program's own thread: %.3f ms CPU per MiB, %.1f wake-ups a second\n",
                (After.Cpu - Before.Cpu) * 1000 / MiB, static_cast<double>(After.Wakes - Before.Wakes) / WallSeconds);
    std::printf("the whole process, the stand-in's copying thread included: %.3f ms CPU per MiB\n",
                ProcessCpu * 1000 / MiB);
    Tovik.CloseConnection();
    Link::ReleaseTransports();
    return Held ? 0 : 1;
}
