// The receiver operations every transport offers, one table of cases run
// over demo mode, the USB stand-in and a real FTP server (and, for the
// answers by fixed rules, a script that never connected). What differs
// stands beside the case: demo answers False and simulates its transfers,
// the USB transport's masks accept any extension where a name has none, and
// each real peer shows what it was asked (the stand-in's trace, the FTP
// server's command log).
#include "LinkFixture.h"
#include "LinkState.h"
#include "TransportRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>

using LinkFixture::Line;
using LinkFixture::Payload;
using LinkFixture::Quoted;
using LinkFixture::TTransportRig;
using Kind = LinkFixture::TTransportKind;
using Lines = std::vector<std::string>;

namespace {

// A const list at namespace scope keeps its backing array for as long as the list itself lives, so
// handing these lists to the row builders by value copies no elements and leaves nothing dangling.
const std::initializer_list<Kind> EveryTransport{Kind::Demo, Kind::Usb, Kind::Ftp};
// Unlinked is judged by the same expectations as demo: in the tests that use this list, whatever
// is neither USB nor FTP gets the simulated answer.
const std::initializer_list<Kind> FixedRulesToo{Kind::Unlinked, Kind::Demo, Kind::Usb, Kind::Ftp};
// These are the kinds with a receiver disk that can be read back, so tests whose point is where
// the bytes ended up run on them alone.
const std::initializer_list<Kind> RealPeers{Kind::Usb, Kind::Ftp};

// The column name and its type int must match QFETCH(int, Transport) in each test. The enum
// travels as an int and is cast back when the rig is built, so no meta-type has to be registered
// for it.
void KindRows(std::initializer_list<Kind> Kinds)
{
    QTest::addColumn<int>("Transport");
    for (Kind K : Kinds)
        QTest::newRow(LinkFixture::KindName(K)) << static_cast<int>(K);
}

// A script that never connected has no test mode.
void KindAndTestModeRows(std::initializer_list<Kind> Kinds)
{
    // The columns are declared in the order in which each row streams its values, Transport first
    // and TestMode second.
    QTest::addColumn<int>("Transport");
    QTest::addColumn<bool>("TestMode");
    // With FixedRulesToo this gives seven rows: one for Unlinked and two each for Demo, Usb and
    // Ftp. With RealPeers it gives four.
    for (Kind K : Kinds)
        for (bool TestMode : {false, true})
            if (!TestMode || K != Kind::Unlinked)
                QTest::addRow("%s%s", LinkFixture::KindName(K), TestMode ? ", test mode" : "")
                    << static_cast<int>(K) << TestMode;
}

// One operation with its answer on each transport; the log lines are the
// same on all of them unless the simulated receiver has its own.
struct TOpCase {
    // The name is the message of a failing check in RunCases, so it is what tells the cases of one
    // table apart in the test output.
    const char* Name;
    // The answer is an int so that yes-or-no operations (0 or 1) and counts share a table.
    // FindMatchingFiles, for example, is expected to give 2 where the others give 0 or 1.
    std::function<int(TTovik&)> Op;
    // Simulated is the answer for demo and for the unlinked script alike.
    int Simulated, Usb, Ftp;
    Lines Logged;
    // Left unset, the simulated receiver must log the same lines as the others. An empty Lines{}
    // is a set value and means something else: the simulated receiver must log nothing, as in the
    // case "the matches".
    std::optional<Lines> SimulatedLogged = std::nullopt;
};

// Everything that is neither USB nor FTP falls through to the simulated answer, so a new kind
// would silently be judged as demo until it got its own column here.
int Expected(const TOpCase& C, Kind K)
{
    return K == Kind::Usb ? C.Usb : K == Kind::Ftp ? C.Ftp : C.Simulated;
}

// Runs the cases in order, each on the disk the ones before it left.
void RunCases(TTransportRig& R, const std::vector<TOpCase>& Cases)
{
    // The order of the table is part of the test: a case may rely on a folder made or a file
    // deleted by an earlier one, so moving a row can change the answers of the rows after it.
    for (const TOpCase& C : Cases) {
        // A fresh mark for each case means that Added() is compared with this operation's lines
        // alone, and exactly: one extra line fails the case just as a missing one does.
        LinkFixture::TLogMark Mark(R.Tovik());
        const int Result = C.Op(R.Tovik());
        // A failing QVERIFY2 returns from this helper and not from the test that called it. That
        // is why callers ask QTest::currentTestFailed() afterwards before they go on to look at a
        // disk in an unknown state.
        QVERIFY2(Result == Expected(C, R.Kind), C.Name);
        // Both branches are const lvalues of the same type, so the reference binds to the case's
        // own lines and nothing is copied.
        const Lines& Logged = R.Simulated() && C.SimulatedLogged ? *C.SimulatedLogged : C.Logged;
        QVERIFY2(Mark.Added() == Logged, C.Name);
    }
}

// The help texts of one finished transfer: demo counts up in steps of ten,
// an FTP transfer is over when its call returns, the USB transport reports
// its percentages as they rise.
void CheckProgress(Kind K, const Lines& Help)
{
    // The comparison is with the whole list, so an FTP transfer that reported any step between 0
    // and 100 would fail here.
    if (K == Kind::Ftp) {
        QCOMPARE(Help, (Lines{"Copy 0% complete", "Copy 100% complete"}));
        return;
    }
    // The loop includes both ends, which makes eleven texts: 0, 10, 20 and so on up to 100.
    if (K != Kind::Usb) {
        Lines Steps;
        for (int P = 0; P <= 100; P += 10)
            Steps.push_back("Copy " + std::to_string(P) + "% complete");
        QCOMPARE(Help, Steps);
        return;
    }
    const std::vector<int> P = LinkFixture::Percentages(Help);
    // Equal sizes show that each help text yielded a percentage, so no other text was put up
    // during the transfer.
    QCOMPARE(P.size(), Help.size());
    QCOMPARE(P.front(), 0);
    QCOMPARE(P.back(), 100);
    // Sorted allows repeats: 0, 40, 40, 100 passes and 0, 40, 30, 100 does not. The exact values
    // depend on timing and are therefore not compared.
    QVERIFY(std::is_sorted(P.begin(), P.end()));
}

// This has to be the very path the receiver code uses for its temporary file, since the copy
// within the receiver is checked for this name in its log, in the USB trace and on the disk. The
// application directory is known only once the application object exists, so the path is worked
// out on call and not kept in a global.
std::string TempFile() { return QCoreApplication::applicationDirPath().toStdString() + "/VorqTovik.tmp"; }

}  // namespace

