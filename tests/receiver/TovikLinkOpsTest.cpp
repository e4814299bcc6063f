// Receiver operations over an open link, against a receiver of the test's
// own: transport faults become level-2 texts, wildcards try every file, a
// closed link is never touched, transfers end however the transport ends them.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

using LinkFixture::Line;
using LinkFixture::AsLogged;
using Lines = std::vector<std::string>;

// Puts a fake receiver behind the link, sets it up through its public fields, calls a TTovik
// operation, then checks the answer against the log lines added, the fake's files or its recorded
// calls. The link lives in one shared state behind Link::State(), so init resets it before each
// case. Cases that loop over rows open the fake link again for each row, which keeps a fault set
// for one row out of the next. Where a TLogMark is used, it is taken after the link is open and
// before the operation under test, so opening adds nothing to the lines compared.
class TTovikLinkOpsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Link::ResetState(); }
    void TransportFaultsBecomeLevelTwoTexts();
    void ResetReachesTheTransport();
    void WildcardDeleteTriesEveryFile();
    void WildcardDeleteOfSixtyMatches();
    void FaultInsideAWildcardSearch();
    void WildcardInTheRootFolder();
    void ClosedLinkReachesNoTransport();
    void UploadWithItsProgress();
    void HelpLineEndsOnTheFinishedPercentage();
    void TransferFailures();
    void AFailedSecondTransferKeepsTheTemporaryFile();
    void LinkClosedDuringATransferThatNeverEnds();
    void PcSideOnAMissingDrive();
};

// The fake raises for one path, and each operation is called with exactly that path. The five
// operations run under both link modes, ten runs in all, because the text must not depend on the
// mode the link was opened with.
void TTovikLinkOpsTest::TransportFaultsBecomeLevelTwoTexts()
{
    const struct {
        const char* Failure;
        std::function<bool(TTovik&)> Op;
    } Cases[] = {
        {"Error: DirectoryExists exception failure", [](TTovik& T) { return T.DirectoryExists("#:\\Bad"); }},
        {"Error: CreateDir exception failure", [](TTovik& T) { return T.CreateDir("#:\\Bad"); }},
        {"Error: RemoveDir exception failure", [](TTovik& T) { return T.RemoveDir("#:\\Bad"); }},
        {"Error: FileExists exception failure", [](TTovik& T) { return T.FileExists("#:\\Bad"); }},
        {"Error: Delete file exception failure", [](TTovik& T) { return T.DeleteOneFile("#:\\Bad"); }},
    };
    TTovik Tovik;
    for (int Mode : {1, 2}) {
        for (const auto& Case : Cases) {
            LinkFixture::OpenFakeLink(Mode)->Raising.insert("#:\\Bad");
            LinkFixture::TLogMark Mark(Tovik);
            QVERIFY(!Case.Op(Tovik));
            QCOMPARE(Mark.Added().back(), Line(2, Case.Failure));
            // The file test writes no found/not-found line after a fault.
            QVERIFY(Mark.Added().size() <= 2);
        }
    }
}

// A reset carries no path, so the fake records it as "Reset " with nothing after the blank, and
// the empty string in Raising is what makes it raise. Unlike the file and folder operations, a
// reset that raises answers false without adding a log line.
void TTovikLinkOpsTest::ResetReachesTheTransport()
{
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.ResetZivod());
    QCOMPARE(*Fake->Calls, Lines{"Reset "});
    Fake->Raising.insert("");
    QVERIFY(!Tovik.ResetZivod());
    QVERIFY(Mark.Added().empty());
}

void TTovikLinkOpsTest::WildcardDeleteTriesEveryFile()
{
    TTovik Tovik;
    // One row refuses a middle match, the other the first. In both, a later delete succeeds, so an
    // answer taken from the last file alone would wrongly be true. The refusal itself adds no log
    // line, which is why both rows expect the same five.
    for (const char* Refused : {"#:\\ProgramFiles\\b.tap", "#:\\ProgramFiles\\a.tap"}) {
        LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
        for (const char* Name : {"a.tap", "b.tap", "c.tap", "d.txt"})
            Fake->Files[std::string("#:\\ProgramFiles\\") + Name] = Name;
        Fake->Refused.insert(Refused);
        LinkFixture::TLogMark Mark(Tovik);
        // A failure before the last file fails the delete too.
        QVERIFY(!Tovik.DeleteFiles("#:/ProgramFiles/*.tap", false));
        QCOMPARE(Mark.Added(), (Lines{Line(4, "Deleting file(s) #:\\ProgramFiles\\*.tap"),
                                      Line(4, "Checking existence of directory #:\\ProgramFiles"),
                                      Line(5, "Deleting file #:\\ProgramFiles\\a.tap"),
                                      Line(5, "Deleting file #:\\ProgramFiles\\b.tap"),
                                      Line(5, "Deleting file #:\\ProgramFiles\\c.tap")}));
        // Of the four files three match and one of those is refused, so two are deleted. The
        // refused file and d.txt remain.
        QCOMPARE(Fake->Files.size(), size_t(2));
        // Entry 0 is the folder check that comes before the search. The pattern was passed with
        // "/" and must reach the transport with "\".
        QCOMPARE(Fake->Calls->at(1), std::string("FindFirst #:\\ProgramFiles\\*.tap"));
    }
}

