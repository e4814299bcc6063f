// The receiver-interface window: its levelled log, the status and help-line
// events, showing, hiding, arranging and saving.
#include "Tovik.h"
#include "TestSupport.h"
#include "WindowGeometry.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

class TTovikWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ReportStatusFormsTheStatusMessageBeforeTheLogLine();
    void AddLogLineAddsNoPrefixAndFiresNothing();
    void HelpTextsFireButAreNeverLogged();
    void SaveLogWritesHeaderAndLines();
    void SecondSaveReplacesHeaders();
    void FailedSaveKeepsTheEarlierFile();
    void ShowLogPlacesAndArranges();
    void CloseButtonHidesAndSignals();
    void InstanceIsTheReportTarget();
};

void TTovikWindowTest::ReportStatusFormsTheStatusMessageBeforeTheLogLine()
{
    TTovik Tovik;
    QStringList Seen;
    size_t LinesWhenFired = 0;
    connect(&Tovik, &TTovik::ShowMainMsg, [&] {
        Seen << QString::fromStdString(Tovik.MainMsg);
        LinesWhenFired = Tovik.LogLines().size();
    });
    const size_t Before = Tovik.LogLines().size();
    Tovik.ReportStatus(2, "Error: Cannot find USB driver DLL.");
    QCOMPARE(Seen, QStringList{QStringLiteral("2: Tovik: Error: Cannot find USB driver DLL.")});
    QCOMPARE(LinesWhenFired, Before);
    QCOMPARE(Tovik.LogLines().back(), std::string("      Tovik: Error: Cannot find USB driver DLL."));

    Tovik.ReportStatus(5, "Deleting file x");
    QCOMPARE(Tovik.MainMsg, std::string("5: Tovik: Deleting file x"));
    QCOMPARE(Tovik.LogLines().back(), std::string(22, ' ') + "Tovik: Deleting file x");
}

void TTovikWindowTest::AddLogLineAddsNoPrefixAndFiresNothing()
{
    TTovik Tovik;
    QSignalSpy Main(&Tovik, &TTovik::ShowMainMsg);
    Tovik.MainMsg = "unchanged";
    Tovik.AddLogLine(1, "Headline");
    Tovik.AddLogLine(9, "Odd level");
    Tovik.AddLogLine(4, "Detail");
    QCOMPARE(Main.count(), 0);
    QCOMPARE(Tovik.MainMsg, std::string("unchanged"));
    const auto& L = Tovik.LogLines();
    QCOMPARE(L[L.size() - 3], std::string("Headline"));
    QCOMPARE(L[L.size() - 2], std::string("Odd level"));
    QCOMPARE(L[L.size() - 1], std::string(14, ' ') + "Detail");
    auto* Memo = Tovik.findChild<QPlainTextEdit*>(QStringLiteral("LogMemo"));
    QVERIFY(Memo->toPlainText().endsWith(QStringLiteral("              Detail")));
}

void TTovikWindowTest::HelpTextsFireButAreNeverLogged()
{
    TTovik Tovik;
    QSignalSpy Help(&Tovik, &TTovik::ShowHelpMsg);
    const auto Before = Tovik.LogLines();
    Tovik.SetHelpText("Copy 50% complete");
    QCOMPARE(Help.count(), 1);
    QCOMPARE(Tovik.HelpMsg, std::string("Copy 50% complete"));
    QCOMPARE(Tovik.LogLines(), Before);
    TestSupport::TTempDir Dir;
    QVERIFY(Tovik.SaveLog("a", "b", Dir.File("log.txt")));
    QVERIFY(TestSupport::ReadFile(Dir.File("log.txt")).find("Copy 50%") == std::string::npos);
}

void TTovikWindowTest::SaveLogWritesHeaderAndLines()
{
    TestSupport::TTempDir Dir;
    {
        TTovik Tovik;
        QVERIFY(Tovik.SaveLog("L0", "L1", Dir.File("empty.txt")));
        QCOMPARE(TestSupport::ReadFile(Dir.File("empty.txt")),
                 std::string("L0\r\nL1\r\n--------------------------\r\n\r\n"));
    }
    TTovik Tovik;
    Tovik.AddLogLine(1, "one");
    Tovik.ReportStatus(3, "three");
    QVERIFY(Tovik.SaveLog("Log file for installation of X", "Finished @ now", Dir.File("x.txt")));
    QCOMPARE(TestSupport::ReadFile(Dir.File("x.txt")),
             std::string("Log file for installation of X\r\nFinished @ now\r\n--------------------------\r\n\r\n"
                         "one\r\n      Tovik: three\r\n"));
}

