// New firmware against a receiver of the test's own: the outside USB tool
// gets the file as one argument, or says why it cannot; an FTP upload that
// is refused, raises or finds the link closed. Test mode and the plain
// loads over each transport are in TovikTransportOpsTest.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <filesystem>

using LinkFixture::Line;
using Lines = std::vector<std::string>;

namespace {

// Calls TTovik::LoadFirmware over USB and FTP and checks the result, the log and what arrived at
// the other end. Over USB the link is closed and TFDN_USB.exe from the base folder is started with
// the file; a recording tool in its place writes its argument to args.txt, so that file also tells
// whether it ran. Over FTP the fake receiver's Calls show the upload. Except in the last test, a
// fake link is opened before each load, because a Tovik that never had a link does nothing and
// reports success.
const std::string Closed = Line(1, "Closed Zivod Connection");

// Firmware loads over USB, each timed: the tool must see the receiver idle.
struct TUsbLoad {
    bool Result;
    Lines Logged;
    qint64 Ms;
};

// A fake link must be open before the call. The time covers the whole of LoadFirmware, including
// any wait between closing the link and starting the tool.
TUsbLoad LoadOverUsb(TTovik& Tovik, const std::string& Firmware, const std::string& BaseDir)
{
    LinkFixture::TLogMark Mark(Tovik);
    QElapsedTimer Clock;
    Clock.start();
    const bool Result = Tovik.LoadFirmware(TConnectionMode::Usb, Firmware, BaseDir);
    // Braced values are evaluated from left to right, so the log is read before the clock.
    return {Result, Mark.Added(), Clock.elapsed()};
}

}  // namespace

class TTovikFirmwareTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Link::ResetState(); }
    void UsbStartsTheToolWithOneArgument();
    void UsbWithoutTheTool();
    void UsbToolThatCannotStart();
    void UsbBaseDirCutBackToItsSeparator();
    void UsbFirmwareThatCannotBeGiven();
    void FtpUploadsOutsideTestMode();
    void ScriptThatNeverConnected();
};

void TTovikFirmwareTest::UsbStartsTheToolWithOneArgument()
{
    TestSupport::TTempDir Dir;
    TestSupport::MakeRecordingTool(Dir.Folder(), "TFDN_USB.exe");
    // The name has spaces and a semicolon, at which a shell or a split command line would break it
    // apart. args.txt must hold it whole, followed by one newline.
    const std::string Firmware = Dir.File("new fw; rm -rf x.tfd");
    TTovik Tovik;
    LinkFixture::OpenFakeLink(1);
    const TUsbLoad Load = LoadOverUsb(Tovik, Firmware, Dir.Folder());
    QVERIFY(Load.Result);
    // The link is closed before the tool is started, so the tool does not meet a receiver still in
    // use.
    QCOMPARE(Load.Logged, (Lines{Closed, Line(3, "Starting \"TFDN_USB.exe\" with selected firmware file")}));
    QVERIFY(TestSupport::Exists(Dir.File("args.txt")));
    QCOMPARE(TestSupport::ReadFile(Dir.File("args.txt")), Firmware + "\n");
}

void TTovikFirmwareTest::UsbWithoutTheTool()
{
    TestSupport::TTempDir Dir;
    // A folder with the tool's name: finding the name is not enough, it has to be a file.
    std::filesystem::create_directories(Dir.File("TFDN_USB.exe"));
    TTovik Tovik;
    LinkFixture::OpenFakeLink(1);
    const TUsbLoad Load = LoadOverUsb(Tovik, Dir.File("fw.tfd"), Dir.Folder());
    QVERIFY(!Load.Result);
    QCOMPARE(Load.Logged, (Lines{Closed, Line(2, "Error: Unable to locate TFDN_USB.exe")}));
    // The wait of at least 4 seconds is spent even though there is no tool to start.
    QVERIFY(Load.Ms >= 4000);
    QVERIFY(!Link::State().Connected);
}

void TTovikFirmwareTest::UsbToolThatCannotStart()
{
    // A tool with a broken interpreter, and a Windows program (as a package
    // or a download brings it) that is not executable here.
    const Lines Failed{Closed, Line(2, "Error: Unable to start TFDN_USB.exe: The .exe file is invalid "
                                       "(non-Microsoft Win32\xAE .exe or error in .exe image).")};
    // Each round has a folder of its own. The first tool may be executed but names an interpreter
    // that does not exist; the second has no execute permission. Both must end in the same log
    // line.
    for (const bool Executable : {true, false}) {
        TestSupport::TTempDir Dir;
        TestSupport::WriteFile(Dir.File("TFDN_USB.exe"), Executable ? "#!/nonexistent/interpreter\n" : "MZ\x90");
        if (Executable)
            std::filesystem::permissions(Dir.File("TFDN_USB.exe"), std::filesystem::perms::owner_all);
        TTovik Tovik;
        LinkFixture::OpenFakeLink(1);
        const TUsbLoad Load = LoadOverUsb(Tovik, Dir.File("fw.tfd"), Dir.Folder());
        QVERIFY(!Load.Result);
        QCOMPARE(Load.Logged, Failed);
    }
}

