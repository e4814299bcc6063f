// Receiver operations of the link over the real FTP transport: folder and
// file tests, folders, deletes, copies each way with wildcards, reset and
// firmware, checked on the server's disk and in its command log.
#include "LinkFixture.h"
#include "LinkFixtureFtp.h"
#include "LinkState.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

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
    void FolderOperations();
    void FileExistsGoesByTheExactName();
    void DeleteOneFileAndByWildcard();
    void UploadToAFolderAFileAndTheRoot_data();
    void UploadToAFolderAFileAndTheRoot();
    void UploadKeepsAnExistingFileWhenAsked();
    void DownloadReplacesThePcFile();
    void ReceiverToReceiverThroughTheTemporaryFile();
    void PcPathsNeverLeaveTheirDriveFolder();
    void WildcardCopiesEachWay();
    void AWildcardCopyListsItsDestinationOnce();
    void AListingThatCannotTellLeavesEveryFileAlone();
    void ResetSendsSiteRebootOutsideTestMode();
    void FirmwareGoesToTheFirmwareFolder();
    void TestModeRedirectsAndLeavesTheRealFolder();
    void ResetStateEndsTheSearchAndReleasesTheTransports();

private:
    LinkFixture::TFtpCase F;
};

void TTovikFtpOpsTest::FolderOperations()
{
    F->Server.MakeFolder("/ProgramFiles/Old");
    F->Server.MakeFolder("/ProgramFiles/Full");
    F->Server.PutFile("/ProgramFiles/Full/keep.tap", "kept");
    QVERIFY(F->Connect());
    const struct {
        const char* What;
        std::function<bool(TTovik&)> Op;
        bool Result;
        std::string Logged;
    } Cases[] = {
        {"folder", [](TTovik& T) { return T.DirectoryExists("#:\\ProgramFiles\\Auto Start"); }, true,
         "Checking existence of directory #:\\ProgramFiles\\Auto Start"},
        {"folder with separator", [](TTovik& T) { return T.DirectoryExists("#:/ProgramFiles/"); }, true,
         "Checking existence of directory #:\\ProgramFiles\\"},
        {"other letter case", [](TTovik& T) { return T.DirectoryExists("#:\\programfiles"); }, false,
         "Checking existence of directory #:\\programfiles"},
        {"missing folder", [](TTovik& T) { return T.DirectoryExists("#:\\Missing"); }, false,
         "Checking existence of directory #:\\Missing"},
        {"make", [](TTovik& T) { return T.CreateDir("#:\\ProgramFiles\\New"); }, true,
         "Creating directory #:\\ProgramFiles\\New"},
        {"make with separator", [](TTovik& T) { return T.CreateDir("#:/ProgramFiles/Newer/"); }, true,
         "Creating directory #:\\ProgramFiles\\Newer\\"},
        {"make what exists", [](TTovik& T) { return T.CreateDir("#:\\ProgramFiles\\New"); }, false,
         "Creating directory #:\\ProgramFiles\\New"},
        {"make in a missing folder", [](TTovik& T) { return T.CreateDir("#:\\Missing\\New"); }, false,
         "Creating directory #:\\Missing\\New"},
        {"remove with separator", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles\\Old\\"); }, false,
         "Deleting directory #:\\ProgramFiles\\Old\\"},
        {"remove", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles\\Old"); }, true,
         "Deleting directory #:\\ProgramFiles\\Old"},
        {"remove a full folder", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles\\Full"); }, false,
         "Deleting directory #:\\ProgramFiles\\Full"},
    };
    for (const auto& Case : Cases) {
        LinkFixture::TLogMark Mark(F->Tovik);
        QVERIFY2(Case.Op(F->Tovik) == Case.Result, Case.What);
        QVERIFY2(Mark.Added() == Lines{Line(4, Case.Logged)}, Case.What);
    }
    QVERIFY(F->OnServer("/ProgramFiles/New"));
    QVERIFY(F->OnServer("/ProgramFiles/Newer"));
    QVERIFY(!F->OnServer("/ProgramFiles/Old"));
    QCOMPARE(F->ServerFile("/ProgramFiles/Full/keep.tap"), std::string("kept"));
}

