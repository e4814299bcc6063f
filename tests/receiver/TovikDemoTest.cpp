// Demo mode, and a script that never connected: transfers of files it
// cannot see are simulated, copies within the PC are real. The receiver
// operations every transport offers, demo's fixed answers among them, are in
// TovikTransportOpsTest.
#include "LinkFixture.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"

#include <QTest>

#include <cstdlib>
#include <filesystem>

using LinkFixture::Line;
using LinkFixture::AsLogged;
using Lines = std::vector<std::string>;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Copies files through TTovik::CopyFiles, except for one check without an open link, and compares
// the result, the log and the bytes on disk. A destination that starts with "#:" lies on the
// receiver and the transfer is simulated; a destination on the PC is really written. The third
// argument of CopyFiles forbids overwriting, the fourth turns a wildcard without a match into a
// success. Each case has temporary folders and a Tovik of its own, and expected PC paths go
// through AsLogged to get the form the log uses.
class TTovikDemoTest : public QObject {
    Q_OBJECT

private slots:
    // The package file case ends with a fake link open; without the reset a later case would find
    // that link and no longer be simulated.
    void init() { Link::ResetState(); }
    void SimulatedTransfersTakeAbsentSourcesWithADrive();
    void SimulatedTransfersTakeAbsentPackageFiles();
    void CopiesWithinThePcAreReal();
    void PcPathsWithADriveLetter();
    void WildcardCopiesEveryMatch();
    void WildcardCopyWithAFailingFileFails();
    void WildcardWithMoreThanFiftyMatches();
    void WildcardWithoutAMatch();
};

void TTovikDemoTest::SimulatedTransfersTakeAbsentSourcesWithADrive()
{
    TTovik Tovik;
    // The source has a drive letter, so its absence is accepted. The next source has none and must
    // exist, although the destination is the same.
    QVERIFY(Tovik.CopyFiles("C:\\Missing\\a.tap", "#:\\ProgramFiles\\", false, false));
    // Made after the first copy, so that Added() holds the lines of the refused one alone.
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
    // Folder() ends with the separator and Path() does not. P + "a.tap" therefore lies in the
    // folder, while Pkg.Path() + "2/a.tap" lies in a neighbour whose name merely begins the same
    // way.
    const std::string P = Pkg.Folder();
    TTovik Tovik;
    // Until the core has named its folder they are plain paths without ":".
    for (const std::string& Src : {P + "a.tap", P + "Source/a.tap"})
        QVERIFY2(!Tovik.CopyFiles(Src, "#:\\ProgramFiles\\", false, false), Src.c_str());

    Tovik.SetInstallDir(P);
    // Accepted are files directly in the install folder or directly in its Source or Destination
    // folder, with either kind of separator. A deeper folder, another folder, the neighbour, the
    // folder itself and a bare name are refused.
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
        // A new mark for each row, so that back() is the last line of this row's copy.
        LinkFixture::TLogMark Mark(Tovik);
        QCOMPARE(Tovik.CopyFiles(C.Src, "#:\\ProgramFiles\\", false, false), C.Simulated);
        // A simulated copy logs the receiver path made of the destination and the source's name. A
        // refusal is matched just up to the opening quote, since the rows differ in what follows.
        if (C.Simulated)
            QCOMPARE(Mark.Added().back(), Line(4, "Successfully copied \"a.tap\" to \"#:\\ProgramFiles\\a.tap\""));
        else
            QVERIFY2(Mark.Added().back().find("Error: Unable to locate \"") != std::string::npos, C.Src.c_str());
    }
    // An install folder without its separator places names right after it.
    Tovik.SetInstallDir(Pkg.Path());
    // With Path() as the install folder, "Source/a.tap" gives ".../nameSource/a.tap" and not
    // ".../name/Source/a.tap". That joined path counts as a package file all the same.
    QVERIFY(Tovik.CopyFiles(Pkg.Path() + "Source/a.tap", "#:\\ProgramFiles\\", false, false));

    // Only a simulated transfer takes them: over an open link the file must
    // be there.
    LinkFixture::OpenFakeLink(1);
    // Back to the folder for which P + "a.tap" was accepted above, so the open link is what makes
    // the difference.
    Tovik.SetInstallDir(P);
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(P + "a.tap", "#:\\ProgramFiles\\", false, false));
    QCOMPARE(Mark.Added().back(), Line(2, "Error: Unable to locate \"a.tap\" in selected directory"));
}

void TTovikDemoTest::CopiesWithinThePcAreReal()
{
    TestSupport::TTempDir Dir;
    // The length is 3 for "tap", 1 for the zero byte, 1 for 0xff and 6 for " bytes". Without it
    // the string would end at the zero byte, and a copy cut there would go unnoticed.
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
    // NoOverwrite is the third argument, here true.
    QVERIFY(!Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("b.tap"), true, false));
    QCOMPARE(ReadFile(Dir.File("b.tap")), std::string("old"));
    QCOMPARE(Kept.Added().back(), Line(2, "Error: Failed to copy " + Src + " to " + Dst));
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("b.tap"), false, false));
    QCOMPARE(ReadFile(Dir.File("b.tap")), Bytes);

    // A destination folder with its separator takes the source's name.
    std::filesystem::create_directories(Dir.File("sub"));
    // NoOverwrite does no harm here, because sub/a.tap does not exist yet.
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), Dir.File("sub/"), true, false));
    QCOMPARE(ReadFile(Dir.File("sub/a.tap")), Bytes);
    QVERIFY(!Tovik.CopyFiles(Dir.File("none.tap"), Dir.File("sub/"), false, false));
}

