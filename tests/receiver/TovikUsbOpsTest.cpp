// Receiver operations of the link over the real USB transport, against the
// stand-in's disk: folder and file operations, copies both ways with their
// percentages, wildcard and receiver-to-receiver copies, a receiver unplugged
// during a transfer, the reset and the firmware hand-over.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "UsbLinkFixture.h"
#include "ZivodUSB.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

using LinkFixture::Line;
using LinkFixture::AsLogged;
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

// The percentages of "Copy N% complete" help texts, in order.
std::vector<int> Percentages(const Lines& Help)
{
    std::vector<int> P;
    for (const std::string& T : Help)
        if (T.rfind("Copy ", 0) == 0 && T.size() > 15 && T.compare(T.size() - 10, 10, "% complete") == 0)
            P.push_back(std::stoi(T.substr(5)));
    return P;
}

std::string Quoted(const std::string& Name, const std::string& Dst) { return "\"" + Name + "\" to \"" + Dst + "\""; }

void DirectionRows()
{
    QTest::addColumn<bool>("Upload");
    QTest::newRow("PC to receiver") << true;
    QTest::newRow("receiver to PC") << false;
}

void TestModeRows()
{
    QTest::addColumn<bool>("TestMode");
    QTest::newRow("normal") << false;
    QTest::newRow("test mode") << true;
}

}  // namespace

class TTovikUsbOpsTest : public QObject {
    Q_OBJECT

private slots:
    void FolderAndFileOperations();
    void CopyBetweenPcAndReceiver_data();
    void CopyBetweenPcAndReceiver();
    void WildcardCopyIntoProgramFiles_data();
    void WildcardCopyIntoProgramFiles();
    void AWildcardCopyListsItsDestinationOnce();
    void ReceiverToReceiverThroughTheTemporaryFile();
    void ReceiverUnpluggedDuringATransfer_data();
    void ReceiverUnpluggedDuringATransfer();
    void LinkClosedDuringATransfer();
    void ResetOnlyOutsideTestMode_data();
    void ResetOnlyOutsideTestMode();
    void FirmwareLoadClosesTheLink_data();
    void FirmwareLoadClosesTheLink();
};

