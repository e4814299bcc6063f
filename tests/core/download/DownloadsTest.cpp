// "LoadFiles:" against the real test server: target folders and names, the
// three attempts, what is never stored, and the download percentage.
#include "DownloadRecorder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using TestSupport::ReadFile;
using TestSupport::THttpTestServer;
using TestSupport::WriteFile;

namespace {

// The length of 5000 bytes matters to the percentage tests: against an announced 1000 it gives
// 500%. A body of two different halves also shows lost or swapped parts in a comparison.
const std::string Body = std::string(2000, 'b') + std::string(3000, 'c');

const char* const Downloading = "Downloading latest version from the internet";
const char* const NotAZip = "Not a zip file - stored as received";

// Files of a folder, without the folders in it.
std::vector<std::string> FilesIn(const std::string& Folder)
{
    std::vector<std::string> R;
    for (const auto& E : fs::directory_iterator(Folder))
        if (!E.is_directory())
            R.push_back(E.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(R.begin(), R.end());
    return R;
}

std::string RequestError(const std::string& Status)
{
    // Status is the HTTP component's report of the request, such as "HTTP error 404 Not Found" or
    // "Request aborted".
    return "Error:Failed to access internet with error report \"" + Status +
           "\" - check your internet connection and firewall settings";
}

class LoadFiles : public TDownloadFixture {
protected:
    void SetUp() override
    {
        // Has to come first, since it creates the server that the files are added to.
        TDownloadFixture::SetUp();
        for (const char* Name : {"a.txt", "form", "XP.dll", "vista.DLL", "TFDN_USB.exe"})
            Server->AddFile(Name, Body);
    }
};

}  // namespace

TEST_F(LoadFiles, TargetFoldersAndStoredNames)
{
    // Each row gives the argument, the file it has to produce and the request the server has to
    // see. SourceExists sets up the folder beforehand, because it changes the target when the
    // argument has no prefix.
    struct TCase {
        bool SourceExists;
        std::string Argument;
        std::string Stored;  // relative to the install folder
        std::string Method, Target, PostBody, Content;
    };
    const std::string Base = Url("");
    // "S" stores in "Source" and makes the folder if needed, and "M" stores in the install folder
    // even if "Source" exists. Without a prefix an existing "Source" wins. Spaces around the
    // address are dropped and backslashes in it become slashes. The stored name is what follows
    // the last slash, query included: "/files/a.txt?v=2" gives "a.txt?v=2". "{POST}" may stand at
    // either end, but only at the end does it stay in the name.
    const TCase Cases[] = {
        {false, "S" + Url("/files/a.txt"), "Source/a.txt", "GET", "/files/a.txt", "", Body},
        {false, "S   " + Url("/files/a.txt") + "  ", "Source/a.txt", "GET", "/files/a.txt", "", Body},
        {false, Url("/files/a.txt"), "a.txt", "GET", "/files/a.txt", "", Body},
        {true, Url("/files/a.txt"), "Source/a.txt", "GET", "/files/a.txt", "", Body},
        {true, "M " + Url("/files/a.txt"), "a.txt", "GET", "/files/a.txt", "", Body},
        {false, Url("/files/a.txt?v=2"), "a.txt?v=2", "GET", "/files/a.txt?v=2", "", Body},
        {false, Base + "\\files\\a.txt", "a.txt", "GET", "/files/a.txt", "", Body},
        {false, Url("/gzip/a.txt"), "a.txt", "GET", "/gzip/a.txt", "", Body},
        {false, "{POST}" + Url("/post/form?x=a+b&y=2"), "form?x=a+b&y=2", "POST", "/post/form", "x=a%2Bb&y=2",
         "posted"},
        {false, Url("/post/form?x=1{POST}"), "form?x=1{POST}", "POST", "/post/form", "x=1", "posted"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Argument);
        TestSupport::TTempDir Install;
        // Assigns into the same object, which Downloads goes on using. Messages, counters and
        // flags of the row before are gone with it, and so is the folder, which is set again next.
        Host = TRecordingHost();
        Host.Dir = Install.Folder();
        if (C.SourceExists)
            fs::create_directory(Host.Dir + "Source");
        Server->ClearRequests();

        EXPECT_TRUE(Downloads->DownloadWithRetry(C.Argument));
        EXPECT_EQ(ReadFile(Host.Dir + C.Stored), C.Content);
        EXPECT_FALSE(Host.Failed);
        EXPECT_TRUE(Host.Texts(1).empty());  // no retry
        EXPECT_EQ(Host.Texts(4), (std::vector<std::string>{Downloading, NotAZip}));
        EXPECT_FALSE(Host.PanelVisible);  // given back as it was
        EXPECT_EQ(Host.HelpPanelHides, 1);
        const auto R = Server->Requests();
        // Stops here if the count is wrong, because R[0] is read next.
        ASSERT_EQ(R.size(), 1u);
        EXPECT_EQ(R[0].Method, C.Method);
        EXPECT_EQ(R[0].Target, C.Target);
        EXPECT_EQ(R[0].Body, C.PostBody);
        // Nothing else was left in the folders.
        EXPECT_EQ(FilesIn(Host.Dir).size() + (C.Stored.rfind("Source/", 0) == 0 ? FilesIn(Host.Dir + "Source").size() : 0),
                  1u);
    }
}

TEST_F(LoadFiles, DriveLetterInstallFolder)
{
    // "/TestDir=D:\Test\": the files land in the drive's folder, never under
    // names that hold the drive and its backslashes in the current folder.
    TestSupport::TDriveLetter D('d');
    fs::create_directories(D.Host("Test"));
    TestSupport::TTempDir Current;
    // Sets the working folder back on each way out of the test, early returns included. It is
    // declared after Current and so destroyed before it, which means the process has left the
    // temporary folder by the time that is removed.
    struct TBackAfterwards {
        fs::path Before = fs::current_path();
        ~TBackAfterwards() { fs::current_path(Before); }
    } Back;
    fs::current_path(Current.Path());
    Host.Dir = "D:\\Test\\";

    EXPECT_TRUE(Downloads->DownloadAndUnzip(Url("/files/a.txt")));
    EXPECT_TRUE(Downloads->DownloadAndUnzip("S " + Url("/files/a.txt")));
    EXPECT_EQ(ReadFile(D.Host("Test/a.txt")), Body);
    EXPECT_EQ(ReadFile(D.Host("Test/Source/a.txt")), Body);
    // The program's files in that folder stay guarded.
    EXPECT_FALSE(Downloads->DownloadAndUnzip("M " + Url("/files/XP.dll")));
    // The only error so far: the two downloads before it logged none. The guard has to recognise
    // the folder even though it is given with a drive and backslashes.
    EXPECT_EQ(Host.Texts(2),
              std::vector<std::string>{"Error: Download refused - it would replace the program file \"XP.dll\""});

    // A drive this host lacks: a plain failure, and nothing written.
    Host = TRecordingHost();
    Host.Dir = "E:\\Gone\\";
    EXPECT_FALSE(Downloads->DownloadAndUnzip("S " + Url("/files/a.txt")));
    // A folder that cannot be made does not stop the attempt. The body is still requested, and the
    // failure that counts comes when it is to be stored.
    EXPECT_EQ(Host.Texts(4), (std::vector<std::string>{
                                 "IO failure to make directory E:\\Gone\\Source\\", Downloading,
                                 "IO failure storing E:\\Gone\\Source\\a.txt: the drive of E:\\Gone\\Source\\a.txt "
                                 "is not available on this computer"}));
    EXPECT_EQ(Host.Texts(2), std::vector<std::string>{"Error: Failed to store downloaded file \"a.txt\""});
    // On this system a backslash is an ordinary character in a name, so a path used without
    // translation would have made a file in the current folder.
    EXPECT_TRUE(fs::is_empty(Current.Path()));
}

TEST_F(LoadFiles, ThreeAttemptsThenTheRunStops)
{
    WriteFile(Installed("pkg.zip"), "the good package");
    EXPECT_FALSE(Downloads->DownloadWithRetry("M " + Url("/status/404/pkg.zip")));
    EXPECT_TRUE(Host.Failed);
    // The text announces another attempt, so three attempts have two of them.
    EXPECT_EQ(Host.Texts(1), (std::vector<std::string>(2, "About to retry internet download")));
    EXPECT_EQ(Host.Texts(2), (std::vector<std::string>(3, RequestError("HTTP error 404 Not Found"))));
    // Levels in order: the retry text stands before the second and third attempt.
    ASSERT_GE(Host.Messages.size(), 7u);
    // Index 0 is the start of the first attempt, 1 its error and 2 the retry text, at level 1.
    EXPECT_EQ(Host.Messages[2].Level, 1);
    EXPECT_EQ(Host.Messages[0].Text, Downloading);
    EXPECT_EQ(ReadFile(Installed("pkg.zip")), "the good package");
    EXPECT_EQ(Server->Requests().size(), 3u);
}

TEST_F(LoadFiles, OfflineModeMakesNoRequest)
{
    Online::SetProbe([] { return false; });
    EXPECT_FALSE(Downloads->DownloadWithRetry(Url("/files/a.txt")));
    EXPECT_TRUE(Host.Failed);
    EXPECT_EQ(Host.Texts(2),
              (std::vector<std::string>(
                  3, "Error: Internet Explorer appears to be in Offline mode  - please correct and try again")));
    // The online test comes before the announcement of the download, so nothing at level 4 is
    // logged.
    EXPECT_TRUE(Host.Texts(4).empty());
    EXPECT_TRUE(Server->Requests().empty());
    EXPECT_FALSE(TestSupport::Exists(Installed("a.txt")));
}

TEST_F(LoadFiles, FailedRequestsNeverReplaceTheFile)
{
    const std::string Refused = "http://127.0.0.1:" + std::to_string(THttpTestServer::RefusedPort()) + "/a.txt";
    // Two error statuses, a body that breaks off, one that stops arriving and a refused
    // connection. All of them have to end as failed requests, even where part of a body came in.
    const std::string Paths[] = {Url("/status/500/a.txt"), Url("/status/404/a.txt"), Url("/cut/a.txt"),
                                 Url("/stall/a.txt"), Refused};
    // Kept low so that the stalled body ends its attempt soon.
    Downloads->HttpComponent()->Timeout = 1;
    for (const std::string& U : Paths) {
        SCOPED_TRACE(U);
        Host.Messages.clear();
        // Written again for each address, so that damage done by one row is not blamed on the
        // next.
        WriteFile(Installed("a.txt"), "good");
        EXPECT_FALSE(Downloads->DownloadAndUnzip(U));
        EXPECT_EQ(ReadFile(Installed("a.txt")), "good");
        // The temporary file that takes the body must be gone as well after a failure.
        EXPECT_EQ(FilesIn(Host.Dir), std::vector<std::string>{"a.txt"});
        ASSERT_EQ(Host.Texts(2).size(), 1u);
        EXPECT_EQ(Host.Texts(2)[0].rfind("Error:Failed to access internet with error report \"", 0), 0u);
        // A body that breaks off can follow a good status line; the report has to name the failure
        // and not that status.
        EXPECT_NE(Host.Texts(2)[0], RequestError("OK"));
    }
}

TEST_F(LoadFiles, BodiesThatCannotBeStored)
{
    // A body larger than the process may write stands for a full disk.
    Server->AddFile("big.txt", std::string(200000, 'x'));
    // Prepare puts the obstacle into the install folder. It finds the path through Installed(),
    // which reads Host.Dir at the time of the call, so it may run only after the row's folder is
    // set.
    struct TCase {
        std::string Url;
        std::string Name;
        std::function<void()> Prepare;
        bool DiskFull;
    };
    // An address ending in a slash leaves no file name, a folder already has the wanted name, and
    // a body of 200000 bytes meets a limit of 50000. In each case the request itself succeeds and
    // only the storing fails.
    const TCase Cases[] = {
        {Url("/ok/"), "", [] {}, false},
        {Url("/files/a.txt"), "a.txt", [&] { fs::create_directory(Installed("a.txt")); }, false},
        {Url("/files/big.txt"), "big.txt", [&] { WriteFile(Installed("big.txt"), "good"); }, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Url);
        TestSupport::TTempDir Install;
        Host.Dir = Install.Folder();
        Host.Messages.clear();
        C.Prepare();
        // Read for each row, because the old limit is also put back for each row, whether or not
        // it was lowered.
        rlimit Old{};
        getrlimit(RLIMIT_FSIZE, &Old);
        if (C.DiskFull) {
            // By default this signal ends the process when a write passes the limit. Ignored, it
            // lets the write fail with an error that the download code can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit Small = Old;
            // Only the soft limit is lowered. The hard one stays, so an ordinary process may raise
            // the soft limit again afterwards.
            Small.rlim_cur = 50000;
            setrlimit(RLIMIT_FSIZE, &Small);
        }
        const bool Ok = Downloads->DownloadAndUnzip("M" + C.Url);
        // Comes before the checks, so that nothing the test itself writes falls under the small
        // limit.
        setrlimit(RLIMIT_FSIZE, &Old);
        EXPECT_FALSE(Ok);
        EXPECT_EQ(Host.Texts(2), std::vector<std::string>{"Error: Failed to store downloaded file \"" + C.Name + "\""});
        ASSERT_EQ(Host.Texts(4).size(), 2u);
        EXPECT_EQ(Host.Texts(4)[1].rfind("IO failure storing ", 0), 0u) << Host.Texts(4)[1];
        if (C.DiskFull) {
            // The existing file keeps its content because the body is written to another file
            // first and this one is replaced only after success.
            EXPECT_EQ(ReadFile(Installed("big.txt")), "good");
        }
        // The names of the temporary files contain this text; none may stay after a failed store.
        for (const std::string& F : FilesIn(Host.Dir))
            EXPECT_EQ(F.find(".quillon-"), std::string::npos) << F;
    }
}

TEST_F(LoadFiles, NeverReplacesTheProgramOrItsDriverLibraries)
{
    // The guard protects the running program under its actual file name, which in this process is
    // that of the test itself.
    const std::string Program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    Server->AddFile(Program, Body);
    struct TCase {
        std::string Argument;
        std::string Stored;  // "" when refused
    };
    const TCase Cases[] = {
        {"M" + Url("/files/XP.dll"), ""},
        {"M" + Url("/files/vista.DLL"), ""},
        {"M" + Url("/files/" + Program), ""},
        {"M" + Url("/files/TFDN_USB.exe"), ""},
        // In the "Source" folder nothing is run from them.
        {"S" + Url("/files/XP.dll"), "Source/XP.dll"},
        {"S" + Url("/files/TFDN_USB.exe"), "Source/TFDN_USB.exe"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Argument);
        TestSupport::TTempDir Install;
        Host.Dir = Install.Folder();
        Host.Messages.clear();
        // The part after the last slash is the name the download would be stored under.
        const std::string Name = C.Argument.substr(C.Argument.rfind('/') + 1);
        // Lies in the install folder in all rows. For "M" it is the file that must not be
        // replaced, and for "S" it shows that the download went to "Source" and left this one
        // alone.
        WriteFile(Host.Dir + Name, "the installed one");
        EXPECT_EQ(Downloads->DownloadAndUnzip(C.Argument), !C.Stored.empty());
        EXPECT_EQ(ReadFile(Host.Dir + Name), "the installed one");
        if (C.Stored.empty()) {
            ASSERT_EQ(Host.Texts(2).size(), 1u);
            // The server's address is plain http, so TFDN_USB.exe is refused with a text of its
            // own; the other names are refused whatever the address.
            const std::string Expected =
                Name == "TFDN_USB.exe"
                    ? "Error: Download refused - \"TFDN_USB.exe\" is replaced only from an https address"
                    : "Error: Download refused - it would replace the program file \"" + Name + "\"";
            EXPECT_EQ(Host.Texts(2)[0], Expected);
        } else {
            EXPECT_EQ(ReadFile(Host.Dir + C.Stored), Body);
        }
    }
}

TEST_F(LoadFiles, HelpLineShowsThePercentageWhileTheDisplayIsOn)
{
    struct TCase {
        std::string Path;
        bool Display;
        std::string LastPercent;  // the last text of the packet events
    };
    // The body has 5000 bytes. Against an announced 1000 that is 500%, and without a length it is
    // measured against 1, which gives 500000%.
    const TCase Cases[] = {
        {"/slow/a.txt?chunks=4&delay=0.7", true, "100%"},
        {"/custom/a.txt?len=1000", true, "500%"},  // more than announced
        {"/nolength/a.txt", true, "500000%"},     // no length at all
        {"/slow/a.txt?chunks=4&delay=0.7", false, ""},
    };
    const std::regex Percent("Internet Download Progress: ([0-9]+)%");
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Path);
        Host = TRecordingHost();
        Host.Dir = Root.Folder() + "install/";
        Host.Display = C.Display;
        int Events = 0;
        // Takes the place of the handler that was set, so it has to call DoPacketRead itself;
        // otherwise neither the bar nor the help line would move.
        Downloads->HttpComponent()->OnPacketRead = [&](THttpComponent& Sender) {
            ++Events;
            Downloads->DoPacketRead(Sender);
        };
        ASSERT_TRUE(Downloads->DownloadAndUnzip("M" + Url(C.Path)));
        // Each packet moves the bar by 1, with the display on or off, and storing the file adds 5.
        EXPECT_EQ(Host.Progress, Events + 5);
        if (!C.Display) {
            EXPECT_TRUE(Host.HelpTexts.empty());
            continue;
        }
        // The packet texts, then the closing 100% and the cleared line.
        ASSERT_GE(Host.HelpTexts.size(), 3u);
        const size_t N = Host.HelpTexts.size();
        EXPECT_EQ(Host.HelpTexts[N - 2], "Internet Download Progress: 100%");
        EXPECT_EQ(Host.HelpTexts[N - 1], "");
        EXPECT_EQ(Host.HelpTexts[N - 3], "Internet Download Progress: " + C.LastPercent);
        long Previous = -1;
        // Leaves out the last two texts, the closing 100% and the empty one. After 500% the
        // closing 100% would break the strictly rising order.
        for (size_t I = 0; I + 2 < N; ++I) {
            std::smatch M;
            ASSERT_TRUE(std::regex_match(Host.HelpTexts[I], M, Percent)) << Host.HelpTexts[I];
            EXPECT_GT(std::stol(M[1]), Previous);
            Previous = std::stol(M[1]);
        }
        if (C.Path.rfind("/slow", 0) == 0) {
            // At least two packet texts besides the two closing ones, so the percentage really
            // moved while the body came in chunks.
            EXPECT_GE(N, 4u);
        }
    }
}

