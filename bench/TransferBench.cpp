// Transfers of 1, 64 and 512 MiB from and to servers on 127.0.0.1: a download
// over HTTP (the test HTTP server), a download and an upload over FTP
// (pyftpdlib), each by the program's own code and by the curl tool. Every
// transfer is a process of its own, timed from its start to its end (its
// start-up and log-on included, on both sides), with its peak memory
// (ru_maxrss). Several rounds: min and median, and the ratio of the medians.
// An attempt of "LoadFiles:" pauses one second after its request by design;
// that second is taken off its time. The files are made in a temporary
// folder and removed afterwards.
#include "ChildRun.h"
#include "BenchRounds.h"
#include "DownloadHost.h"
#include "Downloads.h"
#include "FtpServerFixture.h"
#include "HttpTestServer.h"
#include "OnlineTest.h"
#include "TestSupport.h"
#include "WinInetFtpClient.h"
#include "ZivodFTP.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double DesignPauseSeconds = 1.0;
constexpr const char* PasswordVariable = "BENCH_FTP_PASSWORD";

class TQuietHost : public TDownloadHost {
public:
    std::string Dir;
    std::string InstallDir() const override { return Dir; }
    bool DisplayProgress() const override { return false; }
    void SetInstallFailed() override {}
    void ShowMsg(int Level, const std::string& Text) override
    {
        if (Level == 2)
            std::fprintf(stderr, "%s\n", Text.c_str());
    }
    void ShowHelpText(const std::string&) override {}
    void UpdateProgress(int) override {}
    bool ProgressPanelVisible() const override { return false; }
    void SetProgressPanelVisible(bool) override {}
    bool StartLabelVisible() const override { return false; }
    void HideHelpPanel() override {}
};

// The program's side, in a process of its own.
int Child(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    const std::string Mode = argv[1];
    if (Mode == "--http" && argc == 4) {
        // One attempt of "LoadFiles:" into the folder given.
        Online::SetProbe([] { return true; });
        TQuietHost Host;
        Host.Dir = argv[3];
        TDownloads Downloads(Host);
        return Downloads.DownloadAndUnzip(std::string("M") + argv[2]) ? 0 : 1;
    }
    if ((Mode == "--ftp-get" || Mode == "--ftp-put") && argc >= 5) {
        const char* Password = std::getenv(PasswordVariable);
        TALWinInetFTPClient Client;
        TZivodFTP Zivod(&Client);
        if (!Zivod.OpenComms("127.0.0.1", argv[3], Password ? Password : "", std::atoi(argv[2])))
            return 1;
        bool Ok = false;
        try {
            Ok = Mode == "--ftp-get" ? Zivod.CopyFile(argv[4], argv[5]) : Zivod.CopyFile(argv[4], "#:\\bench\\");
        } catch (const std::exception& E) {
            std::fprintf(stderr, "%s\n", E.what());
        }
        Zivod.CloseComms();
        return Ok ? 0 : 1;
    }
    return 2;
}

void MakeFile(const std::string& Path, long long Bytes)
{
    std::string Block(1 << 20, '\0');
    for (size_t K = 0; K < Block.size(); ++K)
        Block[K] = static_cast<char>((K * 2654435761u) >> 13);
    std::ofstream Out(Path, std::ios::binary);
    for (long long Done = 0; Done < Bytes; Done += static_cast<long long>(Block.size()))
        Out.write(Block.data(), static_cast<std::streamsize>(std::min<long long>(Bytes - Done, Block.size())));
}

bool HasSize(const std::string& Path, long long Bytes)
{
    std::error_code Ec;
    const bool Ok = static_cast<long long>(fs::file_size(Path, Ec)) == Bytes && !Ec;
    fs::remove(Path, Ec);
    return Ok;
}

struct TSide {
    TRounds Time;
    TRounds Peak;
};

struct TRow {
    std::string What;
    long long MiB;
    TSide Program, Curl;
    double Target = 0;  // the most the ratio may be; 0: none named
};

// One transfer: its run, then the file it must have made (removed again).
bool Measure(TSide& Side, const TChildRun& Run, const std::string& Made, long long Bytes, double Taken = 0)
{
    const bool Arrived = HasSize(Made, Bytes);
    if (!Run.Ok || !Arrived)
        return false;
    Side.Time.Add(Run.Seconds - Taken);
    Side.Peak.Add(Run.PeakMiB);
    return true;
}