// Qt Test runs the private slots in order of declaration, and a slot with the suffix _data
// supplies the rows for the slot of the same name without it. A test builds its own rig for each
// row, prepares the files, connects, runs the operations and finishes with End(), so a row does
// not build on the receiver disk of the row before. What rows do share is the temporary file
// beside the test program, which the copy within the receiver therefore puts into a known state
// first.
class TTovikTransportOpsTest : public QObject {
    Q_OBJECT

private slots:
    void FolderOperations_data() { KindRows(FixedRulesToo); }
    void FolderOperations();
    void FileTests_data() { KindRows(FixedRulesToo); }
    void FileTests();
    void DeleteOneFileAndByWildcard_data() { KindRows(FixedRulesToo); }
    void DeleteOneFileAndByWildcard();
    void CopyBetweenPcAndReceiver_data();
    void CopyBetweenPcAndReceiver();
    void UploadToAFolderAFileAndTheRoot_data();
    void UploadToAFolderAFileAndTheRoot();
    void NoOverwriteKeepsTheReceiversFile_data() { KindRows(RealPeers); }
    void NoOverwriteKeepsTheReceiversFile();
    void WildcardCopiesEachWay_data()
    {
        // Demo's test folder is shown by TestModeRedirectsAndLeavesTheRealFolder.
        KindAndTestModeRows(RealPeers);
        QTest::newRow("demo") << static_cast<int>(Kind::Demo) << false;
    }
    void WildcardCopiesEachWay();
    void AWildcardCopyListsItsDestinationOnce_data() { KindRows(RealPeers); }
    void AWildcardCopyListsItsDestinationOnce();
    void ReceiverToReceiverThroughTheTemporaryFile_data() { KindRows(EveryTransport); }
    void ReceiverToReceiverThroughTheTemporaryFile();
    void TestModeMakesTheTestFolder_data();
    void TestModeMakesTheTestFolder();
    void TestModeRedirectsAndLeavesTheRealFolder_data() { KindRows(EveryTransport); }
    void TestModeRedirectsAndLeavesTheRealFolder();
    void ResetOnlyOutsideTestMode_data() { KindAndTestModeRows(FixedRulesToo); }
    void ResetOnlyOutsideTestMode();
    void FirmwareLoad_data() { KindAndTestModeRows(FixedRulesToo); }
    void FirmwareLoad();
};

// The folders are laid out first, then one ordered table creates and removes them, and at the end
// the receiver's disk is compared with the answers. Looking at the disk catches an operation that
// gives the right answer without doing the work.
void TTovikTransportOpsTest::FolderOperations()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    for (const char* Folder : {"ProgramFiles/Auto Start", "ProgramFiles/Old", "ProgramFiles/Gone", "ProgramFiles/Full"})
        R.MakeFolder(Folder);
    // The file makes this folder non-empty, which is what the refused removal further down depends
    // on. Its content is read at the end to show that the refusal left it alone.
    R.PutFile("ProgramFiles/Full/keep.tap", "kept");
    R.PutFile("ProgramFiles/a.tap", "a");
    QVERIFY(R.Connect());

    // Each helper returns an operation that keeps the bare pointer. That holds because the paths
    // given to it are string literals, which live as long as the program; a temporary string's
    // c_str() would dangle by the time RunCases calls the operation.
    const auto Dir = [](const char* P) { return [P](TTovik& T) { return int(T.DirectoryExists(P)); }; };
    const auto Make = [](const char* P) { return [P](TTovik& T) { return int(T.CreateDir(P)); }; };
    const auto Remove = [](const char* P) { return [P](TTovik& T) { return int(T.RemoveDir(P)); }; };
    const std::string Checking = "Checking existence of directory ", Creating = "Creating directory ",
                      Deleting = "Deleting directory ";
    // The rows depend on each other through ProgramFiles/New: "make" creates it, "make what
    // exists" needs it there to be refused, and "remove an empty folder" takes it away again.
    // ProgramFiles/Newer is never removed, so it is still there for the disk check. Paths given
    // with slashes are expected in the log with backslashes.
    RunCases(R, {
        {"folder with a blank", Dir("#:\\ProgramFiles\\Auto Start"), 0, 1, 1,
         {Line(4, Checking + "#:\\ProgramFiles\\Auto Start")}},
        {"folder with its separator", Dir("#:/ProgramFiles/"), 0, 1, 1, {Line(4, Checking + "#:\\ProgramFiles\\")}},
        // The FTP transport reports no folder for the root.
        {"root", Dir("#:\\"), 0, 1, 0, {Line(4, Checking + "#:\\")}},
        {"other letter case", Dir("#:\\programfiles"), 0, 0, 0, {Line(4, Checking + "#:\\programfiles")}},
        {"missing folder", Dir("#:\\Missing"), 0, 0, 0, {Line(4, Checking + "#:\\Missing")}},
        {"file is no folder", Dir("#:\\ProgramFiles\\a.tap"), 0, 0, 0,
         {Line(4, Checking + "#:\\ProgramFiles\\a.tap")}},
        {"make", Make("#:/ProgramFiles/New"), 0, 1, 1, {Line(4, Creating + "#:\\ProgramFiles\\New")}},
        {"make with its separator", Make("#:/ProgramFiles/Newer/"), 0, 1, 1,
         {Line(4, Creating + "#:\\ProgramFiles\\Newer\\")}},
        {"make what exists", Make("#:\\ProgramFiles\\New"), 0, 0, 0, {Line(4, Creating + "#:\\ProgramFiles\\New")}},
        {"make in a missing folder", Make("#:\\No\\Such"), 0, 0, 0, {Line(4, Creating + "#:\\No\\Such")}},
        // The FTP server takes the separator as part of the name.
        {"remove with its separator", Remove("#:\\ProgramFiles\\Gone\\"), 0, 1, 0,
         {Line(4, Deleting + "#:\\ProgramFiles\\Gone\\")}},
        {"remove", Remove("#:\\ProgramFiles\\Old"), 0, 1, 1, {Line(4, Deleting + "#:\\ProgramFiles\\Old")}},
        {"remove a folder that holds a file", Remove("#:\\ProgramFiles\\Full"), 0, 0, 0,
         {Line(4, Deleting + "#:\\ProgramFiles\\Full")}},
        {"remove a folder that holds folders", Remove("#:\\ProgramFiles"), 0, 0, 0,
         {Line(4, Deleting + "#:\\ProgramFiles")}},
        {"remove an empty folder", Remove("#:\\ProgramFiles\\New"), 0, 1, 1,
         {Line(4, Deleting + "#:\\ProgramFiles\\New")}},
    });
    // A failure inside RunCases has ended the helper only, so the test has to stop here itself.
    if (QTest::currentTestFailed())
        return;
    if (R.Simulated()) {
        // Nothing was ever open, so closing says nothing.
        QVERIFY(!Link::State().Connected);
        LinkFixture::TLogMark Mark(R.Tovik());
        QVERIFY(R.Tovik().CloseConnection());
        QVERIFY(Mark.Added().empty());
    } else {
        QVERIFY(R.OnReceiver("ProgramFiles/Newer"));
        QVERIFY(!R.OnReceiver("ProgramFiles/New"));
        QVERIFY(!R.OnReceiver("ProgramFiles/Old"));
        // The removal of Gone was asked for with a trailing separator, which FTP answers with 0
        // and USB with 1. The folder must therefore still stand on FTP and be gone on USB.
        QCOMPARE(R.OnReceiver("ProgramFiles/Gone"), R.Kind == Kind::Ftp);
        QCOMPARE(R.ReceiverFile("ProgramFiles/Full/keep.tap"), std::string("kept"));
    }
    QVERIFY(R.End());
}