// The body goes into the temporary file beside the target as it arrives, not
// into memory; the target keeps its old bytes until the attempt has
// succeeded, and no temporary file stays afterwards.
TEST_F(LoadFiles, TheBodyGoesIntoItsTemporaryFileAsItArrives)
{
    // The query after the last "/" belongs to the stored name.
    const std::string Name = "a.txt?chunks=4&delay=0.7";
    // An older file under the very name the download will have, so that the moment of its
    // replacement can be observed.
    WriteFile(Installed(Name), "good");
    Host.Display = true;
    std::vector<std::uintmax_t> Arrived;
    // Runs inside the request, from the packet event that shows the percentage. This is the only
    // point at which the test can look into the folder while the body is still arriving.
    Host.OnHelpText = [&](const std::string& Text) {
        // Skips the 100% and the empty text, because by then the body is complete and the old file
        // may already have been replaced.
        if (Text.empty() || Text == "Internet Download Progress: 100%")
            return;
        EXPECT_EQ(ReadFile(Installed(Name)), "good");
        for (const std::string& F : FilesIn(Host.Dir))
            if (F.rfind(".quillon-", 0) == 0)
                Arrived.push_back(fs::file_size(Installed(F)));
    };
    ASSERT_TRUE(Downloads->DownloadAndUnzip("M" + Url("/slow/" + Name)));
    ASSERT_FALSE(Arrived.empty());
    EXPECT_GT(Arrived.front(), 0u);
    // Less than the 5000 bytes of the whole body: the first look found only a part of it in the
    // file.
    EXPECT_LT(Arrived.front(), Body.size());
    // The file only grows. Equal neighbours are allowed, since two looks can find the same size.
    EXPECT_TRUE(std::is_sorted(Arrived.begin(), Arrived.end()));
    EXPECT_EQ(ReadFile(Installed(Name)), Body);
    EXPECT_EQ(FilesIn(Host.Dir), std::vector<std::string>{Name});
    // The component holds no copy of the body after it went to the file.
    EXPECT_TRUE(Downloads->HttpComponent()->Body().empty());
}