void TTovikFtpOpsTest::FileExistsGoesByTheExactName()
{
    F->Server.PutFile("/ProgramFiles/MyTap.tap", "1");
    F->Server.PutFile("/root.tap", "1");
    QVERIFY(F->Connect());
    const struct {
        const char* Path;
        bool Found;
        std::string Logged;
    } Cases[] = {
        {"#:\\ProgramFiles\\MyTap.tap", true, "Found file #:\\ProgramFiles\\MyTap.tap"},
        {"#:/ProgramFiles/MyTap.tap", true, "Found file #:\\ProgramFiles\\MyTap.tap"},
        {"#:\\ProgramFiles\\mytap.tap", false, "#:\\ProgramFiles\\mytap.tap not found"},
        {"#:\\ProgramFiles\\MyTap", false, "#:\\ProgramFiles\\MyTap not found"},
        {"#:\\root.tap", true, "Found file #:\\root.tap"},
        {"#:\\ProgramFiles\\Auto Start", false, "#:\\ProgramFiles\\Auto Start not found"},
    };
    for (const auto& Case : Cases) {
        LinkFixture::TLogMark Mark(F->Tovik);
        QVERIFY2(F->Tovik.FileExists(Case.Path) == Case.Found, Case.Path);
        QVERIFY2(Mark.Added() == Lines{Line(4, Case.Logged)}, Case.Path);
    }
}

void TTovikFtpOpsTest::DeleteOneFileAndByWildcard()
{
    for (const char* Name : {"a.tap", "b.tap", "c.ini", "single.tap"})
        F->Server.PutFile(std::string("/ProgramFiles/") + Name, Name);
    F->Server.PutFile("/ProgramFiles/Auto Start/d.tap", "d");
    QVERIFY(F->Connect());

    QVERIFY(F->Tovik.DeleteFiles("#:/ProgramFiles/single.tap", false));
    QVERIFY(!F->OnServer("/ProgramFiles/single.tap"));
    QVERIFY(!F->Tovik.DeleteFiles("#:\\ProgramFiles\\single.tap", false));

    F->Server.ClearCommands();
    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(F->Tovik.DeleteFiles("#:\\ProgramFiles\\*.tap", false));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Deleting file(s) #:\\ProgramFiles\\*.tap"),
                                  Line(4, "Checking existence of directory #:\\ProgramFiles"),
                                  Line(5, "Deleting file #:\\ProgramFiles\\a.tap"),
                                  Line(5, "Deleting file #:\\ProgramFiles\\b.tap")}));
    QCOMPARE(F->Commands("DELE"), (Lines{"DELE /ProgramFiles/a.tap", "DELE /ProgramFiles/b.tap"}));
    QVERIFY(F->OnServer("/ProgramFiles/c.ini"));
    QVERIFY(F->OnServer("/ProgramFiles/Auto Start/d.tap"));

    // Nothing left to match.
    QVERIFY(!F->Tovik.DeleteFiles("#:\\ProgramFiles\\*.tap", false));
    QVERIFY(F->Tovik.DeleteFiles("#:\\ProgramFiles\\*.tap", true));
}

void TTovikFtpOpsTest::UploadToAFolderAFileAndTheRoot_data()
{
    QTest::addColumn<bool>("DrivePath");
    QTest::addColumn<QString>("Dst");
    QTest::addColumn<QString>("Stored");
    const auto Row = [](const char* Name, bool Drive, const char* Dst, const char* Stored) {
        QTest::newRow(Name) << Drive << QString::fromUtf8(Dst) << QString::fromUtf8(Stored);
    };
    Row("drive path to a folder", true, "#:\\ProgramFiles\\", "/ProgramFiles/a.tap");
    Row("drive path to a file", true, "#:\\ProgramFiles\\New.tap", "/ProgramFiles/New.tap");
    Row("drive path to the root", true, "#:\\", "/a.tap");
    Row("drive path to a folder with a blank", true, "#:/ProgramFiles/Auto Start/", "/ProgramFiles/Auto Start/a.tap");
    Row("host path to a folder", false, "#:/ProgramFiles/", "/ProgramFiles/a.tap");
    Row("host path to the root", false, "#:/", "/a.tap");
}