// One set of files is asked for under several spellings. The table covers letter case, slashes, a
// name without its extension, a folder in place of a file, and the root, and each answer is
// checked together with its log line.
void TTovikTransportOpsTest::FileTests()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    R.MakeFolder("ProgramFiles/Auto Start");
    R.PutFile("ProgramFiles/MyTap.tap", "1");
    R.PutFile("ProgramFiles/Settings.ini", "1");
    R.PutFile("root.tap", "1");
    QVERIFY(R.Connect());

    // There is no column for the simulated kinds because their answer is the same throughout: not
    // found, even for files the rig was told to put there.
    const struct {
        const char* Path;
        int Usb, Ftp;
        // The path as the log shows it, with backslashes even where the path asked for has
        // slashes.
        std::string Logged;
        // When set, the case goes through FileExistsAnywhere in place of FileExists. On a receiver
        // path both must give the same answer and the same log line, which is why root.tap stands
        // in the table both ways.
        bool Anywhere = false;
    } Cases[] = {
        {"#:\\ProgramFiles\\MyTap.tap", 1, 1, "#:\\ProgramFiles\\MyTap.tap"},
        {"#:/ProgramFiles/MyTap.tap", 1, 1, "#:\\ProgramFiles\\MyTap.tap"},
        {"#:\\ProgramFiles\\mytap.tap", 0, 0, "#:\\ProgramFiles\\mytap.tap"},
        // A USB name without an extension is a mask for any extension; FTP
        // goes by the exact name.
        {"#:\\ProgramFiles\\MyTap", 1, 0, "#:\\ProgramFiles\\MyTap"},
        {"#:\\ProgramFiles\\Settings", 1, 0, "#:\\ProgramFiles\\Settings"},
        {"#:\\root.tap", 1, 1, "#:\\root.tap"},
        {"#:\\ProgramFiles\\Auto Start", 0, 0, "#:\\ProgramFiles\\Auto Start"},
        {"#:\\ProgramFiles\\z.tap", 0, 0, "#:\\ProgramFiles\\z.tap"},
        {"#:\\root.tap", 1, 1, "#:\\root.tap", true},
        {"#:\\x.tap", 0, 0, "#:\\x.tap", true},
    };
    for (const auto& C : Cases) {
        const bool Found = R.Kind == Kind::Usb ? C.Usb : R.Kind == Kind::Ftp ? C.Ftp : false;
        LinkFixture::TLogMark Mark(R.Tovik());
        QVERIFY2((C.Anywhere ? R.Tovik().FileExistsAnywhere(C.Path) : R.Tovik().FileExists(C.Path)) == Found, C.Path);
        // The path changes sides with the answer: "Found file #:\root.tap" when it is there,
        // "#:\x.tap not found" when it is not. Exactly one line is allowed for each question.
        QVERIFY2(Mark.Added() == Lines{Line(4, Found ? "Found file " + C.Logged : C.Logged + " not found")}, C.Path);
    }
    QVERIFY(R.End());
}

// The deletions run in three tables on one disk, each building on what the earlier ones removed.
// The split lets the peer's log be cleared and read around the wildcard deletion alone.
void TTovikTransportOpsTest::DeleteOneFileAndByWildcard()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    // Each file holds its own name, so the later check that c.ini still contains "c.ini" shows the
    // file to be untouched as well as present.
    for (const char* Name : {"a.tap", "b.tap", "c.ini", "single.tap"})
        R.PutFile(std::string("ProgramFiles/") + Name, Name);
    // This file matches *.tap but lies one folder deeper. It has to survive, which shows that a
    // wildcard deletion does not go down into subfolders.
    R.PutFile("ProgramFiles/Auto Start/d.tap", "d");
    R.PutFile("DataFiles/one.rec", "one");
    R.PutFile("root.tap", "root");
    QVERIFY(R.Connect());

    const std::string Pattern = "#:\\ProgramFiles\\*.tap";
    const std::string Deleting = Line(4, "Deleting file(s) " + Pattern);
    // A wildcard in a folder first has that folder checked on a real receiver, and the folder is
    // named without its trailing separator. The simulated receiver logs no such check, hence the
    // separate expectations in the tables below.
    const std::string Checked = Line(4, "Checking existence of directory #:\\ProgramFiles");
    const std::string NoMatch = Line(2, "Error: Unable to locate any files satisfying \"" + Pattern + "\"");
    const std::string Suppressed =
        Line(4, "Unable to locate any files satisfying \"" + Pattern + "\" - warning suppressed by script");
    const std::string Copying = Line(4, "Copying File(s) " + Pattern + " to C:\\Out\\");
    // The pattern is captured by value because the returned operation is called later from
    // RunCases, after the argument given here has ended.
    const auto Delete = [](std::string P, bool NoWarning) {
        return [P, NoWarning](TTovik& T) { return int(T.DeleteFiles(P, NoWarning)); };
    };
    // ProgramFiles starts with three .tap files. The first case removes single.tap, so by the time
    // "the matches" runs a.tap and b.tap are left and the count is 2.
    RunCases(R, {
        {"one file", Delete("#:/ProgramFiles/single.tap", false), 0, 1, 1,
         {Line(4, "Deleting file(s) #:\\ProgramFiles\\single.tap")}},
        {"a missing file", Delete("#:\\ProgramFiles\\single.tap", false), 0, 0, 0,
         {Line(4, "Deleting file(s) #:\\ProgramFiles\\single.tap")}},
        {"one file, quietly", [](TTovik& T) { return int(T.DeleteOneFile("#:\\DataFiles\\one.rec")); }, 0, 1, 1, {}},
        {"the matches", [&](TTovik& T) { return T.FindMatchingFiles(Pattern); }, 0, 2, 2, {Checked}, Lines{}},
    });
    if (QTest::currentTestFailed())
        return;
    // The single deletions above have already sent DELE commands over FTP. Without clearing the
    // log they would turn up in the exact comparison after the wildcard case.
    R.ClearPeerLog();
    RunCases(R, {
        {"by wildcard", Delete("#:/ProgramFiles/*.tap", false), 0, 1, 1,
         {Deleting, Checked, Line(5, "Deleting file #:\\ProgramFiles\\a.tap"),
          Line(5, "Deleting file #:\\ProgramFiles\\b.tap")},
         Lines{Deleting, NoMatch}},
    });
    if (QTest::currentTestFailed())
        return;
    // The server must see one DELE for each match, in name order, and never the wildcard itself.
    // Commands are recorded for FTP alone, so USB and demo compare with an empty list; what USB
    // deleted is checked on the disk below.
    QCOMPARE(R.Commands("DELE"), R.Kind == Kind::Ftp ? (Lines{"DELE /ProgramFiles/a.tap", "DELE /ProgramFiles/b.tap"})
                                                     : Lines{});
    // The pattern has no matches left by now. That alone is a failure with an error line; with the
    // warning suppressed it counts as success, on the simulated receiver too. The root case has a
    // match again in root.tap, and it logs no folder check, as a pattern in the root has no folder
    // to check.
    RunCases(R, {
        {"nothing left to match", Delete(Pattern, false), 0, 0, 0, {Deleting, Checked, NoMatch},
         Lines{Deleting, NoMatch}},
        {"nothing left, warning suppressed", Delete(Pattern, true), 1, 1, 1, {Deleting, Checked, Suppressed},
         Lines{Deleting, Suppressed}},
        {"a copy with nothing to match", [&](TTovik& T) { return int(T.CopyFiles(Pattern, "C:\\Out\\", false, false)); },
         0, 0, 0, {Copying, Checked, NoMatch}, Lines{Copying, NoMatch}},
        {"by wildcard in the root", Delete("#:\\*.tap", false), 0, 1, 1,
         {Line(4, "Deleting file(s) #:\\*.tap"), Line(5, "Deleting file #:\\root.tap")},
         Lines{Line(4, "Deleting file(s) #:\\*.tap"),
               Line(2, "Error: Unable to locate any files satisfying \"#:\\*.tap\"")}},
    });
    if (QTest::currentTestFailed())
        return;
    if (!R.Simulated()) {
        for (const char* Gone : {"ProgramFiles/a.tap", "ProgramFiles/b.tap", "ProgramFiles/single.tap",
                                 "DataFiles/one.rec", "root.tap"})
            QVERIFY2(!R.OnReceiver(Gone), Gone);
        // Comparing the whole set of names catches a deletion that took too much as well as one
        // that took too little.
        QCOMPARE(R.ReceiverNames("ProgramFiles"), (std::set<std::string>{"Auto Start", "c.ini"}));
        QCOMPARE(R.ReceiverFile("ProgramFiles/c.ini"), std::string("c.ini"));
        QCOMPARE(R.ReceiverFile("ProgramFiles/Auto Start/d.tap"), std::string("d"));
    }
    QVERIFY(R.End());
}

