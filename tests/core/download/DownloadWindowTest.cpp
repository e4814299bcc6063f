// Downloads through the real main window (offscreen) and the test server:
// the texts in the transfer log by level, the percentage in the help line
// during a run, the progress panel and bar, and the released component.
#include "CoreState.h"
#include "Downloads.h"
#include "HttpTestServer.h"
#include "LinkFixture.h"
#include "MainForm.h"
#include "OnlineTest.h"
#include "PackageRun.h"
#include "RichEditWithLinks.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "ZipFixture.h"
#include "ui_MainForm.h"

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using LinkFixture::TLogMark;
using TestSupport::THttpTestServer;

namespace {

const std::string Downloading = "              Downloading latest version from the internet";
const std::string Retry = "About to retry internet download";

// Runs Before ahead of every packet event of the form's HTTP component.
void BeforeEachPacket(TMainForm& Form, std::function<void()> Before)
{
    // The form's own handler is kept and called after Before, so the window still reacts to each
    // packet. Before sees the state ahead of that packet's progress step. Both are copied into the
    // new handler, but what Before captures by reference has to outlive the requests.
    THttpComponent* Http = Form.Downloads->HttpComponent();
    auto Original = Http->OnPacketRead;
    Http->OnPacketRead = [Before, Original](THttpComponent& Sender) {
        Before();
        Original(Sender);
    };
}

std::string Dump(const std::vector<std::string>& Lines)
{
    std::string R;
    for (const auto& L : Lines)
        R += "\n[" + L + "]";
    return R;
}

}  // namespace

class TDownloadWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The settings written at wrap-up stay in the test's folders.
        qputenv("HOME", QByteArray::fromStdString(Home.Folder()));
        // Both variables have to be set before the first form exists, or settings could be read
        // from and written to the user's own folders.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Home.File(".config")));
        Server = std::make_unique<THttpTestServer>();
        Server->AddFile("readme.txt", std::string(6000, 'r'));
        Server->AddFile("plugin.zip", TestSupport::MakeZip({{"Plugin/a.tap", "A"}, {"b.ini", "B"}}));
        // The name says zip but the content does not. Unlike readme.txt it gets as far as the
        // unzip step and fails there.
        Server->AddFile("bad.zip", "not an archive");
    }
    void init()
    {
        // Runs before each test function, because the core state and the online probe are shared
        // by the whole process and would carry over from one test to the next.
        ResetCoreState();
        Core.MsgTime = 0;
        Online::SetProbe([] { return true; });
        Server->ClearRequests();
    }
    void cleanup() { Online::SetProbe(nullptr); }
    void cleanupTestCase() { Server.reset(); }

    void TextsReachTheTransferLogAtTheirLevels();
    void HelpLineShowsThePercentageDuringARun();
    void ProgressPanelGetsItsVisibilityBack();
    void ProgressBarStepsFivePerStoredFileAndOnePerPacket();
    void NothingTouchesTheReleasedComponent();

private:
    std::string Url(const std::string& Path) const { return Server->Url(Path); }

    TestSupport::TTempDir Home;
    std::unique_ptr<THttpTestServer> Server;
};

void TDownloadWindowTest::TextsReachTheTransferLogAtTheirLevels()
{
    // Level 1 stands without indent, level 2 is indented by 6, level 4 by 14.
    const std::string Error404 = "      Error:Failed to access internet with error report \"HTTP error 404 Not Found\" - "
                                 "check your internet connection and firewall settings";
    const std::string Offline =
        "      Error: Internet Explorer appears to be in Offline mode  - please correct and try again";
    // One row is one call of DownloadWithRetry. Lines holds the expected log lines in their order,
    // with "{dir}" for the row's own folder, which is not known yet when the table is built.
    struct TCase {
        std::string Argument;
        bool Online;
        bool SourceIsAFile;
        bool Ok;
        std::vector<std::string> Lines;
    };
    // An empty prefix, "M" and "S" all occur. The rows cover an archive, a plain file, a broken
    // archive, an error status, the offline state and a "Source" folder that cannot be made.
    const TCase Cases[] = {
        {"M " + Url("/files/plugin.zip"), true, false, true,
         {Downloading, "              Unzipping downloaded files",
          "              Successfully unzipped and stored 2 files: Plugin/a.tap, b.ini, "}},
        {"M " + Url("/files/readme.txt"), true, false, true,
         {Downloading, "              Not a zip file - stored as received"}},
        {"M " + Url("/files/bad.zip"), true, false, false,
         {Downloading, "              Unzipping downloaded files", "      Error - Downloaded file is not a valid zip file",
          "      Error: Problem unzipping downloaded files: , or invalid web address", Retry, Downloading}},
        {"M " + Url("/status/404/plugin.zip"), true, false, false,
         {Downloading, Error404, Retry, Downloading, Error404, Retry, Downloading, Error404}},
        {Url("/files/readme.txt"), false, false, false, {Offline, Retry, Offline, Retry, Offline}},
        {"S " + Url("/files/readme.txt"), true, true, false,
         {"              IO failure to make directory {dir}Source/", Downloading}},
    };
    TMainForm Form;
    Form.show();
    for (const TCase& C : Cases) {
        TestSupport::TTempDir Dir;
        Core.InstallDir = Dir.Folder();
        Core.InstallFailed = false;
        // The last row's error text need not hold this row's first one back.
        Core.MessageTimeUp = true;
        // A plain file of that name keeps the folder from being made. The attempt still goes on to
        // the download, so the failure text stands before "Downloading".
        if (C.SourceIsAFile)
            TestSupport::WriteFile(Dir.File("Source"), "a file where the folder would be");
        Online::SetProbe([&C] { return C.Online; });
        const TLogMark Mark(*Form.TovikWindow);
        QCOMPARE(Form.DownloadWithRetry(C.Argument), C.Ok);
        // The return value and the shared failure flag have to agree: exactly the failed downloads
        // set the flag. It was cleared above, so an earlier row cannot leave it set.
        QCOMPARE(Core.InstallFailed, !C.Ok);
        std::vector<std::string> Wanted;
        // L is a copy, because the table is const and the folder has to be put into the line.
        for (std::string L : C.Lines) {
            if (const size_t At = L.find("{dir}"); At != std::string::npos)
                L.replace(At, 5, Dir.Folder());
            Wanted.push_back(L);
        }
        const auto Added = Mark.Added();
        QVERIFY2(TestSupport::ContainsInOrder(Added, Wanted), (C.Argument + Dump(Added)).c_str());
        // The ordered search only proves that the wanted lines are there. This check adds that no
        // download was announced while offline.
        if (!C.Online)
            QCOMPARE(TestSupport::FindLine(Added, "Downloading"), -1);
    }
}

