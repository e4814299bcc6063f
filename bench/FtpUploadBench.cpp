// Uploads a 64 MiB file to the FTP test server on 127.0.0.1 through the FTP
// transport and with the curl command-line tool (both in active mode), three
// times each, and prints the throughput ratio of the medians.
#include "FtpServerFixture.h"
#include "WinInetFtpClient.h"
#include "ZivodFTP.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr std::size_t FileBytes = 64u << 20;
constexpr int Rounds = 3;

double Seconds(const QElapsedTimer& Clock) { return static_cast<double>(Clock.nsecsElapsed()) / 1e9; }

// Takes the values by copy, so the caller's order stays. Three rounds pick index 3 / 2 = 1, the
// middle one. At least one value is required, and an even count would give the upper of the two
// middle values.
double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

double MiBPerSecond(double Secs) { return static_cast<double>(FileBytes) / (1 << 20) / Secs; }

// Looks at the file in the server's host folder instead of relying on the client's result. With an
// error code, file_size does not throw but returns the largest value, so a missing file compares
// unequal and gives false.
bool Stored(const TestSupport::TFtpServer& Server, const std::string& ServerPath)
{
    std::error_code Ec;
    return std::filesystem::file_size(Server.HostPath(ServerPath), Ec) == FileBytes;
}

// The curl tool with the log-on in a config file on its standard input, so
// the password is on no command line.
double CurlUpload(const TestSupport::TFtpServer& Server, const std::string& File)
{
    QProcess Curl;
    QElapsedTimer Clock;
    // Started before the process, so curl's start, its log-on and the final size check are all in
    // its time.
    Clock.start();
    // The %2F makes the path start at the server's root instead of the log-on folder. arg replaces
    // only the lowest-numbered marker, %1, so the %2 of %2F survives; a second arg call would
    // destroy it.
    Curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("--ftp-port"),
                QStringLiteral("-"), QStringLiteral("-K"), QStringLiteral("-"), QStringLiteral("-T"),
                QString::fromStdString(File),
                QStringLiteral("ftp://127.0.0.1:%1/%2Fbench/curl.bin").arg(Server.Port())});
    const std::string Config = "user = \"" + Server.User() + ":" + Server.Password() + "\"\n";
    Curl.write(Config.c_str());
    // Ends the configuration; curl reads it to the end of its input before it begins.
    Curl.closeWriteChannel();
    if (!Curl.waitForFinished(300000) || Curl.exitCode() != 0 || !Stored(Server, "/bench/curl.bin"))
        return -1;
    return Seconds(Clock);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    TestSupport::TTempDir Dir;
    const std::string File = Dir.File("upload.bin");
    {
        std::string Bytes(FileBytes, '\0');
        // Fills the file with varied bytes that are the same on every run: I = 0 gives 0, and I =
        // 1 gives 324027 after the shift, whose low byte is 187.
        for (std::size_t I = 0; I < FileBytes; ++I)
            Bytes[I] = static_cast<char>((I * 2654435761u) >> 13);
        TestSupport::WriteFile(File, Bytes);
    }

    TestSupport::TFtpServer Server;
    Server.MakeFolder("/bench");
    Server.Start();
    TALWinInetFTPClient Client;
    TZivodFTP Zivod(&Client);
    // One log-on serves all rounds and falls outside their clock, while each curl round logs on
    // again. Client is declared before Zivod, which holds its address, and so is destroyed after
    // it.
    if (!Zivod.OpenComms("127.0.0.1", Server.User(), Server.Password(), Server.Port())) {
        std::printf("cannot log on to the test server: %s\n", Client.GetErrorText().c_str());
        return 1;
    }

    std::vector<double> Ours, Tool;
    for (int Round = 0; Round < Rounds; ++Round) {
        QElapsedTimer Clock;
        Clock.start();
        // The receiver path with backslashes and the server path /bench/transport.bin name the
        // same file. The size check is inside the timed span here too, as it is for curl.
        if (!Zivod.CopyFile(File, "#:\\bench\\transport.bin") || !Stored(Server, "/bench/transport.bin")) {
            std::printf("transport upload failed: %s\n", Client.GetErrorText().c_str());
            return 1;
        }
        Ours.push_back(Seconds(Clock));
        const double CurlSecs = CurlUpload(Server, File);
        if (CurlSecs < 0) {
            std::printf("curl upload failed\n");
            return 1;
        }
        Tool.push_back(CurlSecs);
    }

    const double OursRate = MiBPerSecond(Median(Ours));
    const double ToolRate = MiBPerSecond(Median(Tool));
    const double Ratio = OursRate / ToolRate;
    std::printf("64 MiB upload to 127.0.0.1, median of %d: transport %.1f MiB/s, curl tool %.1f MiB/s\n", Rounds,
                OursRate, ToolRate);
    std::printf("throughput ratio transport/curl %.2f (target at least 0.9)\n", Ratio);
    // The exit code carries the verdict: 400 against 500 MiB/s is 0.8 and returns 1.
    return Ratio >= 0.9 ? 0 : 1;
}