void TTovikFtpOpsTest::UploadToAFolderAFileAndTheRoot()
{
    QFETCH(bool, DrivePath);
    QFETCH(QString, Dst);
    QFETCH(QString, Stored);
    const std::string Bytes = Payload("upload", 300000);
    TestSupport::TTempDir Install;
    const std::string Src = DrivePath ? F->PcFile("C:\\Pkg\\a.tap", Bytes) : Install.File("a.tap");
    if (!DrivePath)
        TestSupport::WriteFile(Src, Bytes);
    QVERIFY(F->Connect());
    F->Server.ClearCommands();
    LinkFixture::THelpRecorder Help(F->Tovik);
    LinkFixture::TLogMark Mark(F->Tovik);

    QVERIFY(F->Tovik.CopyFiles(Src, Dst.toStdString(), false, false));
    QCOMPARE(F->ServerFile(Stored.toStdString()), Bytes);
    QCOMPARE(F->Commands("STOR"), Lines{"STOR " + Stored.toStdString()});
    // One transfer that is over when the call returns.
    QCOMPARE(Help.Texts, (Lines{"Copy 0% complete", "Copy 100% complete"}));

    const std::string Target = LinkFixture::AsLogged(Dst.toStdString()) +
                               (Dst.endsWith(QLatin1Char('\\')) || Dst.endsWith(QLatin1Char('/')) ? "a.tap" : "");
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) " + LinkFixture::AsLogged(Src) + " to " +
                                              LinkFixture::AsLogged(Dst.toStdString())),
                                  Line(4, Target + " not found"), Line(4, "Copying \"a.tap\" to \"" + Target + "\""),
                                  Line(4, "Successfully copied \"a.tap\" to \"" + Target + "\"")}));
}

void TTovikFtpOpsTest::UploadKeepsAnExistingFileWhenAsked()
{
    F->Server.PutFile("/ProgramFiles/a.tap", "on the receiver");
    const std::string Src = F->PcFile("C:\\Pkg\\a.tap", "from the PC");
    QVERIFY(F->Connect());
    F->Server.ClearCommands();
    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(F->Tovik.CopyFiles(Src, "#:\\ProgramFiles\\", true, false));
    QCOMPARE(Mark.Added().back(), Line(4, "#:\\ProgramFiles\\a.tap already exists and not overwritten"));
    QCOMPARE(F->Commands("STOR"), Lines{});
    QCOMPARE(F->ServerFile("/ProgramFiles/a.tap"), std::string("on the receiver"));

    QVERIFY(F->Tovik.CopyFiles(Src, "#:\\ProgramFiles\\", false, false));
    QCOMPARE(F->ServerFile("/ProgramFiles/a.tap"), std::string("from the PC"));
}

void TTovikFtpOpsTest::DownloadReplacesThePcFile()
{
    const std::string Bytes = Payload("recording", 500000);
    F->Server.PutFile("/DataFiles/x.rec", Bytes);
    F->PcFile("C:\\Out\\x.rec", "an older file");
    QVERIFY(F->Connect());
    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(F->Tovik.CopyFiles("#:/DataFiles/x.rec", "C:\\Out\\", false, false));
    QCOMPARE(TestSupport::ReadFile(F->HostOf("C:\\Out\\x.rec")), Bytes);
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) #:\\DataFiles\\x.rec to C:\\Out\\"),
                                  Line(4, "Found file #:\\DataFiles\\x.rec"),
                                  Line(4, "Copying \"x.rec\" to \"C:\\Out\\x.rec\""),
                                  Line(4, "Successfully copied \"x.rec\" to \"C:\\Out\\x.rec\"")}));
    QCOMPARE(F->Commands("RETR"), Lines{"RETR /DataFiles/x.rec"});

    // A source the receiver does not have is never asked for.
    LinkFixture::TLogMark Missing(F->Tovik);
    QVERIFY(!F->Tovik.CopyFiles("#:\\DataFiles\\none.rec", "C:\\Out\\", false, false));
    QCOMPARE(Missing.Added().back(), Line(2, "Error: Unable to locate \"none.rec\" in selected directory"));
    QCOMPARE(F->Commands("RETR").size(), size_t(1));
}

