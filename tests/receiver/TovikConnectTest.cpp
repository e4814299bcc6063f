// Connecting and closing the link: demo mode, USB without its driver library
// (the USB stand-in's tests have it), an FTP log-on refused, leftovers of
// failed attempts, and the keep-alive.
#include "ApplicationError.h"
#include "FtpServerFixture.h"
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "WinInetFtpClient.h"
#include "ZivodUSB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using LinkFixture::Line;
using Lines = std::vector<std::string>;

namespace {

// Runs TTovik's Connect and CloseConnection in demo, USB and FTP mode and checks the result, the
// log lines and what is left in Link::State. That state is shared: a test can plant a fake
// receiver or a USB transport in it, and the Tovik object of the test then works with it. A
// TLogMark made just before an action limits the comparison to the lines added since. The USB case
// depends on the files beside the program, so it may run itself again as a child process.
const std::string Secret = "s3cr3t-Passw0rd";

// Names are compared without regard to case, so "xp.DLL" counts as "XP.dll". Either library is
// enough for true, whichever of the two a data row asks for.
bool DriverLibrariesPresent()
{
    const QDir Dir(QCoreApplication::applicationDirPath());
    for (const QString& Name : Dir.entryList(QDir::Files))
        if (Name.compare(QStringLiteral("XP.dll"), Qt::CaseInsensitive) == 0 ||
            Name.compare(QStringLiteral("Vista.dll"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

class TTovikConnectTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so a fake link or a Connected
    // flag left by one case cannot decide the next.
    void init() { Link::ResetState(); }
    void DemoModeConnectsWithoutAReceiver();
    void UsbWithoutItsDriverLibrary_data();
    void UsbWithoutItsDriverLibrary();
    void FtpLogOnRefused();
    void ConnectReleasesWhatAFailedAttemptLeft();
    void CloseConnectionClosesOnce();
    void CloseConnectionThatFails();
    void KeepAliveOnlyWhileConnected();
};

void TTovikConnectTest::DemoModeConnectsWithoutAReceiver()
{
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.Connect(TConnectionMode::Demo, false, "", "", "", 21, false, 60));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Drivers initialised correctly"), Line(4, "Communicating with Zivod OK")}));
    // Demo mode reports success without a link: nothing is marked connected, no transport exists,
    // and the keep-alive stays off although 60 seconds were passed.
    QVERIFY(!Link::State().Connected);
    QVERIFY(!Link::State().Transport);
    QVERIFY(!Tovik.KeepAliveTimer->isActive());
}

void TTovikConnectTest::UsbWithoutItsDriverLibrary_data()
{
    QTest::addColumn<bool>("UseVista");
    QTest::newRow("XP") << false;
    QTest::newRow("Vista") << true;
}

// With a library beside the program, the result is that of a child process. The child's folder
// holds just the copied program, so DriverLibrariesPresent() is false there and the child runs the
// direct checks below instead of starting another copy.
void TTovikConnectTest::UsbWithoutItsDriverLibrary()
{
    QFETCH(bool, UseVista);
    if (DriverLibrariesPresent()) {
        // A process looks for the libraries in its own program's folder
        // only, so the case runs in a copy of this program in a folder
        // without them.
        TestSupport::TTempDir Folder;
        const QString Copy = QString::fromStdString(Folder.File("receiver_tovikconnect_test"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), Copy));
        const QString Row = QString::fromLatin1(QTest::currentDataTag());
        QProcess Run;
        Run.setProcessChannelMode(QProcess::MergedChannels);
        // QtTest takes "function:tag", so "UsbWithoutItsDriverLibrary:Vista" runs that one row in
        // the child.
        Run.start(Copy, {QStringLiteral("UsbWithoutItsDriverLibrary:") + Row});
        // False when the child did not start or still runs after 60000 ms, so a hanging child
        // fails the case.
        QVERIFY(Run.waitForFinished(60000));
        const QString Output = QString::fromLocal8Bit(Run.readAll());
        QVERIFY2(Run.exitStatus() == QProcess::NormalExit && Run.exitCode() == 0, qPrintable(Output));
        // An exit code of 0 says that nothing failed, which is also true of a skipped row. The
        // PASS line with the row's tag proves that the row really ran.
        QVERIFY2(Output.contains(QStringLiteral("PASS   : TTovikConnectTest::UsbWithoutItsDriverLibrary(") + Row),
                 qPrintable(Output));
        return;
    }
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.Connect(TConnectionMode::Usb, false, "", "", "", 21, UseVista, 60));
    // The other build is not tried.
    QCOMPARE(Mark.Added(), (Lines{Line(2, "Error: Cannot find chosen DLL file"),
                                  Line(2, "Error: Drivers failed to initialise correctly")}));
    // A failed USB attempt leaves no objects behind, unlike a failed FTP log-on, whose client
    // stays in the state until the next Connect.
    QVERIFY(!Link::State().UsbReceiver);
    QVERIFY(!Link::State().UsbEventHandler);
    QVERIFY(!Link::State().Transport);
}

void TTovikConnectTest::FtpLogOnRefused()
{
    // This server runs and expects another password than Secret, so the attempt gets as far as the
    // log-on and is refused there.
    TestSupport::TFtpServer Server("zivod", "right");
    Server.Start();
    TTovik Tovik;
    LinkFixture::THelpRecorder Help(Tovik);
    QStringList Shown;
    // The text is read from MainMsg while the signal is being handled, so each message is kept
    // even if a later one replaces it.
    connect(&Tovik, &TTovik::ShowMainMsg, [&] { Shown << QString::fromStdString(Tovik.MainMsg); });
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.Connect(TConnectionMode::Ftp, false, "127.0.0.1", "zivod", Secret, Server.Port(), false, 60));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Drivers initialised correctly"),
                                  Line(3, "Trying to open FTP connection to server: \"127.0.0.1\", User: \"zivod\", "
                                          "and port " + std::to_string(Server.Port())),
                                  Line(2, "Error: Failed to log onto server")}));
    QCOMPARE(Help.Texts, Lines{"Attempts will continue for 15-20 seconds if necessary"});
    // Goes through the whole log and not just the lines since the mark.
    for (const std::string& L : Tovik.LogLines())
        QVERIFY(L.find(Secret) == std::string::npos);
    QVERIFY(!Shown.join(QLatin1Char('\n')).contains(QString::fromStdString(Secret)));
    QVERIFY(!Link::State().Connected);
    QVERIFY(!Tovik.KeepAliveTimer->isActive());
}