void TTovikTransportOpsTest::CopyBetweenPcAndReceiver_data()
{
    // Three transports and two directions give six rows.
    QTest::addColumn<int>("Transport");
    QTest::addColumn<bool>("Upload");
    for (Kind K : EveryTransport)
        for (bool Upload : {true, false})
            QTest::addRow("%s, %s", LinkFixture::KindName(K), Upload ? "PC to receiver" : "receiver to PC")
                << static_cast<int>(K) << Upload;
}

// A file each way, its bytes as they were (an ASCII transfer or a cut would
// change them), an older file at the destination replaced.
void TTovikTransportOpsTest::CopyBetweenPcAndReceiver()
{
    QFETCH(int, Transport);
    QFETCH(bool, Upload);
    // The stand-in slow enough for several percentages to show.
    TTransportRig R(static_cast<Kind>(Transport), "rate=1048576");
    const std::string Bytes = Payload("big", 600000);
    const std::string OnReceiver = "#:\\ProgramFiles\\Big.tap", OnPc = "C:\\Pc\\Big.tap";
    // Both ends hold a file of the same name from the start: the real bytes at the source and "an
    // older file" at the destination. A copy that reported success without writing would leave the
    // old text to be found.
    R.PcFile(OnPc, Upload ? Bytes : "an older file");
    R.PutFile("ProgramFiles/Big.tap", Upload ? "an older file" : Bytes);
    QVERIFY(R.Connect());
    // Connecting has already talked to the peer. The counts of STOR and RETR further down have to
    // start from the copy.
    R.ClearPeerLog();

    // The recorder and the mark are in place before the copy starts, so that the first "Copy 0%
    // complete" and the first log line are caught.
    LinkFixture::THelpRecorder Help(R.Tovik());
    LinkFixture::TLogMark Mark(R.Tovik());
    // The receiver paths are given with slashes while the expected log and the peer's commands
    // show their normalised form, so the copy also exercises the conversion.
    const std::string Src = Upload ? OnPc : "#:/ProgramFiles/Big.tap";
    const std::string Dst = Upload ? "#:/ProgramFiles/" : "C:\\Pc\\";
    const std::string Target = Upload ? OnReceiver : OnPc;
    QVERIFY(R.Tovik().CopyFiles(Src, Dst, false, false));
    // The destination is tested for an upload, the source for a download;
    // demo finds neither.
    Lines Expected{Line(4, "Copying File(s) " + LinkFixture::AsLogged(Src) + " to " + LinkFixture::AsLogged(Dst))};
    if (!Upload || !R.Simulated())
        Expected.push_back(Line(4, R.Simulated() ? OnReceiver + " not found" : "Found file " + OnReceiver));
    // By now the target is a full path, although the destination was given as a folder: the
    // source's file name has been appended to it.
    Expected.push_back(Line(4, "Copying " + Quoted("Big.tap", Target)));
    Expected.push_back(Line(4, "Successfully copied " + Quoted("Big.tap", Target)));
    QCOMPARE(Mark.Added(), Expected);
    CheckProgress(R.Kind, Help.Texts);
    // CheckProgress is a helper with checks of its own, so a failure there comes back here as a
    // normal return. The percentages are used again below on the strength of its result.
    if (QTest::currentTestFailed())
        return;

    if (R.Simulated()) {
        // Demo reports the transfer but moves no bytes. After a download the PC file must
        // therefore still hold the older text, and after an upload the source must be unchanged.
        QCOMPARE(TestSupport::ReadFile(R.HostOf(OnPc)), Upload ? Bytes : std::string("an older file"));
    } else {
        QCOMPARE(TestSupport::ReadFile(R.HostOf(OnPc)), Bytes);
        QCOMPARE(R.ReceiverFile("ProgramFiles/Big.tap"), Bytes);
    }
    if (R.Kind == Kind::Usb) {
        const std::vector<int> P = LinkFixture::Percentages(Help.Texts);
        // The range runs from the first value above 0 up to the first 100, and the set drops
        // repeats. For 0, 0, 12, 12, 40, 71, 100 it holds 12, 40 and 71, which just meets the
        // required three. CheckProgress has already shown that the values rise and end at 100, so
        // the two ends of the range are in the right order.
        const std::set<int> Between(std::find_if(P.begin(), P.end(), [](int V) { return V > 0; }),
                                    std::find(P.begin(), P.end(), 100));
        QVERIFY2(Between.size() >= 3, "too few percentages between 0 and 100");
        const std::string Host = R.HostOf(OnPc);
        // The destination comes first in both calls, so the receiver and host paths change places
        // with the direction. The receiver path appears without its "#:" but with its leading
        // backslash, and the host path is the real one behind the drive path.
        QCOMPARE(R.Trace(Upload ? "UsbTaskFileSend(\"\\ProgramFiles\\Big.tap\", \"" + Host + "\", sink, 4000) = 1"
                                : "UsbTaskFileReceive(\"" + Host + "\", \"\\ProgramFiles\\Big.tap\", sink, 4001) = 1")
                     .size(),
                 size_t(1));
    }
    // Each direction must use its own command once and the other one not at all, with the full
    // receiver path in slashes.
    QCOMPARE(R.Commands("STOR"), R.Kind == Kind::Ftp && Upload ? Lines{"STOR /ProgramFiles/Big.tap"} : Lines{});
    QCOMPARE(R.Commands("RETR"), R.Kind == Kind::Ftp && !Upload ? Lines{"RETR /ProgramFiles/Big.tap"} : Lines{});

    // A source that is not there is never asked for (demo takes one it
    // cannot see as copied, as its own cases show).
    if (R.Simulated()) {
        QVERIFY(R.End());
        return;
    }
    LinkFixture::TLogMark Missing(R.Tovik());
    QVERIFY(!R.Tovik().CopyFiles(Upload ? "C:\\Pc\\none.tap" : "#:\\ProgramFiles\\none.tap", Dst, false, false));
    QCOMPARE(Missing.Added().back(), Line(2, "Error: Unable to locate \"none.tap\" in selected directory"));
    // The log was not cleared after the first copy, so its one STOR or RETR is still counted. A
    // total of 1 on FTP means that the failed copy added nothing.
    QCOMPARE(R.Commands("RETR").size() + R.Commands("STOR").size(), size_t(R.Kind == Kind::Ftp ? 1 : 0));
    QVERIFY(R.End());
}

