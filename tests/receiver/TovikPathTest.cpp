// Receiver path translation: separators, and the test-folder redirection that
// is case-sensitive and stands still while the link proves itself.
#include "LinkFixture.h"
#include "LinkState.h"
#include "Tovik.h"

#include <QTest>

// Checks the path text that the link makes from a caller's path, first through TranslatePath alone
// and then through DirectoryExists, where the fake receiver records what arrives. Translation
// depends on the shared link state as well as on the path, so init resets that state before every
// case and every data row.
class TTovikPathTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Link::ResetState(); }
    void TranslatesPaths_data();
    void TranslatesPaths();
    void FolderTestCutsTrailingSeparators();
};

void TTovikPathTest::TranslatesPaths_data()
{
    QTest::addColumn<bool>("TestMode");
    QTest::addColumn<bool>("InCommsCheck");
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Expected");
    auto Row = [](const char* Name, bool Test, bool Check, const char* Path, const char* Expected) {
        QTest::newRow(Name) << Test << Check << QString::fromLatin1(Path) << QString::fromLatin1(Expected);
    };
    Row("slashes", false, false, "#:/ProgramFiles/Auto Start/x.tap", "#:\\ProgramFiles\\Auto Start\\x.tap");
    Row("no test mode", false, false, "#:\\ProgramFiles\\x.tap", "#:\\ProgramFiles\\x.tap");
    Row("test mode", true, false, "#:/ProgramFiles/Tool.tap", "#:\\TProgramFiles\\Tool.tap");
    Row("test folder itself", true, false, "#:\\ProgramFiles", "#:\\TProgramFiles");
    // The redirection goes by the start of the name, not the whole folder name: "ProgramFiles2"
    // also gets its "T".
    Row("longer name", true, false, "#:\\ProgramFiles2\\x", "#:\\TProgramFiles2\\x");
    Row("old folder", true, false, "#:\\ProgramFilesOld\\x", "#:\\TProgramFilesOld\\x");
    Row("other case", true, false, "#:\\programfiles\\x", "#:\\programfiles\\x");
    Row("other folder", true, false, "#:\\DataFiles\\x.rec", "#:\\DataFiles\\x.rec");
    Row("already redirected", true, false, "#:\\TProgramFiles\\x", "#:\\TProgramFiles\\x");
    // InCommsCheck overrides LinkTestMode, so the path stays as it is although test mode is on.
    Row("during the check", true, true, "#:\\ProgramFiles", "#:\\ProgramFiles");
    Row("PC path", true, false, "C:/Temp/ProgramFiles/x", "C:\\Temp\\ProgramFiles\\x");
}

void TTovikPathTest::TranslatesPaths()
{
    QFETCH(bool, TestMode);
    QFETCH(bool, InCommsCheck);
    QFETCH(QString, Path);
    QFETCH(QString, Expected);
    Link::State().LinkTestMode = TestMode;
    Link::State().InCommsCheck = InCommsCheck;
    TTovik Tovik;
    const std::string Once = Tovik.TranslatePath(Path.toStdString());
    QCOMPARE(QString::fromStdString(Once), Expected);
    // Translating a result again must change nothing, so "#:\TProgramFiles\Tool.tap" never gains a
    // second "T".
    QCOMPARE(Tovik.TranslatePath(Once), Once);
}

// The log shows the translated path with its trailing separators, while the transport receives it
// without them. The root is the exception and keeps one: "#:\\" written with two separators
// arrives as "#:\".
void TTovikPathTest::FolderTestCutsTrailingSeparators()
{
    using LinkFixture::Line;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
    TTovik Tovik;
    LinkFixture::TLogMark Mark(Tovik);
    QVERIFY(Tovik.DirectoryExists("#:/ProgramFiles/"));
    // The false is the receiver's own answer, as the recorded call for "#:\" shows; the link does
    // not decide it.
    QVERIFY(!Tovik.DirectoryExists("#:\\"));
    // A folder condition written with its "/" gets one more separator.
    QVERIFY(Tovik.DirectoryExists("#:/ProgramFiles/\\"));
    QVERIFY(!Tovik.DirectoryExists("#:\\\\"));
    QCOMPARE(Mark.Added(), (std::vector<std::string>{Line(4, "Checking existence of directory #:\\ProgramFiles\\"),
                                                     Line(4, "Checking existence of directory #:\\"),
                                                     Line(4, "Checking existence of directory #:\\ProgramFiles\\\\"),
                                                     Line(4, "Checking existence of directory #:\\\\")}));
    QCOMPARE(*Fake->Calls, (std::vector<std::string>{"DirectoryExists #:\\ProgramFiles", "DirectoryExists #:\\",
                                                     "DirectoryExists #:\\ProgramFiles", "DirectoryExists #:\\"}));
}

QTEST_MAIN(TTovikPathTest)
#include "TovikPathTest.moc"
