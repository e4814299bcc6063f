// Demo mode, and a script that never connected: receiver operations answer
// by fixed rules, transfers are simulated, copies within the PC are real.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>

using LinkFixture::Line;
using LinkFixture::AsLogged;
using Lines = std::vector<std::string>;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

class TTovikDemoTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Link::ResetState(); }
    void ReceiverOperationsAnswerByFixedRules_data();
    void ReceiverOperationsAnswerByFixedRules();
    void SimulatedTransferRisesInStepsOfTen();
    void SimulatedTransfersTakeAbsentSourcesWithADrive();
    void SimulatedTransfersTakeAbsentPackageFiles();
    void ReceiverToReceiverGoesThroughTheTemporaryFile();
    void TestModeRedirectsTheDestination();
    void CopiesWithinThePcAreReal();
    void PcPathsWithADriveLetter();
    void WildcardCopiesEveryMatch();
    void WildcardCopyWithAFailingFileFails();
    void WildcardWithMoreThanFiftyMatches();
    void WildcardWithoutAMatch();
};

void TTovikDemoTest::ReceiverOperationsAnswerByFixedRules_data()
{
    QTest::addColumn<bool>("Connected");
    QTest::newRow("demo mode") << true;
    QTest::newRow("script that never connected") << false;
}

void TTovikDemoTest::ReceiverOperationsAnswerByFixedRules()
{
    QFETCH(bool, Connected);
    TTovik Tovik;
    if (Connected)
        QVERIFY(Tovik.Connect(TConnectionMode::Demo, false, "", "", "", 21, false, 60));

    const std::string Pattern = "#:\\ProgramFiles\\*.tap";
    const std::string Missing = "Error: Unable to locate any files satisfying \"" + Pattern + "\"";
    const struct {
        const char* Name;
        std::function<int(TTovik&)> Op;
        int Result;
        Lines Logged;
    } Cases[] = {
        {"DirectoryExists", [](TTovik& T) { return T.DirectoryExists("#:/ProgramFiles/"); }, 0,
         {Line(4, "Checking existence of directory #:\\ProgramFiles\\")}},
        {"CreateDir", [](TTovik& T) { return T.CreateDir("#:\\ProgramFiles\\New"); }, 0,
         {Line(4, "Creating directory #:\\ProgramFiles\\New")}},
        {"RemoveDir", [](TTovik& T) { return T.RemoveDir("#:\\ProgramFiles\\Old"); }, 0,
         {Line(4, "Deleting directory #:\\ProgramFiles\\Old")}},
        {"FileExists", [](TTovik& T) { return T.FileExists("#:/ProgramFiles/x.tap"); }, 0,
         {Line(4, "#:\\ProgramFiles\\x.tap not found")}},
        {"FileExistsAnywhere", [](TTovik& T) { return T.FileExistsAnywhere("#:\\x.tap"); }, 0,
         {Line(4, "#:\\x.tap not found")}},
        {"DeleteFiles one", [](TTovik& T) { return T.DeleteFiles("#:\\ProgramFiles\\x.tap", false); }, 0,
         {Line(4, "Deleting file(s) #:\\ProgramFiles\\x.tap")}},
        {"DeleteFiles wildcard", [&](TTovik& T) { return T.DeleteFiles(Pattern, false); }, 0,
         {Line(4, "Deleting file(s) " + Pattern), Line(2, Missing)}},
        {"DeleteFiles wildcard, warning suppressed", [&](TTovik& T) { return T.DeleteFiles(Pattern, true); }, 1,
         {Line(4, "Deleting file(s) " + Pattern),
          Line(4, "Unable to locate any files satisfying \"" + Pattern + "\" - warning suppressed by script")}},
        {"DeleteOneFile", [](TTovik& T) { return T.DeleteOneFile("#:\\x.tap"); }, 0, {}},
        {"FindMatchingFiles", [&](TTovik& T) { return T.FindMatchingFiles(Pattern); }, 0, {}},
        {"CopyFiles wildcard", [&](TTovik& T) { return T.CopyFiles(Pattern, "C:\\Out\\", false, false); }, 0,
         {Line(4, "Copying File(s) " + Pattern + " to C:\\Out\\"), Line(2, Missing)}},
        {"ResetZivod", [](TTovik& T) { return T.ResetZivod(); }, 1, {}},
        {"LoadFirmware demo", [](TTovik& T) { return T.LoadFirmware(TConnectionMode::Demo, "/x/fw.tfd", "/x/"); }, 1, {}},
    };
    for (const auto& Case : Cases) {
        LinkFixture::TLogMark Mark(Tovik);
        QCOMPARE(Case.Op(Tovik), Case.Result);
        QVERIFY2(Mark.Added() == Case.Logged, Case.Name);
    }
    QVERIFY(!Link::State().Connected);
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CloseConnection());
    QVERIFY(Mark.Added().empty());
}