void TTovikFtpOpsTest::ReceiverToReceiverThroughTheTemporaryFile()
{
    const std::string Temp = QCoreApplication::applicationDirPath().toStdString() + "/VorqTovik.tmp";
    std::remove(Temp.c_str());
    const std::string Bytes = Payload("within", 200000);
    F->Server.PutFile("/DataFiles/x.rec", Bytes);
    QVERIFY(F->Connect());
    F->Server.ClearCommands();
    QVERIFY(F->Tovik.CopyFiles("#:\\DataFiles\\x.rec", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(F->ServerFile("/ProgramFiles/x.rec"), Bytes);
    QCOMPARE(F->ServerFile("/DataFiles/x.rec"), Bytes);
    QCOMPARE(F->Commands("RETR"), Lines{"RETR /DataFiles/x.rec"});
    QCOMPARE(F->Commands("STOR"), Lines{"STOR /ProgramFiles/x.rec"});
    QVERIFY(!TestSupport::Exists(Temp));
}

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

void TTovikFtpOpsTest::WildcardCopiesEachWay()
{
    for (const char* Name : {"b.tap", "a.tap", "c.txt"})
        F->PcFile(std::string("C:\\Pkg\\") + Name, Payload(Name, 70000));
    F->Server.PutFile("/r1.tap", Payload("r1", 1000));
    F->Server.PutFile("/r2.TAP", Payload("r2", 1000));
    F->PcFile("C:\\Back\\placeholder", "");
    QVERIFY(F->Connect());

    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(F->Tovik.CopyFiles("C:\\Pkg\\*.tap", "#:\\ProgramFiles\\", false, false));
    for (const char* Name : {"a.tap", "b.tap"})
        QCOMPARE(F->ServerFile(std::string("/ProgramFiles/") + Name), Payload(Name, 70000));
    QVERIFY(!F->OnServer("/ProgramFiles/c.txt"));
    QCOMPARE(Mark.Added().at(1), Line(4, "Copying file from C:\\Pkg\\a.tap to #:\\ProgramFiles\\"));
    QCOMPARE(Mark.Added().back(), Line(5, "Successfully copied \"b.tap\" to \"#:\\ProgramFiles\\b.tap\""));

    // Back from the receiver, and from its root; its masks keep letter case.
    QVERIFY(F->Tovik.CopyFiles("#:\\ProgramFiles\\*.tap", "C:\\Back\\", false, false));
    QVERIFY(F->Tovik.CopyFiles("#:\\*.tap", "C:\\Back\\", false, false));
    for (const char* Name : {"a.tap", "b.tap"})
        QCOMPARE(TestSupport::ReadFile(F->HostOf(std::string("C:\\Back\\") + Name)), Payload(Name, 70000));
    QCOMPARE(TestSupport::ReadFile(F->HostOf("C:\\Back\\r1.tap")), Payload("r1", 1000));
    QVERIFY(!TestSupport::Exists(F->HostOf("C:\\Back\\r2.TAP")));

    // Within the receiver.
    QVERIFY(F->Tovik.CopyFiles("#:\\ProgramFiles\\*.tap", "#:\\DataFiles\\", false, false));
    for (const char* Name : {"a.tap", "b.tap"})
        QCOMPARE(F->ServerFile(std::string("/DataFiles/") + Name), Payload(Name, 70000));
}

// One listing of the destination serves the whole command: each file's test
// says what it said before, a file already there stays when asked, and
// after the first upload each file costs its data connection and its STOR.
void TTovikFtpOpsTest::AWildcardCopyListsItsDestinationOnce()
{
    const std::vector<std::string> Names{"a.tap", "b.tap", "c.tap", "d.tap"};
    for (const std::string& Name : Names)
        F->PcFile("C:\\Pkg\\" + Name, Payload(Name, 3000));
    F->Server.PutFile("/ProgramFiles/b.tap", "on the receiver");
    QVERIFY(F->Connect());
    F->Server.ClearCommands();
    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(F->Tovik.CopyFiles("C:\\Pkg\\*.tap", "#:\\ProgramFiles\\", true, false));

    const std::string Dst = "#:\\ProgramFiles\\";
    Lines Expected{Line(4, "Copying File(s) C:\\Pkg\\*.tap to " + Dst)};
    for (const std::string& Name : Names) {
        Expected.push_back(Line(4, "Copying file from C:\\Pkg\\" + Name + " to " + Dst));
        if (Name == "b.tap") {
            Expected.push_back(Line(4, "Found file " + Dst + Name));
            Expected.push_back(Line(4, Dst + Name + " already exists and not overwritten"));
            continue;
        }
        Expected.push_back(Line(4, Dst + Name + " not found"));
        Expected.push_back(Line(5, "Copying \"" + Name + "\" to \"" + Dst + Name + "\""));
        Expected.push_back(Line(5, "Successfully copied \"" + Name + "\" to \"" + Dst + Name + "\""));
    }
    QCOMPARE(Mark.Added(), Expected);
    QCOMPARE(F->ServerFile("/ProgramFiles/b.tap"), std::string("on the receiver"));
    for (const char* Name : {"a.tap", "c.tap", "d.tap"})
        QCOMPARE(F->ServerFile(std::string("/ProgramFiles/") + Name), Payload(Name, 3000));

    const Lines Sent = F->Commands();
    QCOMPARE(F->Commands("LIST"), Lines{"LIST"});
    QCOMPARE(F->Commands("STOR"), (Lines{"STOR /ProgramFiles/a.tap", "STOR /ProgramFiles/c.tap",
                                         "STOR /ProgramFiles/d.tap"}));
    const auto First = std::find(Sent.begin(), Sent.end(), "STOR /ProgramFiles/a.tap");
    for (auto It = First + 1; It != Sent.end(); ++It)
        QVERIFY2(It->rfind("EPRT ", 0) == 0 || It->rfind("STOR ", 0) == 0, It->c_str());

    // The next command lists again: what it finds is what the first one put there.
    LinkFixture::TLogMark Again(F->Tovik);
    QVERIFY(F->Tovik.CopyFiles("C:\\Pkg\\a.tap", Dst, true, false));
    QCOMPARE(Again.Added().back(), Line(4, Dst + "a.tap already exists and not overwritten"));
    QCOMPARE(F->Commands("LIST").size(), size_t(2));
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

void TTovikFtpOpsTest::ResetSendsSiteRebootOutsideTestMode()
{
    for (bool TestMode : {false, true}) {
        QVERIFY(F->Connect(TestMode));
        F->Server.ClearCommands();
        LinkFixture::TLogMark Mark(F->Tovik);
        QVERIFY(F->Tovik.ResetZivod());
        QVERIFY(Mark.Added().empty());
        QCOMPARE(F->Commands(), TestMode ? Lines{} : Lines{"SITE REBOOT"});
    }
}

void TTovikFtpOpsTest::FirmwareGoesToTheFirmwareFolder()
{
    const std::string Bytes = Payload("firmware", 400000);
    const std::string Firmware = F->PcFile("C:\\Pkg\\new.tfd", Bytes);
    QVERIFY(F->Connect());

    // Without the folder on the server.
    LinkFixture::TLogMark Refused(F->Tovik);
    QVERIFY(!F->Tovik.LoadFirmware(TConnectionMode::Ftp, Firmware, "C:\\Pkg\\"));
    QCOMPARE(Refused.Added(), (Lines{Line(3, "Firmware download initiated"),
                                     Line(2, "Error: Firmware download to server failure")}));

    F->Server.MakeFolder("/firmware");
    LinkFixture::TLogMark Mark(F->Tovik);
    QVERIFY(F->Tovik.LoadFirmware(TConnectionMode::Ftp, Firmware, "C:\\Pkg\\"));
    QCOMPARE(Mark.Added(), Lines{Line(3, "Firmware download initiated")});
    QCOMPARE(F->ServerFile("/firmware/new.tfd"), Bytes);
    QCOMPARE(F->Commands("STOR"), Lines{"STOR /firmware/new.tfd"});

    // Test mode uploads nothing.
    std::remove(F->Server.HostPath("/firmware/new.tfd").c_str());
    QVERIFY(F->Connect(true));
    F->Server.ClearCommands();
    QVERIFY(F->Tovik.LoadFirmware(TConnectionMode::Ftp, Firmware, "C:\\Pkg\\"));
    QCOMPARE(F->Commands(), Lines{});
    QVERIFY(!F->OnServer("/firmware/new.tfd"));
}

void TTovikFtpOpsTest::TestModeRedirectsAndLeavesTheRealFolder()
{
    const std::string Src = F->PcFile("C:\\Pkg\\a.tap", "test install");
    QVERIFY(F->Connect(true));
    QVERIFY(F->Tovik.CopyFiles(Src, "#:/ProgramFiles/", false, false));
    QVERIFY(F->Tovik.CreateDir("#:\\ProgramFiles\\Sub"));
    QCOMPARE(F->ServerFile("/TProgramFiles/a.tap"), std::string("test install"));
    QVERIFY(F->OnServer("/TProgramFiles/Sub"));
    QVERIFY(!F->OnServer("/ProgramFiles/a.tap"));
    QVERIFY(!F->OnServer("/ProgramFiles/Sub"));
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
