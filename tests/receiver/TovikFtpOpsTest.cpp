// What only the FTP transport meets, checked on the server's disk and in its
// command log: PC paths held to their drive folder, a destination listing
// that cannot tell, a server without the firmware folder, the search state
// the link's reset ends. The operations every transport offers are in
// TovikTransportOpsTest.
#include "LinkFixture.h"
#include "LinkFixtureFtp.h"
#include "LinkState.h"

#include <QTest>

#include <algorithm>

using LinkFixture::Line;
using LinkFixture::Payload;
using LinkFixture::TFtpLink;
using Lines = std::vector<std::string>;

class TTovikFtpOpsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        F.Begin();
        F->Server.MakeFolder("/ProgramFiles/Auto Start");
    }
    // Whatever a case did, the password showed nowhere.
    void cleanup() { QVERIFY(F.EndWithoutPassword()); }
    void PcPathsNeverLeaveTheirDriveFolder();
    void AListingThatCannotTellLeavesEveryFileAlone();
    void FirmwareNeedsTheFirmwareFolder();
    void ResetStateEndsTheSearchAndReleasesTheTransports();

private:
    LinkFixture::TFtpCase F;
};

// A ".." stops at the drive's root, as the core's write guard judges the path:
// a transfer never reads or writes beside the drive's folder.
void TTovikFtpOpsTest::PcPathsNeverLeaveTheirDriveFolder()
{
    const std::string Outside = F->HostOf("C:\\..\\..\\outside.tap");
    TestSupport::WriteFile(Outside, "beside the drive");
    F->Server.PutFile("/DataFiles/x.rec", "rec");
    QVERIFY(F->Connect());
    F->Server.ClearCommands();

    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(!F->Tovik.CopyFiles("C:\\..\\..\\outside.tap", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Unable to locate \"outside.tap\" in selected directory"));
    QCOMPARE(F->Commands("STOR"), Lines{});

    QVERIFY(F->Tovik.CopyFiles("#:\\DataFiles\\x.rec", "C:\\Out\\..\\..\\..\\escaped.rec", false, false));
    QCOMPARE(TestSupport::ReadFile(F->HostOf("C:\\escaped.rec")), std::string("rec"));
    QVERIFY(!TestSupport::Exists(F->HostOf("C:\\Out\\..\\..\\..\\escaped.rec")));
}

// A destination listing that fails is no answer: it is asked again for the
// next file, and no file of the receiver is replaced meanwhile.
void TTovikFtpOpsTest::AListingThatCannotTellLeavesEveryFileAlone()
{
    for (const char* Name : {"a.tap", "b.tap"}) {
        F->PcFile(std::string("C:\\Pkg\\") + Name, "from the PC");
        F->Server.PutFile(std::string("/ProgramFiles/") + Name, "on the receiver");
    }
    QVERIFY(F->Connect());
    F->Server.ClearCommands();
    F->Server.Refuse("LIST", 550);
    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(!F->Tovik.CopyFiles("C:\\Pkg\\*.tap", "#:\\ProgramFiles\\", true, false));
    QVERIFY(F->Tovik.TakeUnanswered());
    const Lines Added = Mark.Added();
    for (const char* Name : {"a.tap", "b.tap"}) {
        const std::string Asked = Line(2, std::string("Error: The Zivod did not answer whether #:\\ProgramFiles\\") + Name +
                                              " exists");
        QVERIFY2(std::count(Added.begin(), Added.end(), Asked) == 1, Asked.c_str());
        QCOMPARE(F->ServerFile(std::string("/ProgramFiles/") + Name), std::string("on the receiver"));
    }
    QCOMPARE(F->Commands("LIST").size(), size_t(2));
    QCOMPARE(F->Commands("STOR"), Lines{});
}

// A server without the firmware folder refuses the upload; once the folder
// is there, the same link sends it.
void TTovikFtpOpsTest::FirmwareNeedsTheFirmwareFolder()
{
    const std::string Bytes = Payload("firmware", 400000);
    const std::string Firmware = F->PcFile("C:\\Pkg\\new.tfd", Bytes);
    QVERIFY(F->Connect());
    LinkFixture::TLogMark Refused(F->Tovik);
    QVERIFY(!F->Tovik.LoadFirmware(TConnectionMode::Ftp, Firmware, "C:\\Pkg\\"));
    QCOMPARE(Refused.Added(), (Lines{Line(3, "Firmware download initiated"),
                                     Line(2, "Error: Firmware download to server failure")}));

    F->Server.MakeFolder("/firmware");
    QVERIFY(F->Tovik.LoadFirmware(TConnectionMode::Ftp, Firmware, "C:\\Pkg\\"));
    QCOMPARE(F->ServerFile("/firmware/new.tfd"), Bytes);
}

void TTovikFtpOpsTest::ResetStateEndsTheSearchAndReleasesTheTransports()
{
    for (const char* Name : {"a.tap", "b.tap", "c.tap"})
        F->Server.PutFile(std::string("/ProgramFiles/") + Name, "x");
    QVERIFY(F->Connect());
    std::string Name;
    QVERIFY(Link::State().Transport->FindFirstPresence("#:\\ProgramFiles\\*.tap", Name) == Link::TPresence::Found);
    QVERIFY(Link::State().Transport->FindNext(Name));
    // One match is left of that search; the reset ends it with the link.
    Link::ResetState();
    QVERIFY(!Link::State().Transport);
    QVERIFY(!Link::State().FtpClient);
    QVERIFY(!Link::State().FtpTransport);
    QVERIFY(F->Connect());
    QVERIFY(!Link::State().Transport->FindNext(Name));
}

QTEST_MAIN(TTovikFtpOpsTest)
#include "TovikFtpOpsTest.moc"