void TTovikDemoTest::SimulatedTransferRisesInStepsOfTen()
{
    TestSupport::TTempDir Dir;
    WriteFile(Dir.File("a.tap"), "tap");
    TTovik Tovik;
    LinkFixture::THelpRecorder Help(Tovik);
    LinkFixture::TLogMark Mark(Tovik);
    const std::string Src = AsLogged(Dir.File("a.tap"));
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), "#:/ProgramFiles/", false, false));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) " + Src + " to #:\\ProgramFiles\\"),
                                  Line(4, "Copying \"a.tap\" to \"#:\\ProgramFiles\\a.tap\""),
                                  Line(4, "Successfully copied \"a.tap\" to \"#:\\ProgramFiles\\a.tap\"")}));
    Lines Expected;
    for (int P = 0; P <= 100; P += 10)
        Expected.push_back("Copy " + std::to_string(P) + "% complete");
    QCOMPARE(Help.Texts, Expected);

    // Back to the PC: the source test finds nothing, the copy is simulated
    // and nothing is written.
    Help.Texts.clear();
    LinkFixture::TLogMark Back(Tovik);
    QVERIFY(Tovik.CopyFiles("#:\\ProgramFiles\\b.tap", Dir.Folder(), false, false));
    const std::string Dst = AsLogged(Dir.Folder()) + "b.tap";
    QCOMPARE(Back.Added(), (Lines{Line(4, "Copying File(s) #:\\ProgramFiles\\b.tap to " + AsLogged(Dir.Folder())),
                                  Line(4, "#:\\ProgramFiles\\b.tap not found"),
                                  Line(4, "Copying \"b.tap\" to \"" + Dst + "\""),
                                  Line(4, "Successfully copied \"b.tap\" to \"" + Dst + "\"")}));
    QCOMPARE(Help.Texts, Expected);
    QVERIFY(!TestSupport::Exists(Dir.File("b.tap")));
}

void TTovikDemoTest::SimulatedTransfersTakeAbsentSourcesWithADrive()
{
    TTovik Tovik;
    QVERIFY(Tovik.CopyFiles("C:\\Missing\\a.tap", "#:\\ProgramFiles\\", false, false));
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles("/nowhere/a.tap", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) /nowhere/a.tap to #:\\ProgramFiles\\"),
                                  Line(2, "Error: Unable to locate \"a.tap\" in selected directory")}));
}

void TTovikDemoTest::SimulatedTransfersTakeAbsentPackageFiles()
{
    // What the core places under its install folder is a drive path on
    // Windows, so a missing package file is simulated as copied there too.
    TestSupport::TTempDir Pkg;
    const std::string P = Pkg.Folder();
    TTovik Tovik;
    // Until the core has named its folder they are plain paths without ":".
    for (const std::string& Src : {P + "a.tap", P + "Source/a.tap"})
        QVERIFY2(!Tovik.CopyFiles(Src, "#:\\ProgramFiles\\", false, false), Src.c_str());

    Tovik.SetInstallDir(P);
    const struct {
        std::string Src;
        bool Simulated;
    } Placed[] = {
        {P + "a.tap", true},
        {P + "Source/a.tap", true},
        {P + "Destination\\a.tap", true},
        {P + "Source/Sub/a.tap", false},
        {P + "Other/a.tap", false},
        {Pkg.Path() + "2/a.tap", false},
        {P, false},
        {"a.tap", false},
    };
    for (const auto& C : Placed) {
        LinkFixture::TLogMark Mark(Tovik);
        QCOMPARE(Tovik.CopyFiles(C.Src, "#:\\ProgramFiles\\", false, false), C.Simulated);
        if (C.Simulated)
            QCOMPARE(Mark.Added().back(), Line(4, "Successfully copied \"a.tap\" to \"#:\\ProgramFiles\\a.tap\""));
        else
            QVERIFY2(Mark.Added().back().find("Error: Unable to locate \"") != std::string::npos, C.Src.c_str());
    }
    // An install folder without its separator places names right after it.
    Tovik.SetInstallDir(Pkg.Path());
    QVERIFY(Tovik.CopyFiles(Pkg.Path() + "Source/a.tap", "#:\\ProgramFiles\\", false, false));

    // Only a simulated transfer takes them: over an open link the file must
    // be there.
    LinkFixture::OpenFakeLink(1);
    Tovik.SetInstallDir(P);
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(P + "a.tap", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Unable to locate \"a.tap\" in selected directory"));
}