// Six destinations on two transports give twelve rows. They vary whether the source is a drive
// path or a path of the host, and whether the destination names a folder, a file or the root.
void TTovikTransportOpsTest::UploadToAFolderAFileAndTheRoot_data()
{
    QTest::addColumn<int>("Transport");
    QTest::addColumn<bool>("DrivePath");
    // The paths are columns of type QString, which Qt's meta-type system knows already;
    // std::string would have to be registered first. They are converted back where they are used.
    QTest::addColumn<QString>("Dst");
    // The place where the bytes must turn up, relative to the receiver's root and without a
    // leading separator.
    QTest::addColumn<QString>("Stored");
    const struct {
        const char* Name;
        bool Drive;
        const char* Dst;
        const char* Stored;
    } Rows[] = {
        {"drive path to a folder", true, "#:\\ProgramFiles\\", "ProgramFiles/a.tap"},
        {"drive path to a file", true, "#:\\ProgramFiles\\New.tap", "ProgramFiles/New.tap"},
        {"drive path to the root", true, "#:\\", "a.tap"},
        {"drive path to a folder with a blank", true, "#:/ProgramFiles/Auto Start/", "ProgramFiles/Auto Start/a.tap"},
        {"host path to a folder", false, "#:/ProgramFiles/", "ProgramFiles/a.tap"},
        {"host path to the root", false, "#:/", "a.tap"},
    };
    // Demo has no disk to place the file on.
    for (Kind K : RealPeers)
        for (const auto& Row : Rows)
            QTest::addRow("%s, %s", LinkFixture::KindName(K), Row.Name)
                << static_cast<int>(K) << Row.Drive << QString::fromUtf8(Row.Dst) << QString::fromUtf8(Row.Stored);
}

void TTovikTransportOpsTest::UploadToAFolderAFileAndTheRoot()
{
    QFETCH(int, Transport);
    QFETCH(bool, DrivePath);
    QFETCH(QString, Dst);
    QFETCH(QString, Stored);
    TTransportRig R(static_cast<Kind>(Transport));
    R.MakeFolder("ProgramFiles/Auto Start");
    const std::string Bytes = Payload("upload", 300000);
    TestSupport::TTempDir Install;
    // PcFile writes the file and gives the path to copy from. The host path merely gets a name
    // inside a temporary folder, so its file has to be written separately below.
    const std::string Src = DrivePath ? R.PcFile("C:\\Pkg\\a.tap", Bytes) : Install.File("a.tap");
    if (!DrivePath)
        TestSupport::WriteFile(Src, Bytes);
    QVERIFY(R.Connect());
    R.ClearPeerLog();
    LinkFixture::THelpRecorder Help(R.Tovik());
    LinkFixture::TLogMark Mark(R.Tovik());

    QVERIFY(R.Tovik().CopyFiles(Src, Dst.toStdString(), false, false));
    // A destination ending in a separator is a folder and gets the source's name:
    // "#:/ProgramFiles/" becomes "#:\ProgramFiles\a.tap". Without one it is the target itself, so
    // "#:\ProgramFiles\New.tap" stays as it is and the copy renames the file, while the log still
    // quotes "a.tap" as the source.
    const std::string Target = LinkFixture::AsLogged(Dst.toStdString()) +
                               (Dst.endsWith(QLatin1Char('\\')) || Dst.endsWith(QLatin1Char('/')) ? "a.tap" : "");
    Lines Expected{Line(4, "Copying File(s) " + LinkFixture::AsLogged(Src) + " to " +
                               LinkFixture::AsLogged(Dst.toStdString()))};
    if (!R.Simulated())
        Expected.push_back(Line(4, Target + " not found"));
    Expected.push_back(Line(4, "Copying \"a.tap\" to \"" + Target + "\""));
    Expected.push_back(Line(4, "Successfully copied \"a.tap\" to \"" + Target + "\""));
    QCOMPARE(Mark.Added(), Expected);
    CheckProgress(R.Kind, Help.Texts);
    if (QTest::currentTestFailed())
        return;
    if (!R.Simulated())
        QCOMPARE(R.ReceiverFile(Stored.toStdString()), Bytes);
    // For the root the command is "STOR /a.tap", with a single slash.
    if (R.Kind == Kind::Ftp)
        QCOMPARE(R.Commands("STOR"), Lines{"STOR /" + Stored.toStdString()});
    QVERIFY(R.End());
}

// The same copy is made twice and differs only in its third argument, so the kept file in the
// first half is the work of that argument alone.
void TTovikTransportOpsTest::NoOverwriteKeepsTheReceiversFile()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    R.PutFile("ProgramFiles/a.tap", "on the receiver");
    const std::string Src = R.PcFile("C:\\Pkg\\a.tap", "from the PC");
    QVERIFY(R.Connect());
    R.ClearPeerLog();
    LinkFixture::TLogMark Mark(R.Tovik());
    // Leaving the existing file alone counts as success, so the answer is true. Only the log line
    // and the unchanged bytes tell a skip from a copy.
    QVERIFY(R.Tovik().CopyFiles(Src, "#:\\ProgramFiles\\", true, false));
    QCOMPARE(Mark.Added().back(), Line(4, "#:\\ProgramFiles\\a.tap already exists and not overwritten"));
    // Both peers' records are asked whatever the transport is. The one that belongs to the other
    // transport is empty anyway, so the two checks need no branch.
    QCOMPARE(R.Commands("STOR"), Lines{});
    QVERIFY(R.Trace("UsbTaskFileSend").empty());
    QCOMPARE(R.ReceiverFile("ProgramFiles/a.tap"), std::string("on the receiver"));

    // With overwriting allowed the old content must now be replaced, which shows that the file was
    // not simply unwritable before.
    QVERIFY(R.Tovik().CopyFiles(Src, "#:\\ProgramFiles\\", false, false));
    QCOMPARE(R.ReceiverFile("ProgramFiles/a.tap"), std::string("from the PC"));
    QVERIFY(R.End());
}

