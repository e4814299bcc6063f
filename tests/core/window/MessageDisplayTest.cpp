// The message display: minimum display times, levels, the help line with its
// links, the progress bar, the link's events and the F1 and F2 keys.
#include "CoreState.h"
#include "MainForm.h"
#include "RichEditWithLinks.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "WindowGeometry.h"
#include "ui_MainForm.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <map>
#include <set>

class TMessageDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetCoreState(); }
    void HeadlineHoldsTheNextTextBack();
    void ErrorHoldsTheNextTextFiveSeconds();
    void LevelsAndTheLog();
    void ZeroMsgTimeShowsNoHeadlineButErrors();
    void StepTextsFollowTheProgressDisplay();
    void EachTextKeepsItsAlignmentWhileShown();
    void HelpLineMarksLinks();
    void ProgressBarWraps();
    void LinkStatusMessagesByLevel();
    void LinkHelpTextsOnlyWithProgressDisplay();
    void F1ShowsTheLogWindow();
    void F2TogglesAfterTheCurrentAction();
    void LinkRunsTable();
};

namespace {
std::string Shown(TMainForm& F) { return F.ProgressLabel1->PlainText(); }
}

void TMessageDisplayTest::HeadlineHoldsTheNextTextBack()
{
    TMainForm Form;
    Core.MsgTime = 0.5;
    QElapsedTimer Clock;
    Form.ShowMsg(1, "First");
    Clock.start();
    QCOMPARE(Shown(Form), std::string("First"));
    QCOMPARE(Core.CurrentMessage, std::string("First"));
    Form.ShowMsg(1, "Second");
    const qint64 Held = Clock.elapsed();
    QVERIFY2(Held >= 545, qPrintable(QString::number(Held)));
    QVERIFY2(Held < 4000, qPrintable(QString::number(Held)));
    QCOMPARE(Shown(Form), std::string("Second"));
    QCOMPARE(Core.PreviousText, std::string("First"));
}

void TMessageDisplayTest::ErrorHoldsTheNextTextFiveSeconds()
{
    TMainForm Form;
    QElapsedTimer Clock;
    Form.ShowMsg(2, "Error: something");
    Clock.start();
    Form.ShowMsg(1, "After");
    const qint64 Held = Clock.elapsed();
    QVERIFY2(Held >= 5045, qPrintable(QString::number(Held)));
    QVERIFY2(Held < 9000, qPrintable(QString::number(Held)));
}

void TMessageDisplayTest::LevelsAndTheLog()
{
    TMainForm Form;
    Core.MsgTime = 0.01;
    const size_t Before = Form.TovikWindow->LogLines().size();
    Form.ShowMsg(1, "Head");
    Form.ShowMsg(2, "Warn");
    Form.ShowMsg(3, "Step");
    Form.ShowMsg(4, "Detail");
    Form.ShowMsg(5, "Never");
    Form.ShowMsg(0, "Never");
    const auto& L = Form.TovikWindow->LogLines();
    QCOMPARE(L.size(), Before + 4);
    QCOMPARE(L[Before], std::string("Head"));
    QCOMPARE(L[Before + 1], std::string("      Warn"));
    QCOMPARE(L[Before + 2], std::string("      Step"));
    QCOMPARE(L[Before + 3], std::string(14, ' ') + "Detail");
    QCOMPARE(Shown(Form), std::string("Warn"));
    // An empty headline blanks the area and the current headline.
    Core.MessageTimeUp = true;
    Form.ShowMsg(1, "");
    QCOMPARE(Shown(Form), std::string());
    QCOMPARE(Core.CurrentMessage, std::string());
}

void TMessageDisplayTest::ZeroMsgTimeShowsNoHeadlineButErrors()
{
    TMainForm Form;
    Core.MsgTime = 0;
    QElapsedTimer Clock;
    Clock.start();
    Form.ShowMsg(1, "Invisible");
    Form.ShowMsg(1, "Invisible too");
    QVERIFY(Clock.elapsed() < 200);
    QCOMPARE(Shown(Form), std::string());
    QCOMPARE(Core.CurrentMessage, std::string("Invisible too"));
    Form.ShowMsg(2, "Error: shown");
    QCOMPARE(Shown(Form), std::string("Error: shown"));
    QCOMPARE(Form.TovikWindow->LogLines().back(), std::string("      Error: shown"));
}