void TTovikDemoTest::ReceiverToReceiverGoesThroughTheTemporaryFile()
{
    const std::string Temp = QCoreApplication::applicationDirPath().toStdString() + "/VorqTovik.tmp";
    std::filesystem::remove(Temp);
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CopyFiles("#:\\DataFiles\\x.rec", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) #:\\DataFiles\\x.rec to #:\\ProgramFiles\\"),
                                  Line(4, "#:\\DataFiles\\x.rec not found"),
                                  Line(4, "Copying \"x.rec\" to \"" + Temp + "\""),
                                  Line(4, "Successfully copied \"x.rec\" to \"" + Temp + "\""),
                                  Line(4, "Copying \"VorqTovik.tmp\" to \"#:\\ProgramFiles\\x.rec\""),
                                  Line(4, "Successfully copied \"VorqTovik.tmp\" to \"#:\\ProgramFiles\\x.rec\"")}));
    QVERIFY(!TestSupport::Exists(Temp));
}

void TTovikDemoTest::TestModeRedirectsTheDestination()
{
    TTovik Tovik;
    QVERIFY(Tovik.Connect(TConnectionMode::Demo, true, "", "", "", 21, false, 60));
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CopyFiles("#:/DataFiles/x.rec", "C:\\Out\\", false, false));
    QVERIFY(Tovik.CopyFiles("C:\\In\\x.tap", "#:/ProgramFiles/", false, false));
    QCOMPARE(Mark.Added().back(), Line(4, "Successfully copied \"x.tap\" to \"#:\\TProgramFiles\\x.tap\""));
}

void TTovikDemoTest::CopiesWithinThePcAreReal()
{
    TestSupport::TTempDir Dir;
    const std::string Bytes("tap\0\xff bytes", 11);
    WriteFile(Dir.File("a.tap"), Bytes);
    TTovik Tovik;
    const std::string Src = AsLogged(Dir.File("a.tap")), Dst = AsLogged(Dir.File("b.tap"));

    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("b.tap"), false, false));
    QCOMPARE(ReadFile(Dir.File("b.tap")), Bytes);
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) " + Src + " to " + Dst),
                                  Line(4, "Copying \"" + Src + "\" to \"" + Dst + "\""),
                                  Line(4, "Successfully copied " + Src + " to " + Dst)}));

    // NoOverwrite keeps an existing file and fails; without it the file is
    // replaced.
    WriteFile(Dir.File("b.tap"), "old");
    LinkFixture::TLogMark Kept(Tovik);
    QVERIFY(!Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("b.tap"), true, false));
    QCOMPARE(ReadFile(Dir.File("b.tap")), std::string("old"));
    QCOMPARE(Kept.Added().back(), Line(2, "Error: Failed to copy " + Src + " to " + Dst));
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("b.tap"), false, false));
    QCOMPARE(ReadFile(Dir.File("b.tap")), Bytes);

    // A destination folder with its separator takes the source's name.
    std::filesystem::create_directories(Dir.File("sub"));
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("sub/"), true, false));
    QCOMPARE(ReadFile(Dir.File("sub/a.tap")), Bytes);
    QVERIFY(!Tovik.CopyFiles(Dir.File("none.tap"), Dir.File("sub/"), false, false));
}

void TTovikDemoTest::PcPathsWithADriveLetter()
{
    TestSupport::TTempDir Prefix, Dir;
    std::filesystem::create_directories(Prefix.Path() + "/dosdevices/c:/Out");
    setenv("WINEPREFIX", Prefix.Path().c_str(), 1);
    WriteFile(Dir.File("a.tap"), "bytes");
    TTovik Tovik;
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), "C:\\Out\\", false, false));
    QCOMPARE(ReadFile(Prefix.Path() + "/dosdevices/c:/Out/a.tap"), std::string("bytes"));

    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(Dir.File("a.tap"), "Q:\\Out\\", false, false));
    const Lines Added = Mark.Added();
    QCOMPARE(Added[Added.size() - 2],
             Line(2, "Error: The drive of \"Q:\\Out\\a.tap\" is not available on this computer"));
    QCOMPARE(Added.back(), Line(2, "Error: Failed to copy " + AsLogged(Dir.File("a.tap")) + " to Q:\\Out\\a.tap"));
    unsetenv("WINEPREFIX");
}