// A search keeps at most 50 matches, and a delete that hits this limit still removes those 50 but
// answers false, since matching files are left behind.
void TTovikLinkOpsTest::WildcardDeleteOfSixtyMatches()
{
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    // The leading zero makes name order equal to number order: f00 to f49 are the 50 matches used,
    // and f50 is the first of the ten left.
    for (int I = 0; I < 60; ++I)
        Fake->Files["#:\\ProgramFiles\\f" + std::string(I < 10 ? "0" : "") + std::to_string(I) + ".tap"] = "x";
    LinkFixture::TLogMark Mark(Tovik);
    QCOMPARE(Tovik.FindMatchingFiles("#:\\ProgramFiles\\*.tap"), 50);
    QVERIFY(!Tovik.DeleteFiles("#:\\ProgramFiles\\*.tap", false));
    QCOMPARE(Fake->Files.size(), size_t(10));
    QVERIFY(Fake->Files.count("#:\\ProgramFiles\\f50.tap"));
    // Entry 0 is the folder check's line, so the limit is reported right after it, already by the
    // direct search and before any delete.
    QCOMPARE(Mark.Added().at(1), Line(2, "Error: More than 50 files satisfy \"#:\\ProgramFiles\\*.tap\" - only "
                                         "the first 50 are used"));
}

void TTovikLinkOpsTest::FaultInsideAWildcardSearch()
{
    // A search that broke off is a failure, never a suppressed warning.
    TestSupport::TTempDir Dir;
    const std::string Pattern = "#:\\ProgramFiles\\*.tap";
    const std::string Checked = Line(4, "Checking existence of directory #:\\ProgramFiles");
    const std::string Raised = Line(2, "Error: FindMatchingFiles exception failure");
    const std::string NotFound = Line(2, "Error: Unable to locate any files satisfying \"" + Pattern + "\"");
    const std::string Copying = Line(4, "Copying File(s) " + Pattern + " to " + AsLogged(Dir.Folder()));
    const std::string Deleting = Line(4, "Deleting file(s) " + Pattern);
    // NoWildcardWarning drops just the "Unable to locate" line. The exception line stays and the
    // answer is still false, for copy and delete alike.
    const struct {
        bool Copy, NoWildcardWarning;
        Lines Logged;
    } Cases[] = {
        {false, false, {Deleting, Checked, Raised, NotFound}},
        {false, true, {Deleting, Checked, Raised}},
        {true, false, {Copying, Checked, Raised, NotFound}},
        {true, true, {Copying, Checked, Raised}},
    };
    TTovik Tovik;
    for (const auto& C : Cases) {
        LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
        for (const char* Name : {"a.tap", "b.tap", "c.tap"})
            Fake->Files[std::string("#:\\ProgramFiles\\") + Name] = Name;
        // The fault strikes in FindNext, after FindFirst has already matched a file. The names
        // gathered up to then must not be used: all three files stay on the receiver and nothing
        // reaches the PC folder.
        Fake->RaiseAtFindNext = 2;
        LinkFixture::TLogMark Mark(Tovik);
        const bool Result = C.Copy ? Tovik.CopyFiles(Pattern, Dir.Folder(), false, C.NoWildcardWarning)
                                   : Tovik.DeleteFiles(Pattern, C.NoWildcardWarning);
        QVERIFY(!Result);
        QCOMPARE(Mark.Added(), C.Logged);
        QCOMPARE(Fake->Files.size(), size_t(3));
        // The search is closed even when it ended in an exception.
        QCOMPARE(Fake->Calls->back(), std::string("FindClose"));
    }
    QVERIFY(std::filesystem::is_empty(Dir.Path()));

    // The next search on the same link that finds nothing is a plain no-match.
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
    Fake->Files["#:\\ProgramFiles\\a.tap"] = "a";
    Fake->Files["#:\\ProgramFiles\\b.tap"] = "b";
    Fake->RaiseAtFindNext = 1;
    // The same call is made twice on one link: false after the broken search, then true once there
    // is simply nothing to match. A fault remembered from the first search would turn the second
    // answer to false.
    QVERIFY(!Tovik.DeleteFiles(Pattern, true));
    Fake->Files.clear();
    QVERIFY(Tovik.DeleteFiles(Pattern, true));
}