void TMessageDisplayTest::StepTextsFollowTheProgressDisplay()
{
    TMainForm Form;
    Core.MsgTime = 0.01;
    Form.ShowMsg(1, "Copying");
    QTRY_VERIFY(Core.MessageTimeUp);
    QElapsedTimer Clock;
    Clock.start();
    Form.ShowMsg(3, "hidden step");
    QCOMPARE(Shown(Form), std::string("Copying"));
    QVERIFY(Core.MessageTimeUp);
    Core.DisplayProgress = true;
    Form.ShowMsg(3, "Line 1:  x ");
    QCOMPARE(Shown(Form), std::string("Copying:\n   Line 1:  x "));
}

void TMessageDisplayTest::EachTextKeepsItsAlignmentWhileShown()
{
    TMainForm Form;
    Core.MsgTime = 0.3;
    Core.DisplayProgress = true;
    // Every text the progress area shows, with each alignment it had.
    std::map<std::string, std::set<int>> Seen;
    QTimer Sample;
    QObject::connect(&Sample, &QTimer::timeout, [&] {
        const Qt::Alignment A = Form.ProgressLabel1->document()->defaultTextOption().alignment();
        Seen[Shown(Form)].insert(int(A & Qt::AlignHorizontal_Mask));
    });
    Sample.start(5);
    Form.ShowMsg(1, "Headline");
    Form.ShowMsg(3, "A step");
    Form.ShowMsg(2, "Error: a warning");
    Core.MsgTime = 0.01;
    Form.TovikWindow->ReportStatus(3, "A step of the link");
    Form.ShowMsg(1, "Last");
    // A step of the link that is not shown leaves the text on display as it is.
    Core.DisplayProgress = false;
    Form.TovikWindow->ReportStatus(3, "Not shown");
    QTest::qWait(50);
    Sample.stop();
    const int Centre = Qt::AlignHCenter, Left = Qt::AlignLeft;
    QCOMPARE(Seen["Headline"], std::set<int>{Centre});
    QCOMPARE(Seen["Headline:\n   A step"], std::set<int>{Left});
    QCOMPARE(Seen["Error: a warning"], std::set<int>{Centre});
    QCOMPARE(Seen["Headline:\n\tTovik: A step of the link"], std::set<int>{Left});
    QCOMPARE(Seen["Last"], std::set<int>{Centre});
}

void TMessageDisplayTest::HelpLineMarksLinks()
{
    TMainForm Form;
    auto& C = *Form.Controls();
    Form.ShowHelpText("See http://example.org/a and https://x.y/z");
    QVERIFY(!C.HelpPanel->isHidden());
    QVERIFY(!Form.HelpLabel->isHidden());
    QCOMPARE(Form.HelpLabel->PlainText(), std::string("\nSee http://example.org/a and https://x.y/z"));
    QCOMPARE(Form.HelpLabel->Links(), (std::vector<std::string>{"http://example.org/a", "https://x.y/z"}));

    const std::string Long = "http" + std::string(146, 'q');
    Form.ShowHelpText(Long);
    QCOMPARE(Form.HelpLabel->Links(), std::vector<std::string>{Long.substr(0, 100)});

    Form.ShowHelpText("");
    QVERIFY(Form.HelpLabel->isHidden());
    QVERIFY(!C.HelpPanel->isHidden());
}

void TMessageDisplayTest::ProgressBarWraps()
{
    TMainForm Form;
    auto& C = *Form.Controls();
    for (int I = 1; I <= 20; ++I)
        Form.UpdateProgress(5);
    QCOMPARE(Core.ProgressPosition, 100);
    QCOMPARE(C.InstProgressBar1->value(), 100);
    QVERIFY(!C.InstProgressBarPanel->isHidden());
    Form.UpdateProgress(5);
    QCOMPARE(Core.ProgressPosition, 0);
    // A screen that waits for a button hides the bar.
    C.ContinueButton->show();
    Form.UpdateProgress(1);
    QVERIFY(C.InstProgressBarPanel->isHidden());
}

void TMessageDisplayTest::LinkStatusMessagesByLevel()
{
    TMainForm Form;
    Core.MsgTime = 0.01;
    Form.TovikWindow->ReportStatus(2, "Error: Unable to connect");
    QCOMPARE(Shown(Form), std::string("Tovik: Error: Unable to connect"));
    QCOMPARE(Core.ProgressPosition, 5);

    Core.MessageTimeUp = true;
    Form.TovikWindow->ReportStatus(5, "Deleting file x");
    QCOMPARE(Shown(Form), std::string("Tovik: Error: Unable to connect"));
    QCOMPARE(Core.ProgressPosition, 5);

    Form.TovikWindow->ReportStatus(4, "detail");
    QCOMPARE(Core.ProgressPosition, 10);
    Form.TovikWindow->ReportStatus(3, "step, display off");
    QCOMPARE(Core.ProgressPosition, 15);
    QCOMPARE(Shown(Form), std::string("Tovik: Error: Unable to connect"));

    Core.DisplayProgress = true;
    Core.CurrentMessage = "Head";
    Form.TovikWindow->ReportStatus(3, "step");
    QCOMPARE(Shown(Form), std::string("Head:\n\tTovik: step"));

    // Every code up to 32 goes at both ends, as wherever the core trims.
    Core.MessageTimeUp = true;
    Form.TovikWindow->ReportStatus(2, "Error: at the end\t\r\n");
    QCOMPARE(Shown(Form), std::string("Tovik: Error: at the end"));
}