void TTovikFirmwareTest::UsbBaseDirCutBackToItsSeparator()
{
    // C:\Pack without its separator looks for C:\TFDN_USB.exe.
    TestSupport::TTempDir Prefix;
    const std::string C = Prefix.Path() + "/dosdevices/c:/";
    std::filesystem::create_directories(C + "Pack");
    TestSupport::MakeRecordingTool(C, "TFDN_USB.exe");
    TestSupport::WriteFile(C + "Pack/fw.tfd", "fw");
    setenv("WINEPREFIX", Prefix.Path().c_str(), 1);
    TTovik Tovik;
    LinkFixture::OpenFakeLink(1);
    // The base folder is cut after its last separator, "C:\Pack" to "C:\", which is why the tool
    // was put beside Pack and not in it. The firmware path is not affected.
    const TUsbLoad Load = LoadOverUsb(Tovik, "C:\\Pack\\fw.tfd", "C:\\Pack");
    unsetenv("WINEPREFIX");
    QVERIFY(Load.Result);
    // The tool gets the host path behind "C:\Pack\fw.tfd", not the script path, as a native
    // program could not open the latter.
    QCOMPARE(TestSupport::ReadFile(C + "args.txt"), C + "Pack/fw.tfd\n");
}

void TTovikFirmwareTest::UsbFirmwareThatCannotBeGiven()
{
    // Each failure says what happened; the exception's text is not reused.
    TestSupport::TTempDir Dir, Prefix;
    TestSupport::MakeRecordingTool(Dir.Folder(), "TFDN_USB.exe");
    // The prefix is an empty folder, so no drive Q: can be found in it.
    TestSupport::TScopedEnv Wine("WINEPREFIX", Prefix.Path());
    // Between quotes on a command line, this name would end the first argument and begin a second
    // one, "--flash-all". The load has to be refused instead.
    const std::string Quoted = Dir.File("a\" \"--flash-all");
    const struct {
        std::string Firmware;
        Lines Logged;
    } Cases[] = {
        {Quoted, {Closed, Line(2, "Error: The firmware file name holds a double quote and cannot be given to "
                                  "TFDN_USB.exe: " + Quoted)}},
        // The drive's own message only.
        {"Q:\\fw.tfd", {Closed, Line(2, "Error: The drive of \"Q:\\fw.tfd\" is not available on this computer")}},
    };
    for (const auto& C : Cases) {
        TTovik Tovik;
        LinkFixture::OpenFakeLink(1);
        const TUsbLoad Load = LoadOverUsb(Tovik, C.Firmware, Dir.Folder());
        QVERIFY(!Load.Result);
        QCOMPARE(Load.Logged, C.Logged);
        // The tool is present in both cases, so a missing args.txt means that it was not started.
        QVERIFY(!TestSupport::Exists(Dir.File("args.txt")));
    }
}

void TTovikFirmwareTest::FtpUploadsOutsideTestMode()
{
    TTovik Tovik;
    const Lines Initiated{Line(3, "Firmware download initiated")};
    const Lines Failed{Line(3, "Firmware download initiated"), Line(2, "Error: Firmware download to server failure")};
    // Test mode succeeds without a call to the receiver, even with the link closed. A refused
    // upload does reach the receiver and is in its Calls. With the link closed outside test mode
    // the load fails before any call.
    const struct {
        const char* Name;
        bool TestMode, Connected, Refuse;
        bool Result;
        Lines Logged;
        Lines Calls;
    } Cases[] = {
        {"test mode, link closed", true, false, false, true, Initiated, {}},
        {"upload refused", false, true, true, false, Failed, {"LoadNewFirmware /pkg/fw.tfd"}},
        {"link closed", false, false, false, false, Failed, {}},
    };
    for (const auto& Case : Cases) {
        LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2, Case.TestMode);
        Fake->RefuseFirmware = Case.Refuse;
        // Set after OpenFakeLink, which leaves the link connected and would undo an earlier value.
        Link::State().Connected = Case.Connected;
        LinkFixture::TLogMark Mark(Tovik);
        QVERIFY2(Tovik.LoadFirmware(TConnectionMode::Ftp, "/pkg/fw.tfd", "/pkg/") == Case.Result, Case.Name);
        QVERIFY2(Mark.Added() == Case.Logged, Case.Name);
        QVERIFY2(*Fake->Calls == Case.Calls, Case.Name);
    }

    // The fake raises an exception for this path. It is caught in LoadFirmware and logged with a
    // text that differs from the one for a refusal.
    LinkFixture::OpenFakeLink(2)->Raising.insert("/pkg/fw.tfd");
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.LoadFirmware(TConnectionMode::Ftp, "/pkg/fw.tfd", "/pkg/"));
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Firmware download failure"));
}

void TTovikFirmwareTest::ScriptThatNeverConnected()
{
    TestSupport::TTempDir Dir;
    TestSupport::MakeRecordingTool(Dir.Folder(), "TFDN_USB.exe");
    TTovik Tovik;
    // No link has been opened since init(), so both modes return true with no log line. Less than
    // 1000 ms also rules out the wait of a USB load, and the tool in the folder stays unused.
    for (TConnectionMode Mode : {TConnectionMode::Usb, TConnectionMode::Ftp}) {
        LinkFixture::TLogMark Mark(Tovik);
        QElapsedTimer Clock;
        Clock.start();
        QVERIFY(Tovik.LoadFirmware(Mode, Dir.File("fw.tfd"), Dir.Folder()));
        QVERIFY(Mark.Added().empty());
        QVERIFY(Clock.elapsed() < 1000);
    }
    QVERIFY(!TestSupport::Exists(Dir.File("args.txt")));
}

QTEST_MAIN(TTovikFirmwareTest)
#include "TovikFirmwareTest.moc"