TEST(DownloadPercent, RoundsHalvesToEvenWithoutOverflow)
{
    struct TCase {
        uint64_t Received, Expected;
        int64_t Percent;
    };
    // 2 to the power of 62. Doubled it still fits 64 bits without sign, but multiplied by 100 it
    // does not, so the percentage cannot be worked out by a plain multiplication first.
    const uint64_t Big = uint64_t(1) << 62;
    // Halves go to the even neighbour: 1 of 8 is 12.5 and becomes 12, 3 of 8 is 37.5 and becomes
    // 38. More bytes than expected give more than 100, and 2 to the power of 56 of 1 still fits
    // the signed result. With 2 to the power of 60 the result would be too large and stops at
    // INT64_MAX.
    const TCase Cases[] = {
        {0, 1, 0},
        {1, 1, 100},
        {1, 8, 12},  // 12.5
        {3, 8, 38},  // 37.5
        {5, 8, 62},  // 62.5
        {7, 8, 88},  // 87.5
        {1, 3, 33},
        {2, 3, 67},
        {1, 200, 0},  // 0.5
        {3, 200, 2},  // 1.5
        {5, 200, 2},  // 2.5
        {6000, 5000, 120},
        {5000, 1, 500000},
        {Big, Big * 2, 50},
        {uint64_t(INT64_MAX), uint64_t(INT64_MAX), 100},
        {UINT64_MAX, UINT64_MAX, 100},
        {UINT64_MAX - 1, UINT64_MAX, 100},
        {UINT64_MAX / 2, UINT64_MAX, 50},
        {uint64_t(1) << 56, 1, int64_t(100) << 56},
        {uint64_t(1) << 60, 1, INT64_MAX},  // beyond what the text can hold
        {UINT64_MAX, 1, INT64_MAX},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(TDownloads::DownloadPercent(C.Received, C.Expected), C.Percent)
            << C.Received << " of " << C.Expected;
}

TEST(DownloadProgress, ShownWhenItMovedByTenWentBackOrAfter100ms)
{
    TRecordingHost Host;
    Host.Display = true;
    TDownloads Downloads(Host);
    int64_t Now = 0;
    // Replaces the clock, so the 100 ms rule can be tested to the millisecond without waiting.
    Downloads.Tick = [&] { return Now; };
    struct TCase {
        uint64_t Received;
        int64_t Tick;
        std::string Shown;  // "" when nothing is shown
    };
    // Both distances count from the last text shown, not from the last call. After 10% at tick 60,
    // 19% at tick 160 has moved 9 in exactly 100 ms and stays silent, while at 161 it is shown.
    // After 12% at 170, 21% is again only 9 away, but 22% is 10 away and appears after 2 ms.
    const TCase Cases[] = {
        {5, 50, ""},        // within 9 and 100 ms
        {10, 60, "10%"},    // moved by 10
        {19, 160, ""},      // 100 ms exactly
        {19, 161, "19%"},   // more than 100 ms
        {12, 170, "12%"},   // went back
        {21, 171, ""},
        {22, 172, "22%"},
        {250, 173, "250%"},  // past the announced length
    };
    int Bar = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Received);
        Now = C.Tick;
        Host.HelpTexts.clear();
        // With 100 bytes expected, the bytes received are the percentage itself.
        Downloads.ShowDownloadProgress(C.Received, 100);
        // The bar moves with each call, also when no new text is due.
        EXPECT_EQ(Host.Progress, ++Bar);
        if (C.Shown.empty()) {
            EXPECT_TRUE(Host.HelpTexts.empty());
        } else {
            EXPECT_EQ(Host.HelpTexts, std::vector<std::string>{"Internet Download Progress: " + C.Shown});
        }
    }
    // Both fields hold the values of the last text shown, here 250% at tick 173.
    EXPECT_EQ(Downloads.LastDownloadPercent, 250);
    EXPECT_EQ(Downloads.LastDownloadTick, 173);

    Host.Display = false;
    Host.HelpTexts.clear();
    Downloads.ShowDownloadProgress(100, 100);
    EXPECT_TRUE(Host.HelpTexts.empty());
    // Switching the display off silences only the help line; the bar still moves.
    EXPECT_EQ(Host.Progress, Bar + 1);
}