void TDownloadWindowTest::HelpLineShowsThePercentageDuringARun()
{
    // The script's own switch, a whole run in this process.
    for (const bool Display : {true, false}) {
        // The reset in init() ran once for the whole function. Without this one the second run
        // would start with the progress switch that the first run's script turned on.
        ResetCoreState();
        TestSupport::TTempDir Package;
        TestSupport::WriteFile(Package.File("Installer.cfg"),
                               std::string("MsgTime: 0\nTitle: Percent\n") + (Display ? "DisplayProgress: On\n" : "") +
                                   "LoadFiles: M " + Url("/slow/readme.txt") + "\n");
        TMainForm Form;
        std::vector<std::string> Shown;
        connect(Form.HelpLabel, &QTextEdit::textChanged, &Form, [&] {
            std::string T = Form.HelpLabel->PlainText();
            // Leading line breaks in the label would keep the text from matching at position 0
            // below.
            while (!T.empty() && (T.front() == '\n' || T.front() == '\r'))
                T.erase(T.begin());
            // Only percentage texts are kept, and a text equal to the last one kept is dropped,
            // since the signal can come more than once for the same content.
            if (T.rfind("Internet Download Progress: ", 0) == 0 && (Shown.empty() || Shown.back() != T))
                Shown.push_back(T);
        });
        Form.EnableInstallRun(Package.File("Quillon"), {});
        Form.show();
        auto& C = *Form.Controls();
        // The Close button appears at the end of the run. The macro keeps the event loop going
        // while it waits, which the run needs in order to proceed.
        QTRY_VERIFY_WITH_TIMEOUT(!C.CloseButton->isHidden(), 60000);

        const auto& Log = Form.TovikWindow->LogLines();
        QVERIFY2(TestSupport::ContainsInOrder(Log, {Downloading, "              Not a zip file - stored as received",
                                                    "Completed satisfactorily"}),
                 Dump(Log).c_str());
        QCOMPARE(TestSupport::ReadFile(Package.File("readme.txt")), std::string(6000, 'r'));
        // With the display off not even the closing 100% may reach the help line. The remaining
        // checks need recorded texts, so this pass ends here.
        if (!Display) {
            QVERIFY2(Shown.empty(), Dump(Shown).c_str());
            continue;
        }
        QVERIFY(TestSupport::FindLine(Log, "Switching progress display on") >= 0);
        // The packets' percentages as the body arrives, then the full 100%
        // once it is in; the help line is cleared afterwards.
        QVERIFY2(Shown.size() >= 2, Dump(Shown).c_str());
        QCOMPARE(Shown.back(), std::string("Internet Download Progress: 100%"));
        int Last = -1;
        for (const std::string& T : Shown) {
            // "Internet Download Progress: " is 28 characters long, so the number starts at index
            // 28; stoi stops at the "%".
            const int Percent = std::stoi(T.substr(28));
            QVERIFY2(Percent >= Last && Percent <= 100, Dump(Shown).c_str());
            Last = Percent;
        }
        // A first value below 100 proves that a text was shown while the body was still arriving,
        // and not only the closing one.
        QVERIFY2(std::stoi(Shown.front().substr(28)) < 100, Dump(Shown).c_str());
        QVERIFY(Form.HelpLabel->isHidden());
        QVERIFY(C.HelpPanel->isHidden());
    }
}

