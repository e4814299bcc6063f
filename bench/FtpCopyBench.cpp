// Many one-KiB files into one receiver folder over FTP: the program's copy
// command (TTovik::CopyFiles, 50 files a command, the most one wildcard takes)
// against the curl tool uploading the same files to the same server
// (pyftpdlib, then Debian's pure-ftpd where it can run, both on 127.0.0.1),
// both in active mode and both with their log-on
// timed: the program's connection and its close, and curl's process start
// and log-on. 100, 1000 and 5000 files, three rounds each; prints the min
// and the median of each side, their ratio and the time per file.
#include "BenchRounds.h"
#include "ManyFiles.h"
#include "FtpServerFixture.h"
#include "PureFtpServerFixture.h"
#include "LinkState.h"
#include "Tovik.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace ManyFiles;

constexpr int QuietSockets = 1000;

double Seconds(const QElapsedTimer& Clock) { return static_cast<double>(Clock.nsecsElapsed()) / 1e9; }

// Sockets of this machine that wait out their close (TIME_WAIT).
int ClosingSockets()
{
    int Count = 0;
    for (const char* Table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream In(Table);
        std::string Line;
        std::getline(In, Line);
        while (std::getline(In, Line)) {
            std::string Sl, Local, Remote, State;
            std::istringstream(Line) >> Sl >> Local >> Remote >> State;
            Count += State == "06";
        }
    }
    return Count;
}

// Every active-mode transfer leaves a socket waiting out its close for a
// minute; thousands of them slow every new connection of the machine. Each
// measurement starts once those of the last one have gone, so neither side
// pays for the other's sockets.
void WaitForClosedSockets()
{
    QElapsedTimer Waited;
    Waited.start();
    while (ClosingSockets() > QuietSockets && Waited.elapsed() < 90000)
        QThread::msleep(500);
}

// The program: log-on, one copy command per folder of the source, log-off.
double Ours(const TestSupport::TFtpPeer& Server, const std::string& Source, int Count, const std::string& Folder)
{
    Link::ResetState();
    TTovik Tovik;
    QElapsedTimer Clock;
    Clock.start();
    if (!Tovik.Connect(TConnectionMode::Ftp, false, "127.0.0.1", Server.User(), Server.Password(), Server.Port(), false, 0))
        return -1;
    std::string Dst = "#:" + Folder + "/";
    for (char& C : Dst)
        if (C == '/')
            C = '\\';
    for (int K = 0; K * FilesPerCommand < Count; ++K)
        if (!Tovik.CopyFiles(Batch(Source, K) + "/*.bin", Dst, false, false))
            return -1;
    Tovik.CloseConnection();
    const double Secs = Seconds(Clock);
    Link::ResetState();
    return AllThere(Server.HostPath(Folder), Count) ? Secs : -1;
}

// The curl tool: one process for every file, the log-on in its configuration
// on its standard input (so the password is on no command line).
double Curl(const TestSupport::TFtpPeer& Server, const std::string& Source, int Count, const std::string& Folder)
{
    std::string Config = "user = \"" + Server.User() + ":" + Server.Password() + "\"\n";
    for (int I = 0; I < Count; ++I)
        Config += "upload-file = \"" + Batch(Source, I / FilesPerCommand) + "/" + FileName(I) + "\"\nurl = \"ftp://127.0.0.1:" +
                  std::to_string(Server.Port()) + "/%2F" + Folder.substr(1) + "/" + FileName(I) + "\"\n";
    QProcess P;
    QElapsedTimer Clock;
    Clock.start();
    P.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                     QStringLiteral("--ftp-port"), QStringLiteral("-"), QStringLiteral("-K"),
                                     QStringLiteral("-")});
    P.write(Config.data(), static_cast<qint64>(Config.size()));
    P.closeWriteChannel();
    if (!P.waitForFinished(600000) || P.exitCode() != 0)
        return -1;
    const double Secs = Seconds(Clock);
    return AllThere(Server.HostPath(Folder), Count) ? Secs : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    TestSupport::TTempDir Dir;
    TestSupport::TFtpServer Scripted;
    TestSupport::TPureFtpServer Pure;
    bool Held = true;
    for (TestSupport::TFtpPeer* Server : {static_cast<TestSupport::TFtpPeer*>(&Scripted),
                                          static_cast<TestSupport::TFtpPeer*>(&Pure)}) {
        // The connection looks for the receiver's program folder.
        Server->MakeFolder("/ProgramFiles");
        try {
            Server->Start();
        } catch (const TestSupport::TPureFtpUnavailable& E) {
            std::printf("%s left out: %s\n", Server->Name().c_str(), E.what());
            continue;
        }
        std::printf("One-KiB files into one receiver folder over FTP (%s on 127.0.0.1), log-on included,\n"
                    "%d rounds: seconds min / median\n\n",
                    Server->Name().c_str(), Rounds);
        const std::string Work = Dir.File(Server->Name());
        Held = ScalingTable(Work, "curl tool", 'q', [&](const std::string& Source, int Count, const std::string& Tag) {
            const std::string Program = "/" + Tag + "-program", Tool = "/" + Tag + "-curl";
            Server->MakeFolder(Program);
            Server->MakeFolder(Tool);
            WaitForClosedSockets();
            const double A = Ours(*Server, Source, Count, Program);
            WaitForClosedSockets();
            const double B = A < 0 ? 0 : Curl(*Server, Source, Count, Tool);
            fs::remove_all(Server->HostPath(Program));
            fs::remove_all(Server->HostPath(Tool));
            return std::make_pair(A, B);
        }) && Held;
        Server->Stop();
        std::printf("\n");
    }
    return Held ? 0 : 1;
}