void TTovikDemoTest::PcPathsWithADriveLetter()
{
    TestSupport::TTempDir Prefix, Dir;
    // A drive letter is looked up as a folder in dosdevices beneath WINEPREFIX, so "C:\Out\a.tap"
    // ends up in dosdevices/c:/Out/a.tap. Q: has no entry there and is reported as not available.
    std::filesystem::create_directories(Prefix.Path() + "/dosdevices/c:/Out");
    setenv("WINEPREFIX", Prefix.Path().c_str(), 1);
    WriteFile(Dir.File("a.tap"), "bytes");
    TTovik Tovik;
    QVERIFY(Tovik.CopyFiles(Dir.File("a.tap"), "C:\\Out\\", false, false));
    QCOMPARE(ReadFile(Prefix.Path() + "/dosdevices/c:/Out/a.tap"), std::string("bytes"));

    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(!Tovik.CopyFiles(Dir.File("a.tap"), "Q:\\Out\\", false, false));
    const Lines Added = Mark.Added();
    // The reason comes first and the general copy failure last, so the line before the last one is
    // the drive's message.
    QCOMPARE(Added[Added.size() - 2],
             Line(2, "Error: The drive of \"Q:\\Out\\a.tap\" is not available on this computer"));
    // The destination is logged as the script wrote it, with its drive letter, and needs no
    // AsLogged.
    QCOMPARE(Added.back(), Line(2, "Error: Failed to copy " + AsLogged(Dir.File("a.tap")) + " to Q:\\Out\\a.tap"));
    unsetenv("WINEPREFIX");
}

void TTovikDemoTest::WildcardCopiesEveryMatch()
{
    TestSupport::TTempDir Dir;
    // b.tap is written before a.tap, yet the log below must show a.tap first: the matches are
    // copied in order of name. c.txt does not fit the pattern.
    for (const char* Name : {"b.tap", "a.tap", "c.txt"})
        WriteFile(Dir.File(std::string("src/") + Name), Name);
    std::filesystem::create_directories(Dir.File("dst"));
    // A folder whose name fits the pattern; it must neither be copied nor appear in the log.
    std::filesystem::create_directories(Dir.File("src/folder.tap"));
    TTovik Tovik;
    const std::string S = AsLogged(Dir.File("src/")), D = AsLogged(Dir.File("dst/"));

    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/"), false, false));
    // In a wildcard copy each file gets a "Copying file from" line at level 4, and its own two
    // lines move to level 5. A single copy logs those two at level 4.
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
    // The file in the way is the middle one of three, so the copy has both a file before the
    // failure and one after it.
    WriteFile(Dir.File("dst/b.tap"), "kept");
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    // One failed file makes the whole call fail, although the other two may be copied.
    QVERIFY(!Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/"), true, false));
    const std::string S = AsLogged(Dir.File("src/")), D = AsLogged(Dir.File("dst/"));
    const Lines Added = Mark.Added();
    // The failure is searched for, because its place depends on the lines of the files before it.
    // What matters is that the "CopyOneFile" line follows it directly.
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
    // The names run from f00 to f59. The leading zero makes the order of the text that of the
    // numbers; without it "f10" would come before "f2", and the first fifty would not be f00 to
    // f49.
    for (int I = 0; I < 60; ++I)
        WriteFile(Dir.File("src/f" + std::string(I < 10 ? "0" : "") + std::to_string(I) + ".tap"), "x");
    std::filesystem::create_directories(Dir.File("dst"));
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    // Reaching the limit is a failure even though fifty files are copied.
    QVERIFY(!Tovik.CopyFiles(Dir.File("src/*.tap"), Dir.File("dst/"), false, false));
    // Index 0 is the "Copying File(s)" line, so the limit is reported before the first file is
    // copied.
    QCOMPARE(Mark.Added()[1], Line(2, "Error: More than 50 files satisfy \"" + AsLogged(Dir.File("src/*.tap")) +
                                          "\" - only the first 50 are used"));
    int Copied = 0;
    // The comparison is by text: "f49.tap" is less than "f50", while "f50.tap" is longer and so
    // greater. Each true adds 1, which counts f00 to f49 and leaves a surplus file to the check
    // below.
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
    // The last argument suppresses the warning, and having nothing to copy then counts as success.
    QVERIFY(Tovik.CopyFiles(Dir.File("*.tap"), "#:\\ProgramFiles\\", false, true));
    QVERIFY(!Tovik.CopyFiles(Dir.File("*.tap"), "#:\\ProgramFiles\\", false, false));
    // A folder that does not exist fails like a pattern without a match.
    QVERIFY(!Tovik.CopyFiles(Dir.File("missing/*.tap"), "#:\\ProgramFiles\\", false, false));
    const Lines Added = Mark.Added();
    // Each call begins with its "Copying File(s)" line, so the first call fills 0 and 1 and the
    // second fills 2 and 3.
    QCOMPARE(Added[1], Line(4, "Unable to locate any files satisfying \"" + P + "\" - warning suppressed by script"));
    QCOMPARE(Added[3], Line(2, "Error: Unable to locate any files satisfying \"" + P + "\""));
}

QTEST_MAIN(TTovikDemoTest)
#include "TovikDemoTest.moc"