void TTovikUsbOpsTest::FolderAndFileOperations()
{
    TUsbLink U;
    for (const char* Name : {"a.tap", "b.tap", "Settings.ini", "c.txt"})
        WriteFile(U.StandIn.DiskPath(std::string("ProgramFiles/") + Name), Name);
    WriteFile(U.StandIn.DiskPath("root.tap"), "root");
    QVERIFY(U.Connect());

    const std::string Pf = "#:\\ProgramFiles\\";
    const std::string NoTap = "\"" + Pf + "*.tap\"";
    // Each row runs on the disk the rows before it left.
    const struct {
        const char* Name;
        std::function<bool(TTovik&)> Op;
        bool Result;
        Lines Logged;
    } Rows[] = {
        {"folder with its separator", [](TTovik& T) { return T.DirectoryExists("#:/ProgramFiles/"); }, true,
         {Line(4, "Checking existence of directory " + Pf)}},
        {"root", [](TTovik& T) { return T.DirectoryExists("#:\\"); }, true,
         {Line(4, "Checking existence of directory #:\\")}},
        {"missing folder", [](TTovik& T) { return T.DirectoryExists("#:\\Missing"); }, false,
         {Line(4, "Checking existence of directory #:\\Missing")}},
        {"file is no folder", [](TTovik& T) { return T.DirectoryExists("#:\\ProgramFiles\\a.tap"); }, false,
         {Line(4, "Checking existence of directory " + Pf + "a.tap")}},
        {"make folder", [](TTovik& T) { return T.CreateDir("#:/ProgramFiles/New"); }, true,
         {Line(4, "Creating directory " + Pf + "New")}},
        {"make it again", [](TTovik& T) { return T.CreateDir("#:\\ProgramFiles\\New"); }, false,
         {Line(4, "Creating directory " + Pf + "New")}},
        {"make without parent", [](TTovik& T) { return T.CreateDir("#:\\No\\Such"); }, false,
         {Line(4, "Creating directory #:\\No\\Such")}},
        {"remove folder that holds files", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles"); }, false,
         {Line(4, "Deleting directory #:\\ProgramFiles")}},
        {"remove empty folder", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles\\New"); }, true,
         {Line(4, "Deleting directory " + Pf + "New")}},
        {"file", [](TTovik& T) { return T.FileExists("#:/ProgramFiles/a.tap"); }, true,
         {Line(4, "Found file " + Pf + "a.tap")}},
        {"name without extension", [](TTovik& T) { return T.FileExists("#:\\ProgramFiles\\Settings"); }, true,
         {Line(4, "Found file " + Pf + "Settings")}},
        {"missing file", [](TTovik& T) { return T.FileExists("#:\\ProgramFiles\\z.tap"); }, false,
         {Line(4, Pf + "z.tap not found")}},
        {"delete one file", [](TTovik& T) { return T.DeleteFiles("#:/ProgramFiles/c.txt", false); }, true,
         {Line(4, "Deleting file(s) " + Pf + "c.txt")}},
        {"delete a missing file", [](TTovik& T) { return T.DeleteFiles("#:\\ProgramFiles\\c.txt", false); }, false,
         {Line(4, "Deleting file(s) " + Pf + "c.txt")}},
        {"delete by wildcard", [](TTovik& T) { return T.DeleteFiles("#:/ProgramFiles/*.tap", false); }, true,
         {Line(4, "Deleting file(s) " + Pf + "*.tap"), Line(4, "Checking existence of directory #:\\ProgramFiles"),
          Line(5, "Deleting file " + Pf + "a.tap"), Line(5, "Deleting file " + Pf + "b.tap")}},
        {"wildcard without a match", [](TTovik& T) { return T.DeleteFiles("#:\\ProgramFiles\\*.tap", false); },
         false,
         {Line(4, "Deleting file(s) " + Pf + "*.tap"), Line(4, "Checking existence of directory #:\\ProgramFiles"),
          Line(2, "Error: Unable to locate any files satisfying " + NoTap)}},
        {"the same, warning suppressed", [](TTovik& T) { return T.DeleteFiles("#:\\ProgramFiles\\*.tap", true); },
         true,
         {Line(4, "Deleting file(s) " + Pf + "*.tap"), Line(4, "Checking existence of directory #:\\ProgramFiles"),
          Line(4, "Unable to locate any files satisfying " + NoTap + " - warning suppressed by script")}},
        {"wildcard in the root", [](TTovik& T) { return T.DeleteFiles("#:\\*.tap", false); }, true,
         {Line(4, "Deleting file(s) #:\\*.tap"), Line(5, "Deleting file #:\\root.tap")}},
    };
    for (const auto& R : Rows) {
        LinkFixture::TLogMark Mark(U.Tovik);
        QVERIFY2(R.Op(U.Tovik) == R.Result, R.Name);
        QVERIFY2(Mark.Added() == R.Logged, R.Name);
    }
    QCOMPARE(DiskNames(U, "ProgramFiles"), std::set<std::string>{"Settings.ini"});
    QVERIFY(!TestSupport::Exists(U.StandIn.DiskPath("root.tap")));
    QVERIFY(U.Errors.empty());
}

void TTovikUsbOpsTest::CopyBetweenPcAndReceiver_data()
{
    DirectionRows();
}

void TTovikUsbOpsTest::CopyBetweenPcAndReceiver()
{
    QFETCH(bool, Upload);
    // Slow enough for several percentages to show.
    TUsbLink U("rate=1048576");
    TestSupport::TTempDir Pc;
    const std::string Bytes = Pattern(600000);
    WriteFile(Upload ? Pc.File("Big.tap") : U.StandIn.DiskPath("ProgramFiles/Big.tap"), Bytes);
    QVERIFY(U.Connect());

    const std::string OnReceiver = "#:\\ProgramFiles\\Big.tap";
    const std::string OnPc = AsLogged(Pc.File("Big.tap"));
    LinkFixture::THelpRecorder Help(U.Tovik);
    LinkFixture::TLogMark Mark(U.Tovik);
    if (Upload) {
        QVERIFY(U.Tovik.CopyFiles(Pc.File("Big.tap"), "#:/ProgramFiles/", false, false));
        QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) " + OnPc + " to #:\\ProgramFiles\\"),
                                      Line(4, OnReceiver + " not found"),
                                      Line(4, "Copying " + Quoted("Big.tap", OnReceiver)),
                                      Line(4, "Successfully copied " + Quoted("Big.tap", OnReceiver))}));
        QCOMPARE(ReadFile(U.StandIn.DiskPath("ProgramFiles/Big.tap")), Bytes);
        QCOMPARE(U.StandIn.TraceWith("UsbTaskFileSend(\"\\ProgramFiles\\Big.tap\", \"" + Pc.File("Big.tap") +
                                     "\", sink, 4000) = 1")
                     .size(),
                 size_t(1));
    } else {
        QVERIFY(U.Tovik.CopyFiles(OnReceiver, Pc.Folder(), false, false));
        QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) " + OnReceiver + " to " + AsLogged(Pc.Folder())),
                                      Line(4, "Found file " + OnReceiver),
                                      Line(4, "Copying " + Quoted("Big.tap", OnPc)),
                                      Line(4, "Successfully copied " + Quoted("Big.tap", OnPc))}));
        QCOMPARE(ReadFile(Pc.File("Big.tap")), Bytes);
        QCOMPARE(U.StandIn.TraceWith("UsbTaskFileReceive(\"" + Pc.File("Big.tap") +
                                     "\", \"\\ProgramFiles\\Big.tap\", sink, 4001) = 1")
                     .size(),
                 size_t(1));
    }

    // From "Copy 0% complete" up to 100, never falling back.
    const std::vector<int> P = Percentages(Help.Texts);
    QCOMPARE(P.size(), Help.Texts.size());
    QCOMPARE(P.front(), 0);
    QCOMPARE(P.back(), 100);
    QVERIFY(std::is_sorted(P.begin(), P.end()));
    const std::set<int> Between(std::find_if(P.begin(), P.end(), [](int V) { return V > 0; }),
                                std::find(P.begin(), P.end(), 100));
    QVERIFY2(Between.size() >= 3, "too few percentages between 0 and 100");
}

