// Connecting the link over the real USB transport to the stand-in: the device
// present, absent, blind to one build, failing its identification, arriving
// by notice or by polling; a retry after a failed attempt. Test mode's folder
// is in TovikTransportOpsTest, with the other transports'.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "UsbLinkFixture.h"
#include "ZivodUSB.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <initializer_list>

using LinkFixture::Line;
using Lines = std::vector<std::string>;
using UsbLinkFixture::TUsbLink;

namespace {

// One attempt's wait for the device: 1 s before detection, then 3000 ms.
constexpr qint64 AttemptMs = 1000 + 3000;

const Lines Drivers{Line(4, "Drivers initialised correctly")};
const Lines Found{Line(4, "Zivod device found. Ready to proceed.")};
const Lines TimedOut{Line(2, "Error: Unable to connect to receiver. Timeout reached.")};
const Lines Checked{Line(3, "Checking communication with the Zivod"), Line(4, "Found USB driver DLL."),
                    Line(2, "Checking communication with the Zivod"),
                    Line(4, "Checking existence of directory #:\\ProgramFiles"),
                    Line(4, "Communicating with Zivod OK")};
const Lines Unable{Line(2, "Error: Unable to find Zivod - check Zivod is on, USB cable connected, and VERIDE has "
                           "been closed")};

Lines Fallback(bool FromVista)
{
    return {Line(2, FromVista ? "Failed to establish USB connection with Vista DLL - will try the XP DLL"
                              : "Failed to establish USB connection with XP DLL - will try the Vista DLL")};
}

// The opening lines of one build; Waits: the device was not there at once.
Lines Opening(bool Waits)
{
    Lines L{Line(3, "Trying to open direct USB connection to Zivod"), Line(4, "Trying to detect Zivod device...")};
    if (Waits)
        L.push_back(Line(4, "Waiting for Zivod device..."));
    return L;
}

Lines Join(std::initializer_list<Lines> Parts)
{
    Lines All;
    for (const Lines& P : Parts)
        All.insert(All.end(), P.begin(), P.end());
    return All;
}

const char* Build(bool UseVista) { return UseVista ? "Vista" : "XP"; }

// When each status text was reported, in ms from the recorder's start.
class TReportTimes : public QObject {
public:
    explicit TReportTimes(TTovik& Tovik)
    {
        Clock.start();
        connect(&Tovik, &TTovik::ShowMainMsg, this,
                [this, &Tovik] { Times.emplace_back(Tovik.MainMsg, Clock.elapsed()); });
    }
    // The time of the N-th report (from 0) whose text ends with Text.
    qint64 At(const std::string& Text, int N = 0) const
    {
        for (const auto& [Msg, Ms] : Times)
            if (Msg.size() >= Text.size() && Msg.compare(Msg.size() - Text.size(), Text.size(), Text) == 0 && N-- == 0)
                return Ms;
        return -1;
    }

private:
    QElapsedTimer Clock;
    std::vector<std::pair<std::string, qint64>> Times;
};

}  // namespace

class TTovikUsbConnectTest : public QObject {
    Q_OBJECT

private slots:
    void DevicePresent_data();
    void DevicePresent();
    void DeviceAbsent_data();
    void DeviceAbsent();
    void BuildBlindToTheDeviceFallsBack();
    void DeviceThatFailsIdentification();
    void DeviceArrivesDuringTheWait_data();
    void DeviceArrivesDuringTheWait();
    void RetryReleasesWhatTheFailedAttemptLeft();
};

void TTovikUsbConnectTest::DevicePresent_data()
{
    QTest::addColumn<bool>("UseVista");
    QTest::newRow("XP") << false;
    QTest::newRow("Vista") << true;
}

void TTovikUsbConnectTest::DevicePresent()
{
    QFETCH(bool, UseVista);
    TUsbLink U;
    QSignalSpy Signalled(&U.Tovik, &TTovik::SendUsbConnectedMsg);
    LinkFixture::TLogMark Mark(U.Tovik);
    QElapsedTimer Clock;
    Clock.start();
    QVERIFY(U.Connect(false, UseVista));
    // Found during the open: the 3000 ms are not waited out.
    QVERIFY(Clock.elapsed() < AttemptMs);
    QCOMPARE(Mark.Added(), Join({Drivers, Opening(false), Found, Checked}));
    QCOMPARE(Signalled.count(), 1);
    QVERIFY(Link::State().Connected);
    QVERIFY(U.DeviceConnected());
    QVERIFY(!U.Tovik.KeepAliveTimer->isActive());
    const std::string B = Build(UseVista);
    QCOMPARE(U.StandIn.TraceWith(B + " StartPnpNotice(sink) = 1").size(), size_t(1));
    QVERIFY(U.StandIn.TraceWith(Build(!UseVista)).empty());
    QVERIFY(U.StandIn.TraceWith("TryDeviceOpen").empty());
    QVERIFY(U.Errors.empty());
}

void TTovikUsbConnectTest::DeviceAbsent_data()
{
    QTest::addColumn<bool>("UseVista");
    QTest::newRow("XP first") << false;
    QTest::newRow("Vista first") << true;
}