// A wildcard copy goes up from the PC, back down, down again from the root, and finally from one
// receiver folder to another. Each step uses the files the earlier ones left behind.
void TTovikTransportOpsTest::WildcardCopiesEachWay()
{
    QFETCH(int, Transport);
    QFETCH(bool, TestMode);
    TTransportRig R(static_cast<Kind>(Transport));
    // The expected order of copying. The files are created with b.tap first, so the log shows the
    // matches taken in name order and not in order of creation.
    const std::vector<std::string> Names{"a.tap", "b.tap"};
    for (const char* Name : {"b.tap", "a.tap", "c.txt"})
        R.PcFile(std::string("C:\\Pkg\\") + Name, Payload(Name, 70000));
    R.PutFile("r1.tap", Payload("r1", 1000));
    // The upper-case extension must not match *.tap on the receiver; the copy from the root leaves
    // this file where it is.
    R.PutFile("r2.TAP", Payload("r2", 1000));
    // The empty file is there for its folder, so that C:\Back exists before anything is copied
    // into it.
    R.PcFile("C:\\Back\\placeholder", "");
    QVERIFY(R.Connect(TestMode));

    // Test mode puts what goes into "ProgramFiles" into the test folder.
    const std::string Folder = TestMode ? "TProgramFiles" : "ProgramFiles";
    const std::string Dst = "#:\\" + Folder + "\\";
    LinkFixture::TLogMark Mark(R.Tovik());
    QVERIFY(R.Tovik().CopyFiles("C:\\Pkg\\*.tap", "#:/ProgramFiles/", false, false));
    // The opening line already names the redirected folder in test mode, although the call asks
    // for ProgramFiles. The individual files are logged at level 5, where a copy of one named file
    // logs at level 4.
    Lines Expected{Line(4, "Copying File(s) C:\\Pkg\\*.tap to " + Dst)};
    for (const std::string& Name : Names) {
        Expected.push_back(Line(4, "Copying file from C:\\Pkg\\" + Name + " to " + Dst));
        if (!R.Simulated())
            Expected.push_back(Line(4, Dst + Name + " not found"));
        Expected.push_back(Line(5, "Copying " + Quoted(Name, Dst + Name)));
        Expected.push_back(Line(5, "Successfully copied " + Quoted(Name, Dst + Name)));
    }
    QCOMPARE(Mark.Added(), Expected);

    LinkFixture::TLogMark Back(R.Tovik());
    const bool Real = !R.Simulated();
    // The source pattern is redirected in the same way, so in test mode this reads back from
    // TProgramFiles what the first copy put there.
    QCOMPARE(R.Tovik().CopyFiles("#:\\ProgramFiles\\*.tap", "C:\\Back\\", false, false), Real);
    if (!Real) {
        // Demo finds nothing on the receiver to copy.
        const std::string Pattern = "#:\\" + Folder + "\\*.tap";
        QCOMPARE(Back.Added(), (Lines{Line(4, "Copying File(s) " + Pattern + " to C:\\Back\\"),
                                      Line(2, "Error: Unable to locate any files satisfying \"" + Pattern + "\"")}));
        QVERIFY(R.End());
        return;
    }
    // The exact set also shows that c.txt, which does not match the mask, was left on the PC.
    QCOMPARE(R.ReceiverNames(Folder), std::set<std::string>(Names.begin(), Names.end()));
    for (const std::string& Name : Names)
        QCOMPARE(R.ReceiverFile(Folder + "/" + Name), Payload(Name, 70000));
    if (TestMode)
        QVERIFY(R.ReceiverNames("ProgramFiles").empty());

    // Back from the receiver's root too; its masks keep letter case.
    QVERIFY(R.Tovik().CopyFiles("#:\\*.tap", "C:\\Back\\", false, false));
    for (const std::string& Name : Names)
        QCOMPARE(TestSupport::ReadFile(R.HostOf("C:\\Back\\" + Name)), Payload(Name, 70000));
    QCOMPARE(TestSupport::ReadFile(R.HostOf("C:\\Back\\r1.tap")), Payload("r1", 1000));
    QVERIFY(!TestSupport::Exists(R.HostOf("C:\\Back\\r2.TAP")));

    // Within the receiver.
    QVERIFY(R.Tovik().CopyFiles("#:\\ProgramFiles\\*.tap", "#:\\DataFiles\\", false, false));
    for (const std::string& Name : Names)
        QCOMPARE(R.ReceiverFile("DataFiles/" + Name), Payload(Name, 70000));
    QVERIFY(R.End());
}

// One listing of the destination serves the whole command: each file's test
// says what it said before, a file already there stays when asked, and the
// next command lists again and finds what the first one put there.
void TTovikTransportOpsTest::AWildcardCopyListsItsDestinationOnce()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    const std::vector<std::string> Names{"a.tap", "b.tap", "c.tap", "d.tap"};
    for (const std::string& Name : Names)
        R.PcFile("C:\\Pkg\\" + Name, Payload(Name, 3000));
    // The file already present is the second of four. Uploads happen both before and after it is
    // found, so the one listing has to stay usable across them.
    R.PutFile("ProgramFiles/b.tap", "on the receiver");
    QVERIFY(R.Connect());
    R.ClearPeerLog();
    // The USB listing command, the FTP LIST.
    const auto Listings = [&R] { return R.Trace("UsbCommandSend(0x1002,").size() + R.Commands("LIST").size(); };

    LinkFixture::TLogMark Mark(R.Tovik());
    QVERIFY(R.Tovik().CopyFiles("C:\\Pkg\\*.tap", "#:\\ProgramFiles\\", true, false));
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
        Expected.push_back(Line(5, "Copying " + Quoted(Name, Dst + Name)));
        Expected.push_back(Line(5, "Successfully copied " + Quoted(Name, Dst + Name)));
    }
    QCOMPARE(Mark.Added(), Expected);
    // Four files were tested for existence, and the receiver was asked for its listing once.
    QCOMPARE(Listings(), size_t(1));
    QCOMPARE(R.ReceiverFile("ProgramFiles/b.tap"), std::string("on the receiver"));
    for (const char* Name : {"a.tap", "c.tap", "d.tap"})
        QCOMPARE(R.ReceiverFile(std::string("ProgramFiles/") + Name), Payload(Name, 3000));

    if (R.Kind == Kind::Ftp) {
        // After the first upload each file costs its data connection and its STOR.
        const Lines Sent = R.Commands();
        QCOMPARE(R.Commands("LIST"), Lines{"LIST"});
        QCOMPARE(R.Commands("STOR"), (Lines{"STOR /ProgramFiles/a.tap", "STOR /ProgramFiles/c.tap",
                                            "STOR /ProgramFiles/d.tap"}));
        // The STOR commands were compared just above, so this search is sure to find the first
        // upload and the step past it is valid.
        const auto First = std::find(Sent.begin(), Sent.end(), "STOR /ProgramFiles/a.tap");
        // Anything else after the first upload, such as another LIST or a change of folder, fails
        // the test and is shown as the message. Two uploads remain after a.tap, and b.tap causes
        // no traffic at all.
        for (auto It = First + 1; It != Sent.end(); ++It)
            QVERIFY2(It->rfind("EPRT ", 0) == 0 || It->rfind("STOR ", 0) == 0, It->c_str());
    }

    LinkFixture::TLogMark Again(R.Tovik());
    QVERIFY(R.Tovik().CopyFiles("C:\\Pkg\\c.tap", Dst, true, false));
    QCOMPARE(Again.Added().back(), Line(4, Dst + "c.tap already exists and not overwritten"));
    // The peer's log still holds the listing of the first command, so 2 means one more for this
    // one. Had the old listing been reused, c.tap would have looked missing and been uploaded
    // again.
    QCOMPARE(Listings(), size_t(2));
    QVERIFY(R.End());
}