void TDownloadWindowTest::ProgressPanelGetsItsVisibilityBack()
{
    struct TCase {
        bool PanelShown;
        bool SplashShown;
        std::string Path;
        bool ShownDuring;
    };
    const TCase Cases[] = {
        {false, false, "/slow/readme.txt?chunks=3&delay=0.6", true},
        {true, false, "/slow/readme.txt?chunks=3&delay=0.6", true},
        // Behind the splash screen the panel stays hidden.
        {false, true, "/slow/readme.txt?chunks=3&delay=0.6", false},
        // The error texts show the panel; it is hidden again at the end.
        {false, false, "/status/404/readme.txt", true},
    };
    for (const TCase& C : Cases) {
        TestSupport::TTempDir Dir;
        Core.InstallDir = Dir.Folder();
        TMainForm Form;
        Form.show();
        auto& Ui = *Form.Controls();
        // The starting state is set after show(), so that showing the form cannot change it again.
        Ui.ProgressPanel->setVisible(C.PanelShown);
        Ui.StartLabel->setVisible(C.SplashShown);
        std::vector<bool> During;
        // isHidden() reads the widget's own flag and does not depend on whether its parents are
        // visible, so it tells what the download did to the panel itself.
        BeforeEachPacket(Form, [&] { During.push_back(!Ui.ProgressPanel->isHidden()); });
        Form.DownloadWithRetry("M " + Url(C.Path));
        // Without a recorded packet the loop below would check nothing and the row would pass.
        QVERIFY2(!During.empty(), C.Path.c_str());
        for (const bool Shown : During)
            QCOMPARE(Shown, C.ShownDuring);
        // Compares with the state from before the call. In the first row the panel goes from
        // hidden to shown and back to hidden; in the second it stays shown throughout.
        QCOMPARE(!Ui.ProgressPanel->isHidden(), C.PanelShown);
    }
}

void TDownloadWindowTest::ProgressBarStepsFivePerStoredFileAndOnePerPacket()
{
    TestSupport::TTempDir Dir;
    Core.InstallDir = Dir.Folder();
    TMainForm Form;
    Form.show();
    auto& Ui = *Form.Controls();
    // 0 marks a packet event, any other number a step of the bar.
    std::vector<int> Events;
    // The signal gives the new position, not the step. Keeping the last position turns 10, 11, 16
    // into the steps 1 and 5.
    int Position = Core.ProgressPosition;
    connect(Ui.InstProgressBar1, &QProgressBar::valueChanged, &Form, [&](int Value) {
        Events.push_back(Value - Position);
        Position = Value;
    });
    // The mark is set before the form's own handler moves the bar, so each packet has to show up
    // as 0 followed by 1.
    BeforeEachPacket(Form, [&] { Events.push_back(0); });

    QVERIFY(Form.DownloadWithRetry("M " + Url("/slow/readme.txt?chunks=3&delay=0.6")));
    QVERIFY(Form.DownloadWithRetry("M " + Url("/files/plugin.zip")));
    QVERIFY(!Ui.InstProgressBarPanel->isHidden());

    // The number of packets depends on how the network splits the body, so the expected list is
    // built from the marks that came. For 0 1 0 1 5 0 1 5 the first mark has another mark two
    // places on, so no 5 is due yet. The second has 5 there, which closes the first download, and
    // the third closes the second one.
    std::vector<int> Wanted;
    size_t Download = 0;
    for (size_t I = 0; I < Events.size(); ++I) {
        if (Events[I] != 0)
            continue;
        Wanted.push_back(0);
        Wanted.push_back(1);
        // After the last packet of each download its file is stored.
        if (I + 2 >= Events.size() || Events[I + 2] != 0) {
            Wanted.push_back(5);
            ++Download;
        }
    }
    // Keeps the comparison below meaningful: both downloads must have had a last packet. Although
    // the archive holds two files, its download adds 5 only once.
    QCOMPARE(Download, size_t(2));
    QCOMPARE(Events, Wanted);
}

void TDownloadWindowTest::NothingTouchesTheReleasedComponent()
{
    TestSupport::TTempDir Dir;
    Core.InstallDir = Dir.Folder();
    // The wrap-up writes the log, which should land in the temporary folder as well.
    Core.LogDir = Dir.Folder();
    TMainForm Form;
    Form.show();
    Form.WrapUp();
    QVERIFY(Form.Downloads->HttpComponent() == nullptr);

    const TLogMark Mark(*Form.TovikWindow);
    QVERIFY(!Form.InternetConnectionAnswers(Url("/ok")));
    QVERIFY(!Form.DownloadWithRetry("M " + Url("/files/readme.txt")));
    const auto Added = Mark.Added();
    // The three lines come from the three attempts of DownloadWithRetry. The connection test
    // before them answers false without logging anything, or the count would be 4.
    QCOMPARE(std::count(Added.begin(), Added.end(),
                        std::string("      Error:Failed to access internet - check your firewall settings")),
             std::ptrdiff_t(3));
    QVERIFY(Server->Requests().empty());
    // The close after the wrap-up finds no component to abort.
    QVERIFY(Form.close());
}

// A class with Q_OBJECT inside a .cpp needs the .moc include below; without it the functions
// behind its signals and slots stay undefined.
QTEST_MAIN(TDownloadWindowTest)
#include "DownloadWindowTest.moc"