void TTovikWindowTest::SecondSaveReplacesHeaders()
{
    TestSupport::TTempDir Dir;
    TTovik Tovik;
    QVERIFY(Tovik.SaveLog("first", "pair", Dir.File("a.txt")));
    QVERIFY(Tovik.SaveLog("second", "pair2", Dir.File("b.txt")));
    QCOMPARE(TestSupport::ReadFile(Dir.File("b.txt")).substr(0, 15), std::string("second\r\npair2\r\n"));
    auto* Memo = Tovik.findChild<QPlainTextEdit*>(QStringLiteral("LogMemo"));
    QVERIFY(Memo->toPlainText().startsWith(QStringLiteral("second\npair2\n---")));
}

void TTovikWindowTest::FailedSaveKeepsTheEarlierFile()
{
    TestSupport::TTempDir Dir;
    TTovik Tovik;
    QVERIFY(Tovik.SaveLog("old", "log", Dir.File("log.txt")));
    const std::string Earlier = TestSupport::ReadFile(Dir.File("log.txt"));
    for (int I = 0; I < 200; ++I)
        Tovik.AddLogLine(1, std::string(100, 'x'));

    // A file-size limit below the new log makes every write of it fail,
    // whatever the rights of the user running the test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit Small = Old;
    Small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &Small);
    std::string Error;
    const bool Saved = Tovik.SaveLog("new", "log", Dir.File("log.txt"), &Error);
    setrlimit(RLIMIT_FSIZE, &Old);

    QVERIFY(!Saved);
    QVERIFY(!Error.empty());
    QCOMPARE(TestSupport::ReadFile(Dir.File("log.txt")), Earlier);
    QVERIFY(!Tovik.SaveLog("x", "y", Dir.File("no/such/folder/log.txt")));
}

void TTovikWindowTest::ShowLogPlacesAndArranges()
{
    TTovik Tovik;
    QVERIFY(Tovik.isHidden());
    Tovik.ShowLog(false, 40, 30, 700, 465);
    QVERIFY(Tovik.isHidden());
    auto* Memo = Tovik.findChild<QPlainTextEdit*>(QStringLiteral("LogMemo"));
    auto* Button = Tovik.findChild<QPushButton*>(QStringLiteral("CloseButton"));
    const int W = Geometry::OuterWidth(&Tovik), H = Geometry::OuterHeight(&Tovik);
    QCOMPARE(W, 700);
    QCOMPARE(H, 465);
    QCOMPARE(Memo->geometry(), QRect(8, 8, 680, 395));
    QCOMPARE(Button->geometry(), QRect((700 - 129) / 2, 465 - 58, 129, 25));

    Tovik.ShowLog(true, 40, 30, 700, 465);
    QVERIFY(!Tovik.isHidden());
    QTRY_COMPARE(Geometry::OuterWidth(&Tovik), 700);

    // Narrower than its button: the button's left goes negative.
    Tovik.ShowLog(true, 40, 30, 100, 200);
    QTRY_COMPARE(Geometry::OuterWidth(&Tovik), 100);
    QCOMPARE(Button->x(), (100 - 129) / 2);
    QVERIFY(Button->x() < 0);
}

void TTovikWindowTest::CloseButtonHidesAndSignals()
{
    TTovik Tovik;
    Tovik.ShowLog(true, 0, 0, 400, 300);
    QSignalSpy Changed(&Tovik, &TTovik::WindowChanged);
    auto* Button = Tovik.findChild<QPushButton*>(QStringLiteral("CloseButton"));
    QTest::mouseClick(Button, Qt::LeftButton);
    QVERIFY(Tovik.isHidden());
    QVERIFY(Changed.count() >= 1);
}

void TTovikWindowTest::InstanceIsTheReportTarget()
{
    auto* Tovik = new TTovik;
    TTovik::SetInstance(Tovik);
    QCOMPARE(TTovik::CurrentTovik(), Tovik);
    delete Tovik;
    QCOMPARE(TTovik::CurrentTovik(), static_cast<TTovik*>(nullptr));
}

QTEST_MAIN(TTovikWindowTest)
#include "TovikWindowTest.moc"