// A copy within the receiver runs in two legs, down into a temporary file on the PC and up again
// from there. The test follows both legs in the peer's record and checks that the temporary file
// is gone afterwards.
void TTovikTransportOpsTest::ReceiverToReceiverThroughTheTemporaryFile()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    const std::string Temp = TempFile();
    // One left from earlier does not stop a real copy.
    if (R.Simulated())
        std::filesystem::remove(Temp);
    else
        TestSupport::WriteFile(Temp, "stale");
    // The bytes differ from the stale text in the temporary file, so a first leg that failed to
    // replace it would show up in the file at the destination.
    const std::string Bytes = Payload("within", 200000);
    R.PutFile("DataFiles/x.rec", Bytes);
    QVERIFY(R.Connect());
    R.ClearPeerLog();
    LinkFixture::TLogMark Mark(R.Tovik());
    QVERIFY(R.Tovik().CopyFiles("#:\\DataFiles\\x.rec", "#:\\ProgramFiles\\", false, false));
    // For a real peer this shows that the temporary file is cleaned up. For demo, where it was
    // removed beforehand, it shows that the simulated copy never creates one.
    QVERIFY(!TestSupport::Exists(Temp));
    if (R.Simulated()) {
        // The second leg quotes the temporary file's name as its source, yet the target keeps the
        // original name x.rec. Nothing is said about finding or not finding the target.
        QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) #:\\DataFiles\\x.rec to #:\\ProgramFiles\\"),
                                      Line(4, "#:\\DataFiles\\x.rec not found"),
                                      Line(4, "Copying " + Quoted("x.rec", Temp)),
                                      Line(4, "Successfully copied " + Quoted("x.rec", Temp)),
                                      Line(4, "Copying " + Quoted("VorqTovik.tmp", "#:\\ProgramFiles\\x.rec")),
                                      Line(4, "Successfully copied " +
                                                  Quoted("VorqTovik.tmp", "#:\\ProgramFiles\\x.rec"))}));
    } else {
        QCOMPARE(R.ReceiverFile("ProgramFiles/x.rec"), Bytes);
        QCOMPARE(R.ReceiverFile("DataFiles/x.rec"), Bytes);
    }
    if (R.Kind == Kind::Usb) {
        // The same temporary path appears in both calls, first as the destination of the receive
        // and then as the source of the send.
        QCOMPARE(R.Trace("UsbTaskFileReceive(\"" + Temp + "\", \"\\DataFiles\\x.rec\", sink, 4001) = 1").size(),
                 size_t(1));
        QCOMPARE(R.Trace("UsbTaskFileSend(\"\\ProgramFiles\\x.rec\", \"" + Temp + "\", sink, 4000) = 1").size(),
                 size_t(1));
    }
    if (R.Kind == Kind::Ftp) {
        QCOMPARE(R.Commands("RETR"), Lines{"RETR /DataFiles/x.rec"});
        QCOMPARE(R.Commands("STOR"), Lines{"STOR /ProgramFiles/x.rec"});
    }
    QVERIFY(R.End());
}

// Four layouts of the receiver's disk on two transports, plus one demo row, make nine rows. The
// expected outcome has a column for each transport because they differ in what they accept as
// proof of the link.
void TTovikTransportOpsTest::TestModeMakesTheTestFolder_data()
{
    QTest::addColumn<int>("Transport");
    QTest::addColumn<bool>("Real");
    QTest::addColumn<bool>("Test");
    QTest::addColumn<bool>("Data");
    QTest::addColumn<bool>("UsbConnects");
    QTest::addColumn<bool>("FtpConnects");
    // The two connect columns are not read for demo, which is expected to connect whatever folders
    // there are.
    QTest::newRow("demo") << static_cast<int>(Kind::Demo) << false << false << false << false << false;
    const struct {
        const char* Name;
        bool Real, Test, Data, UsbConnects, FtpConnects;
    } Rows[] = {
        {"test folder missing", true, false, true, true, true},
        {"test folder present", true, true, true, true, true},
        // The FTP link is proved by "DataFiles" too; over USB only the real
        // folder proves it.
        {"test folder and DataFiles", false, true, true, false, true},
        {"only the test folder", false, true, false, false, false},
    };
    for (Kind K : RealPeers)
        for (const auto& R : Rows)
            QTest::addRow("%s, %s", LinkFixture::KindName(K), R.Name)
                << static_cast<int>(K) << R.Real << R.Test << R.Data << R.UsbConnects << R.FtpConnects;
}

// The link is proved by the real folder, never by the test folder; the
// test folder is made afterwards and left as it is once there.
void TTovikTransportOpsTest::TestModeMakesTheTestFolder()
{
    QFETCH(int, Transport);
    QFETCH(bool, Real);
    QFETCH(bool, Test);
    QFETCH(bool, Data);
    QFETCH(bool, UsbConnects);
    QFETCH(bool, FtpConnects);
    TTransportRig R(static_cast<Kind>(Transport));
    // The rig starts out with the real folders in place, so a layout without one is made by
    // removing it. The test folder has to be added instead.
    if (!Real)
        R.RemoveFolder("ProgramFiles");
    if (!Data)
        R.RemoveFolder("DataFiles");
    if (Test)
        R.MakeFolder("TProgramFiles");
    const bool Connects = R.Kind == Kind::Usb ? UsbConnects : R.Kind == Kind::Ftp ? FtpConnects : true;
    LinkFixture::TLogMark Mark(R.Tovik());
    QCOMPARE(R.Connect(true), Connects);

    const Lines Added = Mark.Added();
    Lines Tail{Line(4, "Communicating with Zivod OK"), Line(4, "Checking existence of directory #:\\TProgramFiles")};
    // The folder is made only on a proved link and only when it is missing. A failed connection
    // must leave the disk without it.
    const bool Creates = Connects && !Test;
    if (Creates)
        Tail.push_back(Line(4, "Creating directory #:\\TProgramFiles"));
    if (R.Simulated()) {
        // Demo logs one more line in front and nothing else, so its whole log can be compared. The
        // real peers log lines of their own before the tail, so for them only the end is compared.
        Tail.insert(Tail.begin(), Line(4, "Drivers initialised correctly"));
        QCOMPARE(Added, Tail);
        QVERIFY(R.End());
        return;
    }
    const auto RealCheck = std::find(Added.begin(), Added.end(),
                                     Line(4, "Checking existence of directory #:\\ProgramFiles"));
    // The check of the real folder must show up in the log even in the rows where the connection
    // then fails.
    QVERIFY(RealCheck != Added.end());
    if (Connects) {
        // The real folder is checked before the link counts as proved.
        const auto TailStart = Added.end() - static_cast<std::ptrdiff_t>(Tail.size());
        // The tail includes "Communicating with Zivod OK", so a check found before it was made
        // before the link was declared good. The tail's own folder check is for TProgramFiles and
        // cannot be mistaken for this one.
        QVERIFY(RealCheck < TailStart);
        QCOMPARE(Lines(TailStart, Added.end()), Tail);
    }
    // In the row "only the test folder" the connection fails, but the folder was there before and
    // has to remain.
    QCOMPARE(R.OnReceiver("TProgramFiles"), Test || Creates);
    QCOMPARE(R.Commands("MKD"), R.Kind == Kind::Ftp && Creates ? Lines{"MKD /TProgramFiles"} : Lines{});
    QVERIFY(R.End());
}

