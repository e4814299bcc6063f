// Throughput of a 64 MiB download from the test HTTP server on 127.0.0.1:
// the program's download path against the curl command-line tool, in one run.
// Prints each best time of three and the ratio (target: at least 0.9).
#include "DownloadHost.h"
#include "Downloads.h"
#include "HttpTestServer.h"
#include "OnlineTest.h"
#include "StoredFile.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

// Lets the download code run without a window: no progress is shown, no panel counts as visible,
// and only messages of level 2 reach standard error.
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

// 67108864 bytes; the same constant asks the server for the body and checks the length that
// arrived.
constexpr long long Size = 64LL << 20;

// Run returns whether its work succeeded. One failure ends the rounds with -1, which no measured
// time can be. The minimum leaves out rounds that other load slowed down.
template <typename F> double BestOfThree(F Run)
{
    double Best = 1e9;
    for (int I = 0; I < 3; ++I) {
        QElapsedTimer Clock;
        Clock.start();
        if (!Run())
            return -1;
        Best = std::min(Best, static_cast<double>(Clock.nsecsElapsed()) / 1e9);
    }
    return Best;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    // The probe answers true whatever the state of the network, since the server is on the
    // loopback address.
    Online::SetProbe([] { return true; });
    TestSupport::THttpTestServer Server;
    TestSupport::TTempDir Dir;
    const std::string Url = Server.Url("/big/" + std::to_string(Size));
    const std::string Target = Dir.File("body.bin");

    // The request and the store that each attempt of "LoadFiles:" makes.
    TQuietHost Host;
    Host.Dir = Dir.Folder();
    TDownloads Downloads(Host);
    const double Ours = BestOfThree([&] {
        // The order of the tests matters: the length is compared while the component still holds
        // the body, and only then does TakeBody hand it to the store. A short body fails the round
        // even if the request said OK.
        THttpComponent& Http = *Downloads.HttpComponent();
        std::string Error;
        return Http.ExecuteURL(Url) == "OK" && Http.Body().size() == static_cast<size_t>(Size) &&
               StoreFile(Target, Http.TakeBody(), Error);
    });
    // The process start lies inside the timed span. Curl writes to the same Target as the store
    // above, so both sides end on the same disk; a run of over 120 seconds counts as failed.
    const double Curl = BestOfThree([&] {
        QProcess P;
        P.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                         QString::fromStdString(Target), QString::fromStdString(Url)});
        return P.waitForFinished(120000) && P.exitCode() == 0;
    });
    // The whole attempt adds the fixed one-second pause after each request.
    const double Attempt = BestOfThree([&] { return Downloads.DownloadAndUnzip("M" + Url); });
    // A -1 must be caught here, before it enters the divisions below.
    if (Ours < 0 || Curl < 0 || Attempt < 0) {
        std::printf("download failed\n");
        return 1;
    }
    const double MiB = static_cast<double>(Size) / (1 << 20);
    std::printf("64 MiB from 127.0.0.1, best of three\n");
    std::printf("download path (request + store): %.3f s, %.0f MiB/s\n", Ours, MiB / Ours);
    std::printf("curl command-line tool:          %.3f s, %.0f MiB/s\n", Curl, MiB / Curl);
    // Both sides move the same bytes, so the throughput ratio is the inverse ratio of the times:
    // curl 0.09 s against 0.10 s here gives 0.90. The ratio is only printed and does not affect
    // the exit code.
    std::printf("throughput ratio (ours / curl):  %.2f (target >= 0.9)\n", Curl / Ours);
    std::printf("whole LoadFiles attempt:         %.3f s (includes the fixed 1 s pause)\n", Attempt);
    return 0;
}