void TTovikDemoTest::WildcardCopiesEveryMatch()
{
    TestSupport::TTempDir Dir;
    for (const char* Name : {"b.tap", "a.tap", "c.txt"})
        WriteFile(Dir.File(std::string("src/") + Name), Name);
    std::filesystem::create_directories(Dir.File("dst"));
    std::filesystem::create_directories(Dir.File("src/folder.tap"));
    TTovik Tovik;
    const std::string S = AsLogged(Dir.File("src/")), D = AsLogged(Dir.File("dst/"));

    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/"), false, false));
    QCOMPARE(Mark.Added(), (Lines{Line(4, "Copying File(s) " + S + "*.tap to " + D),
                                  Line(4, "Copying file from " + S + "a.tap to " + D),
                                  Line(5, "Copying \"" + S + "a.tap\" to \"" + D + "a.tap\""),
                                  Line(5, "Successfully copied " + S + "a.tap to " + D + "a.tap"),
                                  Line(4, "Copying file from " + S + "b.tap to " + D),
                                  Line(5, "Copying \"" + S + "b.tap\" to \"" + D + "b.tap\""),
                                  Line(5, "Successfully copied " + S + "b.tap to " + D + "b.tap")}));
    QCOMPARE(ReadFile(Dir.File("dst/b.tap")), std::string("b.tap"));

    // Without the trailing separator each name goes straight after the text.
    QVERIFY(Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/old-"), false, false));
    QVERIFY(TestSupport::Exists(Dir.File("dst/old-a.tap")));
    QVERIFY(TestSupport::Exists(Dir.File("dst/old-b.tap")));
}

void TTovikDemoTest::WildcardCopyWithAFailingFileFails()
{
    TestSupport::TTempDir Dir;
    for (const char* Name : {"a.tap", "b.tap", "c.tap"})
        WriteFile(Dir.File(std::string("src/") + Name), "new");
    WriteFile(Dir.File("dst/b.tap"), "kept");
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/"), true, false));
    const std::string S = AsLogged(Dir.File("src/")), D = AsLogged(Dir.File("dst/"));
    const Lines Added = Mark.Added();
    const auto Failure = std::find(Added.begin(), Added.end(),
                                   Line(2, "Error: Failed to copy " + S + "b.tap to " + D + "b.tap"));
    QVERIFY(Failure != Added.end());
    QCOMPARE(*(Failure + 1), Line(2, "Error: \"CopyOneFile\" failure"));
    // The file after the failing one is copied all the same.
    QCOMPARE(ReadFile(Dir.File("dst/c.tap")), std::string("new"));
    QCOMPARE(ReadFile(Dir.File("dst/b.tap")), std::string("kept"));
}

void TTovikDemoTest::WildcardWithMoreThanFiftyMatches()
{
    TestSupport::TTempDir Dir;
    for (int I = 0; I < 60; ++I)
        WriteFile(Dir.File("src/f" + std::string(I < 10 ? "0" : "") + std::to_string(I) + ".tap"), "x");
    std::filesystem::create_directories(Dir.File("dst"));
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/"), false, false));
    QCOMPARE(Mark.Added()[1], Line(2, "Error: More than 50 files satisfy \"" + AsLogged(Dir.File("src/*.tap")) +
                                          "\" - only the first 50 are used"));
    int Copied = 0;
    for (const auto& E : std::filesystem::directory_iterator(Dir.File("dst")))
        Copied += E.path().filename().string() < "f50";
    QCOMPARE(Copied, 50);
    QVERIFY(!TestSupport::Exists(Dir.File("dst/f50.tap")));
}

void TTovikDemoTest::WildcardWithoutAMatch()
{
    TestSupport::TTempDir Dir;
    WriteFile(Dir.File("a.txt"), "x");
    TTovik Tovik;
    const std::string P = AsLogged(Dir.File("*.tap"));
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CopyFiles(Dir.File("*.tap"), "#:\\ProgramFiles\\", false, true));
    QVERIFY(!Tovik.CopyFiles(Dir.File("*.tap"), "#:\\ProgramFiles\\", false, false));
    QVERIFY(!Tovik.CopyFiles(Dir.File("missing/*.tap"), "#:\\ProgramFiles\\", false, false));
    const Lines Added = Mark.Added();
    QCOMPARE(Added[1], Line(4, "Unable to locate any files satisfying \"" + P + "\" - warning suppressed by script"));
    QCOMPARE(Added[3], Line(2, "Error: Unable to locate any files satisfying \"" + P + "\""));
}

QTEST_MAIN(TTovikDemoTest)
#include "TovikDemoTest.moc"