TEST_F(LoadFiles, InternetConnectionConditional)
{
    // Answer is what the condition returns, and Method is what the server saw. They differ for the
    // refused address, where a request is tried but reaches no server.
    struct TCase {
        std::string Url;
        bool Online;
        bool Answer;
        std::string Method;  // "" when no request may be made
    };
    const TCase Cases[] = {
        {Url("/ok"), true, true, "GET"},
        {"{POST}" + Url("/post/check?a=1"), true, true, "POST"},
        // An error page is an answer of a reachable server.
        {Url("/status/404/x"), true, true, "GET"},
        {"http://127.0.0.1:" + std::to_string(THttpTestServer::RefusedPort()) + "/ok", true, false, ""},
        {Url("/ok"), false, false, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Url);
        // Set anew for each row, because it reads the answer from that row.
        Online::SetProbe([&C] { return C.Online; });
        Server->ClearRequests();
        Host.Messages.clear();
        EXPECT_EQ(Downloads->InternetConnectionConditional(C.Url), C.Answer);
        const auto R = Server->Requests();
        ASSERT_EQ(R.size(), C.Method.empty() ? 0u : 1u);
        if (!R.empty()) {
            EXPECT_EQ(R[0].Method, C.Method);
        }
        // A condition that is false is not an error, so not even the refused connection may leave
        // a message.
        EXPECT_TRUE(Host.Messages.empty());
    }
    // The download percentage shows during the test as during a download.
    Online::SetProbe([] { return true; });
    Host.Display = true;
    Host.HelpTexts.clear();
    EXPECT_TRUE(Downloads->InternetConnectionConditional(Url("/ok")));
    // Just the one text of the packet event: the closing 100% and the cleared line that follow a
    // stored download are absent here.
    EXPECT_EQ(Host.HelpTexts, std::vector<std::string>{"Internet Download Progress: 100%"});
}

TEST_F(LoadFiles, ReleasedComponentDuringAndAfterARequest)
{
    // An abort releases the component from inside its own packet event.
    Host.Display = true;
    // Called from within the request, while the component is still at work. A release at this
    // moment has to end the request without the running code touching a destroyed component.
    Host.OnHelpText = [&](const std::string&) { Downloads->ReleaseHttpComponent(); };
    EXPECT_FALSE(Downloads->DownloadWithRetry("M" + Url("/slow/a.txt?chunks=40&delay=0.5")));
    EXPECT_EQ(Downloads->HttpComponent(), nullptr);
    EXPECT_FALSE(TestSupport::Exists(Installed("a.txt")));
    // The first attempt was cut off inside its request and reports that. The second and third find
    // no component at all and give the other text, without a request.
    const auto Errors = Host.Texts(2);
    ASSERT_EQ(Errors.size(), 3u);
    EXPECT_EQ(Errors[0], RequestError("Request aborted"));
    EXPECT_EQ(Errors[1], "Error:Failed to access internet - check your firewall settings");
    // Without a component the condition simply answers false.
    EXPECT_FALSE(Downloads->InternetConnectionConditional(Url("/ok")));
    Downloads->ReleaseHttpComponent();  // once is enough; a second does nothing
}