void TTovikUsbOpsTest::WildcardCopyIntoProgramFiles_data()
{
    QTest::addColumn<bool>("TestMode");
    QTest::addColumn<std::string>("Folder");
    QTest::newRow("normal") << false << std::string("ProgramFiles");
    QTest::newRow("test mode") << true << std::string("TProgramFiles");
}

void TTovikUsbOpsTest::WildcardCopyIntoProgramFiles()
{
    QFETCH(bool, TestMode);
    QFETCH(std::string, Folder);
    TUsbLink U;
    TestSupport::TTempDir Pc;
    const std::vector<std::string> Names{"a.tap", "b.tap", "c.tap"};
    for (size_t K = 0; K < Names.size(); ++K)
        WriteFile(Pc.File(Names[K]), Pattern(1000 * K + 17));
    WriteFile(Pc.File("note.txt"), "not matched");
    QVERIFY(U.Connect(TestMode));

    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(U.Tovik.CopyFiles(Pc.File("*.tap"), "#:/ProgramFiles/", false, false));
    const std::string Dst = "#:\\" + Folder + "\\";
    Lines Expected{Line(4, "Copying File(s) " + AsLogged(Pc.File("*.tap")) + " to " + Dst)};
    for (const std::string& Name : Names) {
        Expected.push_back(Line(4, "Copying file from " + AsLogged(Pc.File(Name)) + " to " + Dst));
        Expected.push_back(Line(4, Dst + Name + " not found"));
        Expected.push_back(Line(5, "Copying " + Quoted(Name, Dst + Name)));
        Expected.push_back(Line(5, "Successfully copied " + Quoted(Name, Dst + Name)));
    }
    QCOMPARE(Mark.Added(), Expected);
    QCOMPARE(DiskNames(U, Folder), std::set<std::string>(Names.begin(), Names.end()));
    for (const std::string& Name : Names)
        QCOMPARE(ReadFile(U.StandIn.DiskPath(Folder + "/" + Name)), ReadFile(Pc.File(Name)));
    if (TestMode)
        QVERIFY(DiskNames(U, "ProgramFiles").empty());
}

// One listing of the destination serves the whole command; the next command
// lists again and finds what the first one put there.
void TTovikUsbOpsTest::AWildcardCopyListsItsDestinationOnce()
{
    TUsbLink U;
    TestSupport::TTempDir Pc;
    const std::vector<std::string> Names{"a.tap", "b.tap", "c.tap"};
    for (const std::string& Name : Names)
        WriteFile(Pc.File(Name), Pattern(2000) + Name);
    WriteFile(U.StandIn.DiskPath("ProgramFiles/b.tap"), "the receiver's own");
    QVERIFY(U.Connect());
    const auto Listings = [&U] { return U.StandIn.TraceWith("UsbCommandSend(0x1002,").size(); };
    const size_t Before = Listings();

    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(U.Tovik.CopyFiles(Pc.File("*.tap"), "#:\\ProgramFiles\\", true, false));
    QCOMPARE(Listings(), Before + 1);
    const std::string Dst = "#:\\ProgramFiles\\";
    const Lines Added = Mark.Added();
    for (const std::string& Name : Names) {
        const std::string Test = Name == "b.tap" ? "Found file " + Dst + Name : Dst + Name + " not found";
        QVERIFY2(std::count(Added.begin(), Added.end(), Line(4, Test)) == 1, Test.c_str());
    }
    QVERIFY(std::count(Added.begin(), Added.end(), Line(4, Dst + "b.tap already exists and not overwritten")) == 1);
    QCOMPARE(ReadFile(U.StandIn.DiskPath("ProgramFiles/b.tap")), std::string("the receiver's own"));
    for (const char* Name : {"a.tap", "c.tap"})
        QCOMPARE(ReadFile(U.StandIn.DiskPath(std::string("ProgramFiles/") + Name)), Pattern(2000) + Name);

    LinkFixture::TLogMark Again(U.Tovik);
    QVERIFY(U.Tovik.CopyFiles(Pc.File("c.tap"), Dst, true, false));
    QCOMPARE(Again.Added().back(), Line(4, Dst + "c.tap already exists and not overwritten"));
    QCOMPARE(Listings(), Before + 2);
}