void TTovikUsbConnectTest::DeviceAbsent()
{
    QFETCH(bool, UseVista);
    TUsbLink U("present=0");
    LinkFixture::THelpRecorder Help(U.Tovik);
    LinkFixture::TLogMark Mark(U.Tovik);
    TReportTimes Times(U.Tovik);
    QVERIFY(!U.Connect(false, UseVista));
    QCOMPARE(Mark.Added(),
             Join({Drivers, Opening(true), TimedOut, Fallback(UseVista), Opening(true), TimedOut, Unable}));
    // Each build: a second's delay, then 3000 ms of waiting for the device.
    for (int N : {0, 1}) {
        QVERIFY(Times.At("Trying to detect Zivod device...", N) - Times.At("connection to Zivod", N) >= 1000);
        QVERIFY(Times.At("Timeout reached.", N) - Times.At("Trying to detect Zivod device...", N) >= 3000);
    }
    QCOMPARE(Help.Texts, Lines{"If you correct the problem installation will proceed"});
    // Both builds looked for the device.
    QCOMPARE(U.StandIn.TraceWith("XP StartPnpNotice(sink) = 0").size(), size_t(1));
    QCOMPARE(U.StandIn.TraceWith("Vista StartPnpNotice(sink) = 0").size(), size_t(1));
    QVERIFY(!Link::State().Connected);

    // No transport is left, and nothing polls for the device any more.
    QVERIFY(!Link::State().UsbReceiver);
    QVERIFY(!Link::State().Transport);
    U.StandIn.ClearTrace();
    QTest::qWait(1500);
    QVERIFY(U.StandIn.TraceWith("TryDeviceOpen").empty());

    // Once the receiver is there, the next attempt finds it.
    U.StandIn.SetControl("");
    LinkFixture::TLogMark Retry(U.Tovik);
    QVERIFY(U.Connect(false, UseVista));
    QCOMPARE(Retry.Added(), Join({Drivers, Opening(false), Found, Checked}));
}

void TTovikUsbConnectTest::BuildBlindToTheDeviceFallsBack()
{
    TUsbLink U("blind=XP");
    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(U.Connect());
    // The XP attempt had found nothing, so there was no link to close.
    QCOMPARE(Mark.Added(), Join({Drivers, Opening(true), TimedOut, Fallback(false), Opening(false), Found, Checked}));
    QVERIFY(U.DeviceConnected());
    // The Vista build carries the link now.
    U.StandIn.ClearTrace();
    QVERIFY(U.Tovik.DirectoryExists("#:\\DataFiles"));
    QVERIFY(!U.StandIn.TraceWith("Vista UsbCommandSend(0x1002").empty());
    QVERIFY(U.StandIn.TraceWith("XP ").empty());
}

void TTovikUsbConnectTest::DeviceThatFailsIdentification()
{
    TUsbLink U("idfail=1");
    LinkFixture::TLogMark Mark(U.Tovik);
    TReportTimes Times(U.Tovik);
    QVERIFY(!U.Connect());
    // The device announces itself at once, so nobody waits "for" it; its
    // failed identification runs into the time-out all the same.
    QCOMPARE(Mark.Added(),
             Join({Drivers, Opening(false), TimedOut, Fallback(false), Opening(false), TimedOut, Unable}));
    for (int N : {0, 1})
        QVERIFY(Times.At("Timeout reached.", N) - Times.At("Trying to detect Zivod device...", N) >= 3000);
    QCOMPARE(U.Errors, (Lines{"Can not connect to Receiver.", "Can not connect to Receiver."}));
    // Four tries per build, then no more.
    QCOMPARE(U.StandIn.TraceWith("XP GetDeviceVidPid() = 0").size(), size_t(4));
    QCOMPARE(U.StandIn.TraceWith("Vista GetDeviceVidPid() = 0").size(), size_t(4));
    QVERIFY(U.StandIn.TraceWith("UsbCommandSend").empty());
}

void TTovikUsbConnectTest::DeviceArrivesDuringTheWait_data()
{
    QTest::addColumn<bool>("Pnp");
    QTest::newRow("arrival notice") << true;
    QTest::newRow("polling without notices") << false;
}

void TTovikUsbConnectTest::DeviceArrivesDuringTheWait()
{
    QFETCH(bool, Pnp);
    const std::string Notices = Pnp ? "" : "\npnp=0";
    TUsbLink U("present=0" + Notices);
    // Plugged in a little after detection has started.
    QTimer::singleShot(1300, &U.Tovik, [&] { U.StandIn.SetControl("present=1" + Notices); });
    LinkFixture::TLogMark Mark(U.Tovik);
    QElapsedTimer Clock;
    Clock.start();
    QVERIFY(U.Connect());
    QVERIFY(Clock.elapsed() < AttemptMs);
    QCOMPARE(Mark.Added(), Join({Drivers, Opening(true), Found, Checked}));
    QCOMPARE(U.StandIn.TraceWith("post arrival").size(), size_t(Pnp ? 1 : 0));
    QCOMPARE(U.StandIn.TraceWith("XP DeviceArrival(NULL) = 1").size(), size_t(Pnp ? 0 : 1));
    QVERIFY(U.StandIn.TraceWith("Vista").empty());
}

void TTovikUsbConnectTest::RetryReleasesWhatTheFailedAttemptLeft()
{
    // Found but without "#:\ProgramFiles": the last build's transport stays.
    TUsbLink U("", false);
    QVERIFY(!U.Connect());
    const QPointer<TZivodUSB> Left = Link::State().UsbReceiver.get();
    QVERIFY(Left);

    std::filesystem::create_directories(U.StandIn.DiskPath("ProgramFiles"));
    U.StandIn.ClearTrace();
    QVERIFY(U.Connect());
    QVERIFY(Left.isNull());
    QVERIFY(U.DeviceConnected());
    // The new link is the XP build's; the one left behind is asked nothing.
    QVERIFY(U.StandIn.TraceWith("Vista UsbCommandSend").empty());
}

QTEST_MAIN(TTovikUsbConnectTest)
#include "TovikUsbConnectTest.moc"