void TTovikConnectTest::ConnectReleasesWhatAFailedAttemptLeft()
{
    TTovik Tovik;
    // The FTP objects of a failed log-on go with the next attempt.
    QVERIFY(!Tovik.Connect(TConnectionMode::Ftp, false, "127.0.0.1", "u", "p", 1, false, 60));
    // A QPointer turns null when its object is destroyed, so the release can be checked without
    // touching the old client.
    const QPointer<TALWinInetFTPClient> OldClient = Link::State().FtpClient.get();
    QVERIFY(OldClient);
    QVERIFY(!Tovik.Connect(TConnectionMode::Ftp, false, "127.0.0.1", "u", "p", 1, false, 60));
    QVERIFY(OldClient.isNull());
    // The second attempt failed as well and has left a client of its own.
    QVERIFY(Link::State().FtpClient);

    // A session still logged on after a failed check is logged off first.
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    // Calls and Released are taken out of the fake now, because Connect releases the fake and both
    // are read after that.
    const auto Calls = Fake->Calls;
    const auto Released = Fake->Released;
    QVERIFY(Tovik.Connect(TConnectionMode::Demo, false, "", "", "", 21, false, 60));
    // Demo mode opens no transport, so this Close can only belong to the session that was open
    // before.
    QCOMPARE(*Calls, Lines{"Close"});
    QVERIFY(*Released);

    // A USB transport left polling for the device is released.
    Link::State().UsbReceiver = std::make_unique<TZivodUSB>();
    const QPointer<TZivodUSB> OldUsb = Link::State().UsbReceiver.get();
    QVERIFY(Tovik.Connect(TConnectionMode::Demo, false, "", "", "", 21, false, 60));
    QVERIFY(OldUsb.isNull());
}

void TTovikConnectTest::CloseConnectionClosesOnce()
{
    TTovik Tovik;
    // Mode 1 is the USB link and 2 the FTP link.
    for (int Mode : {1, 2}) {
        LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(Mode);
        const auto Released = Fake->Released;
        LinkFixture::TLogMark Mark(Tovik);
        QVERIFY(Tovik.CloseConnection());
        // Closing a closed link succeeds too, but does and logs nothing: the receiver's closing
        // shows as one line for two calls.
        QVERIFY(Tovik.CloseConnection());
        QCOMPARE(Mark.Added(), Lines{Line(1, "Closed Zivod Connection")});
        QVERIFY(!Link::State().Connected);
        // USB ends its link by releasing the transport; FTP keeps its objects
        // for a later Connect.
        QCOMPARE(*Released, Mode == 1);
        // For FTP the transport object still exists here, so it is the cleared Connected flag that
        // makes the query fail.
        QVERIFY(!Tovik.DirectoryExists("#:\\ProgramFiles"));
    }
}

void TTovikConnectTest::CloseConnectionThatFails()
{
    TTovik Tovik;
    LinkFixture::OpenFakeLink(2)->RaiseOnClose = true;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CloseConnection());
    QCOMPARE(Mark.Added(), Lines{Line(2, "Error: Close connection exception failure")});
    // The link still counts as connected after a failed close, so the session is not forgotten.
    QVERIFY(Link::State().Connected);
}

void TTovikConnectTest::KeepAliveOnlyWhileConnected()
{
    std::vector<std::string> Shown;
    // The handler stores a reference to Shown, so it has to be taken out again before this
    // function ends.
    AppError::SetHandler([&](const std::string& Text) { Shown.push_back(Text); });
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    const auto Calls = Fake->Calls;
    // OpenFakeLink does not go through Connect, so the timer is started by hand, with 10 ms in
    // place of seconds to keep the test short.
    Tovik.KeepAliveTimer->setInterval(10);
    Tovik.KeepAliveTimer->start();
    // QTRY_VERIFY keeps the event loop running while it waits; without that the timer could not
    // fire.
    QTRY_VERIFY(Calls->size() >= 2);

    // A refused keep-alive is shown, never thrown into the event loop.
    Fake->RaiseOnKeepAlive = true;
    const size_t Before = Calls->size();
    QTRY_VERIFY(!Shown.empty());
    QCOMPARE(Shown.front(), std::string("keep-alive refused"));

    Fake->RaiseOnKeepAlive = false;
    QVERIFY(Tovik.CloseConnection());
    // Counted after CloseConnection, because closing adds a call of its own.
    const size_t Closed = Calls->size();
    // 100 ms is ten periods of the 10 ms timer, so a timer that still ran would raise the count.
    QTest::qWait(100);
    QCOMPARE(Calls->size(), Closed);
    QVERIFY(Closed > Before);
    AppError::SetHandler(nullptr);
}

QTEST_MAIN(TTovikConnectTest)
#include "TovikConnectTest.moc"