// In test mode the calls name ProgramFiles as usual, and the log and the disk must both show
// TProgramFiles in its place. A copy from DataFiles then shows that other folders keep their
// names.
void TTovikTransportOpsTest::TestModeRedirectsAndLeavesTheRealFolder()
{
    QFETCH(int, Transport);
    TTransportRig R(static_cast<Kind>(Transport));
    const std::string Src = R.PcFile("C:\\Pkg\\a.tap", "test install");
    R.PutFile("DataFiles/x.rec", "rec");
    R.PcFile("C:\\Out\\placeholder", "");
    QVERIFY(R.Connect(true));
    LinkFixture::TLogMark Mark(R.Tovik());
    QVERIFY(R.Tovik().CopyFiles(Src, "#:/ProgramFiles/", false, false));
    const std::string Dst = "#:\\TProgramFiles\\a.tap";
    Lines Expected{Line(4, "Copying File(s) C:\\Pkg\\a.tap to #:\\TProgramFiles\\")};
    if (!R.Simulated())
        Expected.push_back(Line(4, Dst + " not found"));
    Expected.push_back(Line(4, "Copying " + Quoted("a.tap", Dst)));
    Expected.push_back(Line(4, "Successfully copied " + Quoted("a.tap", Dst)));
    QCOMPARE(Mark.Added(), Expected);
    LinkFixture::TLogMark Made(R.Tovik());
    // Demo answers False here as it does outside test mode, but the log line still has to carry
    // the redirected path, so the redirection is checked on each transport.
    QCOMPARE(R.Tovik().CreateDir("#:\\ProgramFiles\\Sub"), !R.Simulated());
    QCOMPARE(Made.Added(), Lines{Line(4, "Creating directory #:\\TProgramFiles\\Sub")});
    // Other folders are what they are.
    QVERIFY(R.Tovik().CopyFiles("#:/DataFiles/x.rec", "C:\\Out\\", false, false));
    if (!R.Simulated()) {
        QCOMPARE(R.ReceiverFile("TProgramFiles/a.tap"), std::string("test install"));
        QVERIFY(R.OnReceiver("TProgramFiles/Sub"));
        QVERIFY(!R.OnReceiver("ProgramFiles/a.tap"));
        QVERIFY(!R.OnReceiver("ProgramFiles/Sub"));
        QCOMPARE(TestSupport::ReadFile(R.HostOf("C:\\Out\\x.rec")), std::string("rec"));
    }
    QVERIFY(R.End());
}

// The call must succeed silently in each row. Whether anything was really sent can be seen only in
// the peer's own record.
void TTovikTransportOpsTest::ResetOnlyOutsideTestMode()
{
    QFETCH(int, Transport);
    QFETCH(bool, TestMode);
    TTransportRig R(static_cast<Kind>(Transport));
    QVERIFY(R.Connect(TestMode));
    R.ClearPeerLog();
    LinkFixture::TLogMark Mark(R.Tovik());
    QVERIFY(R.Tovik().ResetZivod());
    QVERIFY(Mark.Added().empty());
    const bool Sent = !TestMode && !R.Simulated();
    // The complete command log is compared and not just one command, so in test mode a single
    // command of any kind would fail the row.
    QCOMPARE(R.Commands(), R.Kind == Kind::Ftp && Sent ? Lines{"SITE REBOOT"} : Lines{});
    // The bool turned into a size makes this an exact count: 1 for USB outside test mode and 0 in
    // every other row, so a reset sent twice fails as well.
    QCOMPARE(R.Trace("XP reset").size(), size_t(R.Kind == Kind::Usb && Sent));
    QCOMPARE(R.Trace("XP UsbCommandSend(0x0101").size(), size_t(R.Kind == Kind::Usb && Sent));
    // The reset waits for no reply.
    QVERIFY(R.Trace("UsbRead").empty());
    QVERIFY(R.End());
}

// The firmware goes where the transport takes it: the USB tool gets the file
// (after the link is closed), the FTP server's firmware folder receives it,
// demo has nowhere to send it. Test mode sends nothing.
void TTovikTransportOpsTest::FirmwareLoad()
{
    QFETCH(int, Transport);
    QFETCH(bool, TestMode);
    TTransportRig R(static_cast<Kind>(Transport));
    // The content matters to the FTP rows, where the uploaded file is read back and compared in
    // full.
    const std::string Bytes = Payload("firmware", 400000);
    const std::string Firmware = R.PcFile("C:\\Pkg\\new.tfd", Bytes);
    const std::string Base = R.HostOf("C:\\Pkg\\");
    if (R.Kind == Kind::Usb)
        TestSupport::MakeRecordingTool(Base, "TFDN_USB.exe");
    R.MakeFolder("firmware");
    QVERIFY(R.Connect(TestMode));
    R.ClearPeerLog();
    LinkFixture::TLogMark Mark(R.Tovik());
    QElapsedTimer Clock;
    Clock.start();
    // The USB tool is given the host file, as it is started on this host.
    QVERIFY(R.Tovik().LoadFirmware(R.Mode(), R.Kind == Kind::Usb ? R.HostOf(Firmware) : Firmware,
                                   R.Kind == Kind::Usb ? Base : "C:\\Pkg\\"));
    // The USB tool must find the receiver idle: the closed link is waited out.
    if (R.Kind == Kind::Usb)
        QVERIFY(Clock.elapsed() >= 4000);
    Lines Expected;
    // The closing line is expected in both modes and the start of the tool only outside test mode.
    // FTP logs its line in both modes, so there the log alone does not tell whether a file was
    // sent.
    if (R.Kind == Kind::Usb) {
        Expected.push_back(Line(1, "Closed Zivod Connection"));
        if (!TestMode)
            Expected.push_back(Line(3, "Starting \"TFDN_USB.exe\" with selected firmware file"));
    }
    if (R.Kind == Kind::Ftp)
        Expected.push_back(Line(3, "Firmware download initiated"));
    QCOMPARE(Mark.Added(), Expected);

    if (R.Kind == Kind::Ftp) {
        QCOMPARE(R.Commands(TestMode ? "" : "STOR"), TestMode ? Lines{} : Lines{"STOR /firmware/new.tfd"});
        QCOMPARE(R.OnReceiver("firmware/new.tfd"), !TestMode);
        if (!TestMode)
            QCOMPARE(R.ReceiverFile("firmware/new.tfd"), Bytes);
    }
    // The tool runs as a process of its own and may write its file after LoadFirmware has
    // returned, so its trace is waited for with the event loop running.
    if (R.Kind == Kind::Usb) {
        // Test mode starts no tool; otherwise the tool gets the file alone.
        if (TestMode)
            QVERIFY(!TestSupport::Exists(Base + "args.txt"));
        else
            QVERIFY(TestSupport::PumpUntil([&] { return TestSupport::Exists(Base + "args.txt"); }));
        // The transport is gone and the link stays closed.
        QVERIFY(!Link::State().UsbReceiver);
        QVERIFY(!Link::State().Transport);
        QVERIFY(!R.Tovik().DirectoryExists("#:\\ProgramFiles"));
        QVERIFY(!R.Tovik().CopyFiles(R.HostOf(Firmware), "#:\\ProgramFiles\\", false, false));
        // The trace was cleared after connecting, so these two checks cover the firmware load and
        // the two refused calls after it: none of them sent a command or started a transfer.
        QVERIFY(R.Trace("UsbCommandSend").empty());
        QVERIFY(R.Trace("UsbTask").empty());
    }
    QVERIFY(R.End());
}

// The generated main creates the application object that TempFile relies on. The .moc file is
// included after it because the Q_OBJECT class is defined in a source file, and without its
// generated code the program would not link.
QTEST_MAIN(TTovikTransportOpsTest)
#include "TovikTransportOpsTest.moc"
