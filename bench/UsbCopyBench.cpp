// Copies a 64 MiB file to the USB stand-in (rate unlimited) through the
// transport, as the copy wait does it (handling messages and asking for the
// percentage), and prints MiB/s and the process's CPU time over the wall
// time of the copy. The stand-in's worker thread counts in the CPU time.
#include "BenchClock.h"
#include "MessagePump.h"
#include "ZivodUSB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    QTemporaryDir Disk, Work;
    const std::string WorkDir = Work.path().toStdString();
    const std::string Control = WorkDir + "/control.txt";
    std::ofstream(Control) << "rate=0\n";
    setenv("ZIVOD_STANDIN_DISK", Disk.path().toLocal8Bit().constData(), 1);
    setenv("ZIVOD_STANDIN_CONTROL", Control.c_str(), 1);
    unsetenv("ZIVOD_STANDIN_TRACE");

    constexpr size_t Size = 64u << 20;
    const std::string Source = WorkDir + "/big.bin";
    {
        std::vector<char> Block(1 << 20);
        for (size_t K = 0; K < Block.size(); ++K)
            Block[K] = static_cast<char>(K * 31 + 7);
        std::ofstream Out(Source, std::ios::binary);
        for (size_t Done = 0; Done < Size; Done += Block.size())
            Out.write(Block.data(), static_cast<std::streamsize>(Block.size()));
    }

    SelectDriverDll(false);
    int Result = 1;
    {
        TZivodUSB Usb;
        bool Finished = false, Failed = false;
        QObject::connect(&Usb, &TZivodUSB::OnAfterCopyFile, [&] { Finished = true; });
        QObject::connect(&Usb, &TZivodUSB::OnCopyFileFailed, [&] { Finished = Failed = true; });
        Usb.StartNotifyDevice();
        if (!Usb.Connected()) {
            std::printf("the stand-in's device did not connect\n");
            return 1;
        }
        const double CpuBefore = CpuSeconds();
        QElapsedTimer Wall;
        Wall.start();
        if (!Usb.CopyFile(Source, "#:\\big.bin")) {
            std::printf("the transfer did not start\n");
            return 1;
        }
        long Polls = 0;
        while (!Finished) {
            Pump::HandleMessagesWaiting(5);
            Usb.GetTaskPercent();
            ++Polls;
        }
        const double WallSeconds = static_cast<double>(Wall.nsecsElapsed()) / 1e9;
        const double Cpu = CpuSeconds() - CpuBefore;
        std::error_code Ec;
        const bool Whole = !Failed && std::filesystem::file_size(Disk.filePath(QStringLiteral("big.bin")).toStdString(), Ec) == Size;
        std::printf("USB copy of 64 MiB to the stand-in: %.3f s, %.1f MiB/s, cpu/wall %.3f, %ld percentage polls%s\n",
                    WallSeconds, 64.0 / WallSeconds, Cpu / WallSeconds, Polls, Whole ? "" : " (FAILED)");
        Result = Whole ? 0 : 1;
    }
    UnloadDriverDll();
    return Result;
}