void TMessageDisplayTest::LinkHelpTextsOnlyWithProgressDisplay()
{
    TMainForm Form;
    Form.TovikWindow->SetHelpText("Copy 10% complete");
    QVERIFY(Form.HelpLabel->isHidden());
    Core.DisplayProgress = true;
    Form.TovikWindow->SetHelpText("Copy 20% complete");
    QVERIFY(!Form.HelpLabel->isHidden());
    QCOMPARE(Form.HelpLabel->PlainText(), std::string("\nCopy 20% complete"));
}

void TMessageDisplayTest::F1ShowsTheLogWindow()
{
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Core.LogWindowBounds = {60, 70, 500, 300};
    QVERIFY(Form.TovikWindow->isHidden());
    QTest::keyClick(&Form, Qt::Key_F1);
    QVERIFY(!Form.TovikWindow->isHidden());
    QTRY_COMPARE(Geometry::OuterWidth(Form.TovikWindow), 500);
    QTRY_COMPARE(Geometry::OuterHeight(Form.TovikWindow), 300);
    QCOMPARE(Form.TovikWindow->LogLines().back(), std::string("      F1 key pressed"));
    QCOMPARE(Geometry::OuterLeft(Form.TovikWindow), 60);
    QCOMPARE(Geometry::OuterTop(Form.TovikWindow), 70);
    // Owned by the main window, so it stays above it; the title bar cannot
    // close it, its Close button hides it.
    QCOMPARE(Form.TovikWindow->windowHandle()->transientParent(), Form.windowHandle());
    QVERIFY(!Form.TovikWindow->close());
    QVERIFY(Form.TovikWindow->isVisible());
    Form.TovikWindow->HideLog();
    QVERIFY(Form.TovikWindow->isHidden());
}

void TMessageDisplayTest::F2TogglesAfterTheCurrentAction()
{
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    Core.MsgTime = 0.01;
    Core.CurrentMessage = "Installing";
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(&Form, Qt::Key_F2);
    QVERIFY(Core.F2Pending);
    QVERIFY(!Core.DisplayProgress);
    int Presses = 0;
    for (const std::string& L : Form.TovikWindow->LogLines())
        Presses += L == "      F2 key pressed";
    QCOMPARE(Presses, 3);
    QCOMPARE(Form.HelpLabel->PlainText(),
             std::string("\nF2 key press recognised - will be implemented on completion of current action"));

    Form.ApplyF2Toggle();
    QVERIFY(Core.DisplayProgress);
    QVERIFY(!Core.F2Pending);
    QVERIFY(Form.HelpLabel->isHidden());
    QCOMPARE(Form.TovikWindow->LogLines().back(), std::string("Installing"));
    Form.ApplyF2Toggle();
    QVERIFY(Core.DisplayProgress);
}

void TMessageDisplayTest::LinkRunsTable()
{
    struct TCase {
        std::string Text, Start;
        int Min;
        std::vector<std::pair<int, int>> Runs;
    };
    const TCase Cases[] = {
        {"no links here", "http", 0, {}},
        {"a http://x b", "http", 0, {{2, 8}}},
        {"http://end", "http", 0, {{0, 10}}},
        {"http://a http://b", "http", 0, {{0, 8}, {9, 8}}},
        {"line http://a\nnext", "http", 0, {{5, 8}}},
        {"mail mailto: x@y.z", "mailto:", 9, {{5, 13}}},
        {"mailto:ab", "mailto:", 9, {{0, 9}}},
        {std::string(3, ' ') + "http" + std::string(140, 'z'), "http", 0, {{3, 100}}},
    };
    for (const TCase& C : Cases) {
        std::vector<std::pair<int, int>> Got;
        for (const TLinkRun& R : FindLinkRuns(C.Text, C.Start, C.Min))
            Got.emplace_back(R.Start, R.Length);
        QCOMPARE(Got, C.Runs);
    }
}

QTEST_MAIN(TMessageDisplayTest)
#include "MessageDisplayTest.moc"