void TTovikUsbOpsTest::ReceiverToReceiverThroughTheTemporaryFile()
{
    const std::string Temp = QCoreApplication::applicationDirPath().toStdString() + "/VorqTovik.tmp";
    TUsbLink U;
    const std::string Bytes = Pattern(70000);
    WriteFile(U.StandIn.DiskPath("DataFiles/x.rec"), Bytes);
    // One left from earlier does not stop the copy.
    WriteFile(Temp, "stale");
    QVERIFY(U.Connect());
    QVERIFY(U.Tovik.CopyFiles("#:\\DataFiles\\x.rec", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(ReadFile(U.StandIn.DiskPath("ProgramFiles/x.rec")), Bytes);
    QCOMPARE(ReadFile(U.StandIn.DiskPath("DataFiles/x.rec")), Bytes);
    QVERIFY(!TestSupport::Exists(Temp));
    QCOMPARE(U.StandIn.TraceWith("UsbTaskFileReceive(\"" + Temp + "\", \"\\DataFiles\\x.rec\", sink, 4001) = 1").size(),
             size_t(1));
    QCOMPARE(U.StandIn.TraceWith("UsbTaskFileSend(\"\\ProgramFiles\\x.rec\", \"" + Temp + "\", sink, 4000) = 1").size(),
             size_t(1));
}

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

void TTovikUsbOpsTest::ResetOnlyOutsideTestMode_data()
{
    TestModeRows();
}

void TTovikUsbOpsTest::ResetOnlyOutsideTestMode()
{
    QFETCH(bool, TestMode);
    TUsbLink U;
    QVERIFY(U.Connect(TestMode));
    U.StandIn.ClearTrace();
    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(U.Tovik.ResetZivod());
    QVERIFY(Mark.Added().empty());
    const size_t Sent = TestMode ? 0 : 1;
    QCOMPARE(U.StandIn.TraceWith("XP reset").size(), Sent);
    QCOMPARE(U.StandIn.TraceWith("XP UsbCommandSend(0x0101").size(), Sent);
    // The reset waits for no reply.
    QVERIFY(U.StandIn.TraceWith("UsbRead").empty());
}

void TTovikUsbOpsTest::FirmwareLoadClosesTheLink_data()
{
    TestModeRows();
}

void TTovikUsbOpsTest::FirmwareLoadClosesTheLink()
{
    QFETCH(bool, TestMode);
    TUsbLink U;
    TestSupport::TTempDir Base;
    TestSupport::MakeRecordingTool(Base.Folder(), "TFDN_USB.exe");
    WriteFile(Base.File("oRym.tfd"), "firmware");
    QVERIFY(U.Connect(TestMode));
    U.StandIn.ClearTrace();
    LinkFixture::TLogMark Mark(U.Tovik);
    QVERIFY(U.Tovik.LoadFirmware(TConnectionMode::Usb, Base.File("oRym.tfd"), Base.Folder()));
    Lines Expected{Line(1, "Closed Zivod Connection")};
    if (!TestMode)
        Expected.push_back(Line(3, "Starting \"TFDN_USB.exe\" with selected firmware file"));
    QCOMPARE(Mark.Added(), Expected);
    // Test mode starts no tool; otherwise the tool gets the file alone.
    if (TestMode)
        QVERIFY(!TestSupport::Exists(Base.File("args.txt")));
    else
        QVERIFY(TestSupport::PumpUntil([&] { return TestSupport::Exists(Base.File("args.txt")); }));

    // The transport is gone and the link stays closed.
    QVERIFY(!Link::State().UsbReceiver);
    QVERIFY(!U.Tovik.DirectoryExists("#:\\ProgramFiles"));
    QVERIFY(!U.Tovik.CopyFiles(Base.File("oRym.tfd"), "#:\\ProgramFiles\\", false, false));
    QVERIFY(U.StandIn.TraceWith("UsbCommandSend").empty());
    QVERIFY(U.StandIn.TraceWith("UsbTask").empty());
}

QTEST_MAIN(TTovikUsbOpsTest)
#include "TovikUsbOpsTest.moc"