// For a pattern in the root the link goes straight to FindFirst, without the folder check made for
// "#:\ProgramFiles\*.tap". The match is stored with its full path, and the file in the subfolder
// is not picked up.
void TTovikLinkOpsTest::WildcardInTheRootFolder()
{
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    Fake->Files["#:\\a.tap"] = "a";
    Fake->Files["#:\\ProgramFiles\\b.tap"] = "b";
    QCOMPARE(Tovik.FindMatchingFiles("#:\\*.tap"), 1);
    QCOMPARE(Link::State().MatchedFiles[0], std::string("#:\\a.tap"));
    QCOMPARE(*Fake->Calls, (Lines{"FindFirst #:\\*.tap", "FindClose"}));
}

void TTovikLinkOpsTest::ClosedLinkReachesNoTransport()
{
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    Fake->Files["#:\\a.tap"] = "a";
    // Only the flag changes. The transport is still there and still holds a.tap, so an empty call
    // list shows that each operation looks at Connected first rather than at whether a transport
    // exists.
    Link::State().Connected = false;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.DirectoryExists("#:\\ProgramFiles"));
    QVERIFY(!Tovik.CreateDir("#:\\X"));
    QVERIFY(!Tovik.RemoveDir("#:\\X"));
    QVERIFY(!Tovik.FileExists("#:\\a.tap"));
    QVERIFY(!Tovik.DeleteOneFile("#:\\a.tap"));
    QCOMPARE(Tovik.FindMatchingFiles("#:\\*.tap"), 0);
    QCOMPARE(Tovik.FindMatchingFiles("#:\\ProgramFiles\\*.tap"), 0);
    QVERIFY(!Tovik.ResetZivod());
    QVERIFY(!Tovik.CopyFiles("#:\\a.tap", "/nowhere/", false, false));
    QVERIFY(Fake->Calls->empty());
    const Lines Added = Mark.Added();
    // Index 3 counts on the three folder operations above adding three lines between them. A file
    // test on a closed link reads as "not found" at level 4, not as an error.
    QCOMPARE(Added[3], Line(4, "#:\\a.tap not found"));
    QCOMPARE(Added.back(), Line(2, "Error: Unable to locate \"a.tap\" in selected directory"));
}

void TTovikLinkOpsTest::UploadWithItsProgress()
{
    TestSupport::TTempDir Dir;
    // The explicit length 4 keeps the leading zero byte, which would otherwise end the string at
    // once. The upload must carry such bytes unchanged.
    TestSupport::WriteFile(Dir.File("a.tap"), std::string("\0tap", 4));
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
    LinkFixture::THelpRecorder Help(Tovik);
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), "#:/ProgramFiles/", false, false));
    QCOMPARE(Fake->Files["#:\\ProgramFiles\\a.tap"], std::string("\0tap", 4));
    // The help line shows what the transport last reported.
    QCOMPARE(Help.Texts.front(), std::string("Copy 0% complete"));
    // The copy succeeds although the line stops at 42, so the link does not write 100 on its own
    // account.
    QCOMPARE(Help.Texts.back(), std::string("Copy 42% complete"));
}

// The transfer finishes inside the very call that still answers 99. The link has to ask once more
// after the end, or the help line would stay at 99.
void TTovikLinkOpsTest::HelpLineEndsOnTheFinishedPercentage()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("a.tap"), "a");
    TTovik Tovik;
    // The end comes while the last percentage read is still 99.
    LinkFixture::OpenFakeLink(1)->EndWhileAskedForPercent = true;
    LinkFixture::THelpRecorder Help(Tovik);
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Help.Texts, (Lines{"Copy 0% complete", "Copy 99% complete", "Copy 100% complete"}));
}

