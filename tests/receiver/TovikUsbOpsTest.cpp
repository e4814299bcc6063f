// What only the USB transport meets, against the stand-in's disk: a
// receiver unplugged during a transfer and found again, and a link closed
// while a transfer runs. The operations every transport offers are in
// TovikTransportOpsTest.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TransportRig.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "UsbLinkFixture.h"

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <set>

using LinkFixture::Line;
using LinkFixture::AsLogged;
using LinkFixture::Percentages;
using LinkFixture::Quoted;
using Lines = std::vector<std::string>;
using TestSupport::ReadFile;
using TestSupport::WriteFile;
using UsbLinkFixture::Pattern;
using UsbLinkFixture::TUsbLink;
namespace fs = std::filesystem;

namespace {

// The names in a folder of the stand-in's disk, temporary files included.
std::set<std::string> DiskNames(const TUsbLink& U, const std::string& Folder)
{
    std::set<std::string> Names;
    for (const auto& E : fs::directory_iterator(U.StandIn.DiskPath(Folder)))
        Names.insert(E.path().filename().string());
    return Names;
}

void DirectionRows()
{
    QTest::addColumn<bool>("Upload");
    QTest::newRow("PC to receiver") << true;
    QTest::newRow("receiver to PC") << false;
}

}  // namespace

class TTovikUsbOpsTest : public QObject {
    Q_OBJECT

private slots:
    void ReceiverUnpluggedDuringATransfer_data();
    void ReceiverUnpluggedDuringATransfer();
    void LinkClosedDuringATransfer();
};

void TTovikUsbOpsTest::ReceiverUnpluggedDuringATransfer_data()
{
    DirectionRows();
}

void TTovikUsbOpsTest::ReceiverUnpluggedDuringATransfer()
{
    QFETCH(bool, Upload);
    TUsbLink U("rate=262144");
    TestSupport::TTempDir Pc;
    const std::string Bytes = Pattern(1 << 20);
    WriteFile(Upload ? Pc.File("Big.tap") : U.StandIn.DiskPath("DataFiles/Big.tap"), Bytes);
    QVERIFY(U.Connect());
    const std::string Src = Upload ? Pc.File("Big.tap") : "#:\\DataFiles\\Big.tap";
    const std::string Dst = Upload ? "#:\\ProgramFiles\\" : Pc.Folder();
    const std::string Target = Upload ? "#:\\ProgramFiles\\Big.tap" : AsLogged(Pc.File("Big.tap"));

    // The cable is pulled once the transfer is well under way.
    bool Pulled = false;
    QObject::connect(&U.Tovik, &TTovik::ShowHelpMsg, &U.Tovik, [&] {
        const std::vector<int> P = Percentages({U.Tovik.HelpMsg});
        if (!Pulled && !P.empty() && P[0] >= 10) {
            Pulled = true;
            U.StandIn.SetControl("present=0\nrate=262144");
        }
    });
    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(!U.Tovik.CopyFiles(Src, Dst, false, false));
    QVERIFY(Pulled);
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Failure during copy of " + Quoted("Big.tap", Target)));
    // No partial file on either side.
    QVERIFY(DiskNames(U, "ProgramFiles").empty());
    QCOMPARE(DiskNames(U, "DataFiles"), std::set<std::string>(Upload ? std::set<std::string>{}
                                                                       : std::set<std::string>{"Big.tap"}));
    QCOMPARE(fs::directory_iterator(Pc.Path()) == fs::directory_iterator(), !Upload);
    QVERIFY(!U.DeviceConnected());

    // Plugged in again, the receiver is found by itself and copies work.
    LinkFixture::TLogMark Back(U.Tovik);
    U.StandIn.SetControl("present=1\nrate=0");
    QVERIFY(TestSupport::PumpUntil([&] { return U.DeviceConnected(); }));
    QCOMPARE(Back.Added(), Lines{Line(4, "Zivod device found. Ready to proceed.")});
    QVERIFY(U.Tovik.CopyFiles(Src, Dst, false, false));
    QCOMPARE(ReadFile(Upload ? U.StandIn.DiskPath("ProgramFiles/Big.tap") : Pc.File("Big.tap")), Bytes);
    QVERIFY(U.Errors.empty());
}

void TTovikUsbOpsTest::LinkClosedDuringATransfer()
{
    TUsbLink U("rate=262144");
    TestSupport::TTempDir Pc;
    WriteFile(Pc.File("Big.tap"), Pattern(1 << 20));
    QVERIFY(U.Connect());
    // The user's abort closes the link while the copy waits.
    QObject::connect(&U.Tovik, &TTovik::ShowHelpMsg, &U.Tovik, [&] {
        const std::vector<int> P = Percentages({U.Tovik.HelpMsg});
        if (!P.empty() && P[0] >= 10 && Link::State().Connected)
            U.Tovik.CloseConnection();
    });
    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(!U.Tovik.CopyFiles(Pc.File("Big.tap"), "#:/ProgramFiles/", false, false));
    const Lines Added = Mark.Added();
    QCOMPARE(Lines(Added.end() - 2, Added.end()),
             (Lines{Line(1, "Closed Zivod Connection"),
                    Line(2, "Error: Failure during copy of " + Quoted("Big.tap", "#:\\ProgramFiles\\Big.tap"))}));
    // Releasing the transport stopped the transfer; the library is asked
    // nothing afterwards.
    const Lines Trace = U.StandIn.TraceLines();
    const auto Cancel = std::find(Trace.begin(), Trace.end(), "XP UsbTaskCancel() = 1");
    QVERIFY(Cancel != Trace.end());
    for (auto L = Cancel + 1; L != Trace.end(); ++L)
        QVERIFY2(L->rfind("XP post ", 0) == 0 || L->rfind("XP control", 0) == 0, L->c_str());
    QVERIFY(DiskNames(U, "ProgramFiles").empty());
}

QTEST_MAIN(TTovikUsbOpsTest)
#include "TovikUsbOpsTest.moc"