std::vector<std::string> With(std::vector<std::string> A, const std::vector<std::string>& More)
{
    A.insert(A.end(), More.begin(), More.end());
    return A;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0)
        return Child(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication App(argc, argv);
    const std::string Self = QCoreApplication::applicationFilePath().toStdString();
    TestSupport::TTempDir Dir;
    const std::string Out = Dir.Folder();
    TestSupport::THttpTestServer Http;
    TestSupport::TFtpServer Ftp;
    Ftp.MakeFolder("/bench");
    Ftp.Start();
    const std::string Port = std::to_string(Ftp.Port());
    const std::string Login = "user = \"" + Ftp.User() + ":" + Ftp.Password() + "\"\n";
    const std::vector<std::string> FtpEnv{std::string(PasswordVariable) + "=" + Ftp.Password()};
    const std::vector<std::string> CurlFtp{"-sS", "--noproxy", "*", "--ftp-port", "-", "-K", "-"};

    std::vector<TRow> Rows;
    for (const long long MiB : {1LL, 64LL, 512LL}) {
        const long long Bytes = MiB << 20;
        const int Rounds = MiB >= 512 ? 3 : 5;
        const std::string Size = std::to_string(Bytes);
        const std::string Get = "/bench/get" + std::to_string(MiB) + ".bin";
        MakeFile(Ftp.HostPath(Get), Bytes);
        const std::string Put = Dir.File("put" + std::to_string(MiB) + ".bin");
        MakeFile(Put, Bytes);
        const std::string FtpUrl = "ftp://127.0.0.1:" + Port + "/%2Fbench/";
        TRow HttpRow{"HTTP download", MiB, {}, {}, MiB == 512 ? 1.2 : 0};
        TRow GetRow{"FTP download", MiB, {}, {}, MiB == 512 ? 1.1 : 0};
        TRow PutRow{"FTP upload", MiB, {}, {}, 0};
        bool Ok = true;
        const std::string Name = "get" + std::to_string(MiB) + ".bin";
        const std::string Stored = Ftp.HostPath("/bench/" + fs::path(Put).filename().string());
        for (int R = 0; R < Rounds && Ok; ++R) {
            const std::string Url = Http.Url("/big/" + Size);
            Ok = Measure(HttpRow.Program, RunChild(Self, {"--http", Url, Out}), Out + Size, Bytes, DesignPauseSeconds);
            Ok = Ok && Measure(HttpRow.Curl, RunChild("curl", {"-sS", "-o", Out + "curl.bin", Url}), Out + "curl.bin",
                               Bytes);
            Ok = Ok && Measure(GetRow.Program,
                               RunChild(Self, {"--ftp-get", Port, Ftp.User(), "#:" + Get, Out + "got.bin"}, "", FtpEnv),
                               Out + "got.bin", Bytes);
            Ok = Ok && Measure(GetRow.Curl, RunChild("curl", With(CurlFtp, {"-o", Out + "curl.bin", FtpUrl + Name}), Login),
                               Out + "curl.bin", Bytes);
            Ok = Ok && Measure(PutRow.Program, RunChild(Self, {"--ftp-put", Port, Ftp.User(), Put}, "", FtpEnv), Stored,
                               Bytes);
            Ok = Ok && Measure(PutRow.Curl, RunChild("curl", With(CurlFtp, {"-T", Put, FtpUrl + "curl.bin"}), Login),
                               Ftp.HostPath("/bench/curl.bin"), Bytes);
        }
        std::error_code Ec;
        fs::remove(Ftp.HostPath(Get), Ec);
        fs::remove(Put, Ec);
        if (!Ok) {
            std::printf("a transfer of %lld MiB failed\n", MiB);
            return 1;
        }
        Rows.push_back(HttpRow);
        Rows.push_back(GetRow);
        Rows.push_back(PutRow);
    }

    std::printf("Transfers on 127.0.0.1, each a process of its own, log-on included; seconds min / median,\n"
                "peak memory (MiB) median; the HTTP attempt without its one-second pause\n\n");
    std::printf("%-14s %5s  %17s %6s  %17s %6s  %6s  %s\n", "", "MiB", "program", "peak", "curl tool", "peak",
                "ratio", "target");
    bool Held = true;
    for (const TRow& R : Rows) {
        const double Ratio = R.Program.Time.Median() / R.Curl.Time.Median();
        std::string Target = "-";
        if (R.Target > 0) {
            const bool Fits = Ratio <= R.Target && (R.What != "HTTP download" || R.Program.Peak.Median() < 64);
            Held = Held && Fits;
            char Text[96];
            std::snprintf(Text, sizeof Text, "ratio <= %.1f%s: %s", R.Target,
                          R.What == "HTTP download" ? ", peak < 64 MiB" : "", Fits ? "holds" : "DOES NOT HOLD");
            Target = Text;
        }
        std::printf("%-14s %5lld  %7.3f / %7.3f %6.1f  %7.3f / %7.3f %6.1f  %6.2f  %s\n", R.What.c_str(), R.MiB,
                    R.Program.Time.Min(), R.Program.Time.Median(), R.Program.Peak.Median(), R.Curl.Time.Min(),
                    R.Curl.Time.Median(), R.Curl.Peak.Median(), Ratio, Target.c_str());
    }
    return Held ? 0 : 1;
}