// The wording tells how far a transfer got. One refused or raised at the start gives "Failed to
// copy", with an exception line before it if it raised. One that started has logged "Copying" and
// then gives "Failure during copy of".
void TTovikLinkOpsTest::TransferFailures()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("a.tap"), "a");
    const std::string Dst = "#:\\ProgramFiles\\a.tap";
    const std::string Quoted = "\"a.tap\" to \"" + Dst + "\"";
    const struct {
        const char* Name;
        std::function<void(LinkFixture::TFakeReceiver&)> Fault;
        Lines Tail;
    } Cases[] = {
        {"refused", [&](LinkFixture::TFakeReceiver& F) { F.Refused.insert(Dst); },
         {Line(2, "Error: Failed to copy " + Quoted)}},
        {"raised", [&](LinkFixture::TFakeReceiver& F) { F.Raising.insert(Dst); },
         {Line(2, "Error: File copy exception failure"), Line(2, "Error: Failed to copy " + Quoted)}},
        {"ended as failed", [](LinkFixture::TFakeReceiver& F) { F.FailTransfers = true; },
         {Line(4, "Copying " + Quoted), Line(2, "Error: Failure during copy of " + Quoted)}},
    };
    TTovik Tovik;
    for (const auto& Case : Cases) {
        Case.Fault(*LinkFixture::OpenFakeLink(1));
        LinkFixture::TLogMark Mark(Tovik);
        QVERIFY2(!Tovik.CopyFiles(Dir.File("a.tap"), "#:\\ProgramFiles\\", false, false), Case.Name);
        const Lines Added = Mark.Added();
        // Just the last lines are compared, as many as the row lists, so the checks logged before
        // the transfer don't matter here.
        QVERIFY2(Lines(Added.end() - static_cast<long>(Case.Tail.size()), Added.end()) == Case.Tail, Case.Name);
    }
}

// A copy within the receiver whose second half fails keeps what the first
// half fetched.
void TTovikLinkOpsTest::AFailedSecondTransferKeepsTheTemporaryFile()
{
    const std::string Temp = QCoreApplication::applicationDirPath().toStdString() + "/VorqTovik.tmp";
    // The old content makes the later check meaningful: reading "second" proves that the first
    // half replaced the file, not that one was merely lying there.
    TestSupport::WriteFile(Temp, "stale");
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
    Fake->Refused.insert("#:\\ProgramFiles\\y.rec");
    Fake->Files["#:\\DataFiles\\y.rec"] = "second";
    QVERIFY(!Tovik.CopyFiles("#:\\DataFiles\\y.rec", "#:\\ProgramFiles\\y.rec", false, false));
    QCOMPARE(TestSupport::ReadFile(Temp), std::string("second"));
    std::filesystem::remove(Temp);
}

// The close alone ends the wait: this transport never ends the transfer.
void TTovikLinkOpsTest::LinkClosedDuringATransferThatNeverEnds()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("a.tap"), "a");
    TTovik Tovik;
    LinkFixture::OpenFakeLink(1)->EndTransfers = false;
    // The user's abort closes the link while the copy waits.
    QTimer::singleShot(100, &Tovik, [&Tovik] { Tovik.CloseConnection(); });
    // Should the wait go on, end it here rather than hang the test.
    bool Hung = false;
    // Tovik is the timer's context object, so its destruction at the end of the case cancels this
    // callback. Otherwise it could later write to a Hung that is gone and set CopyFinished during
    // another case.
    QTimer::singleShot(5000, &Tovik, [&Hung] {
        Hung = true;
        Link::State().CopyFinished = true;
    });
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(Dir.File("a.tap"), "#:\\ProgramFiles\\", false, false));
    QVERIFY(!Hung);
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Failure during copy of \"a.tap\" to \"#:\\ProgramFiles\\a.tap\""));
}

void TTovikLinkOpsTest::PcSideOnAMissingDrive()
{
    TestSupport::TTempDir Prefix;
    // The new prefix is an empty folder, so it offers no D: drive. The variable holds for the
    // whole process, hence the unsetenv at the end.
    setenv("WINEPREFIX", Prefix.Path().c_str(), 1);
    TTovik Tovik;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(2);
    Fake->Files["#:\\DataFiles\\x.rec"] = "x";
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles("#:\\DataFiles\\x.rec", "D:\\Backup\\", false, false));
    const Lines Added = Mark.Added();
    QCOMPARE(Added[Added.size() - 2],
             Line(2, "Error: The drive of \"D:\\Backup\\x.rec\" is not available on this computer"));
    QCOMPARE(Added.back(), Line(2, "Error: Failed to copy \"x.rec\" to \"D:\\Backup\\x.rec\""));
    unsetenv("WINEPREFIX");
}

QTEST_MAIN(TTovikLinkOpsTest)
#include "TovikLinkOpsTest.moc"
