// The script chooser on the real main window, answered by the autopilot: the
// candidates with their summaries and details, the choice returned and read
// in place of the rest of the main script, and a package without candidates.
#include "CoreState.h"
#include "InstallRunFixture.h"
#include "MainForm.h"
#include "RichEditWithLinks.h"
#include "TestAutopilot.h"
#include "PackageRun.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "ui_MainForm.h"

#include <QDir>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <QTest>

namespace {

// What the choice screen showed while it waited.
struct TChoiceRecorder : QObject {
    explicit TChoiceRecorder(TMainForm& Form) : QObject(&Form)
    {
        Ui::TMainForm& C = *Form.Controls();
        connect(C.ChosenOptionMemo, &QPlainTextEdit::textChanged, this, [this, &C] {
            const std::string Text = C.ChosenOptionMemo->toPlainText().toStdString();
            if (!Text.empty() && (Details.empty() || Details.back() != Text))
                Details.push_back(Text);
        });
        connect(C.CfgButton, &QPushButton::clicked, this, [this, &Form, &C] {
            for (QRadioButton* Item : C.FileSelect->findChildren<QRadioButton*>()) {
                if (Item->isChecked())
                    Checked = static_cast<int>(Items.size());
                Items.push_back(Item->text().toStdString());
            }
            OnTop = Form.windowFlags() & Qt::WindowStaysOnTopHint;
            Help = C.CfgFileHelp->isVisible() ? C.CfgFileHelp->text().toStdString() : "";
            // The screen takes the progress area's colours.
            ProgressColours = C.CfgSeln->palette().color(QPalette::Window) ==
                                  Form.ProgressLabel1->palette().color(QPalette::Base) &&
                              C.CfgSeln->palette().color(QPalette::WindowText) ==
                                  Form.ProgressLabel1->palette().color(QPalette::Text);
        });
    }
    std::vector<std::string> Details;  // each text the details showed
    std::vector<std::string> Items;
    int Checked = -1;
    std::string Help;  // the package's help text beside the items
    bool OnTop = false;
    bool ProgressColours = false;
};

std::string Candidate(const std::string& Summary, const std::string& Details)
{
    std::string Text = "MsgTime: 0\n";
    if (!Summary.empty())
        Text += "## ??Summary: " + Summary + "\n";
    return Text + "??Details: " + Details + "\nTitle: " + Summary + "\n";
}

}  // namespace

class TScriptChooserTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetCoreState();
        Core.MsgTime = 0;
    }
    void TenOfTwelveByTheirSummaries_data();
    void TenOfTwelveByTheirSummaries();
    void LongSummariesScrollAndDetailsTakeTheTextColour();
    void OneCandidateIsTakenWithoutTheScreen();
    void TheChosenScriptRunsInPlaceOfTheRest();
    void NoCandidateFailsTheRun();
};

void TScriptChooserTest::TenOfTwelveByTheirSummaries_data()
{
    QTest::addColumn<QString>("Actions");
    QTest::addColumn<int>("Chosen");
    QTest::newRow("moving the selection") << "choose=2; proceed" << 2;
    QTest::newRow("confirming at once takes the first") << "proceed" << 0;
}

void TScriptChooserTest::TenOfTwelveByTheirSummaries()
{
    QFETCH(QString, Actions);
    QFETCH(int, Chosen);
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("Installer.cfg"), "AllowExtraCfg\n");
    // Found in name order; Installer11 and Installer12 are past the tenth.
    for (int I = 1; I <= 12; ++I) {
        const std::string N = (I < 10 ? "0" : "") + std::to_string(I);
        const std::string Summary = I == 3 ? "" : (I % 2 ? "Zeta " : "Alpha ") + N;
        TestSupport::WriteFile(Dir.File("Installer" + N + ".cfg"), Candidate(Summary, "Details of " + N));
    }
    QDir::setCurrent(QString::fromStdString(Dir.Path()));
    TMainForm Form;
    Form.show();
    auto* Recorder = new TChoiceRecorder(Form);
    Form.SetCfgFileHelp("Pick the variant for your model");
    new TTestAutopilot(&Form, Actions.toStdString());
    const std::string Name = Form.ChooseCfgFile();

    // By the first character alone, ties in search order; no summary: the name.
    const std::vector<std::string> Sorted = {"Alpha 02", "Alpha 04", "Alpha 06", "Alpha 08", "Alpha 10",
                                             "Installer03.cfg", "Zeta 01", "Zeta 05", "Zeta 07", "Zeta 09"};
    QCOMPARE(Recorder->Items, Sorted);
    QCOMPARE(Recorder->Checked, Chosen);
    const std::vector<std::string> Files = {"Installer02.cfg", "Installer04.cfg", "Installer06.cfg", "Installer08.cfg",
                                            "Installer10.cfg", "Installer03.cfg", "Installer01.cfg", "Installer05.cfg",
                                            "Installer07.cfg", "Installer09.cfg"};
    QCOMPARE(Name, Files[static_cast<size_t>(Chosen)]);
    // The first item's details at once, then those of the item moved to.
    std::vector<std::string> Shown = {"Details of 02"};
    if (Chosen != 0)
        Shown.push_back("Details of " + Name.substr(9, 2));
    QCOMPARE(Recorder->Details, Shown);
    QVERIFY(Recorder->OnTop);
    QVERIFY(Recorder->ProgressColours);
    QCOMPARE(Recorder->Help, std::string("Pick the variant for your model"));
    QVERIFY(!(Form.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(Form.Controls()->CfgSeln->isHidden());
    const auto& Log = Form.TovikWindow->LogLines();
    QVERIFY(TestSupport::FindLine(Log, "Selected cfg file with summary: " + Sorted[static_cast<size_t>(Chosen)]) >= 0);
}

void TScriptChooserTest::LongSummariesScrollAndDetailsTakeTheTextColour()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("Installer.cfg"), "AllowExtraCfg\n");
    // Ten candidates of fifty characters each: more than the group shows.
    for (int I = 0; I < 10; ++I) {
        const std::string Summary = "Variant " + std::to_string(I) + ", a summary of fifty characters in all...";
        QCOMPARE(Summary.size(), size_t(50));
        TestSupport::WriteFile(Dir.File("Installer" + std::to_string(I) + ".cfg"), Candidate(Summary, "Details " + std::to_string(I)));
    }
    QDir::setCurrent(QString::fromStdString(Dir.Path()));
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    const QColor Navy(0, 0, 128), Yellow(255, 255, 0);
    Form.SetStyleColour(TStyleColour::ProgressBgd, 128u * 65536u);
    Form.SetStyleColour(TStyleColour::ProgressText, 255u + 255u * 256u);
    Ui::TMainForm& C = *Form.Controls();
    bool Checked = false;
    QObject::connect(C.CfgButton, &QPushButton::clicked, [&] {
        Checked = true;
        // The details in the screen's text colour, on its colour.
        QCOMPARE(C.ChosenOptionMemo->palette().color(QPalette::Text), Yellow);
        QCOMPARE(C.ChosenOptionMemo->palette().color(QPalette::Base), C.ChosenOptionGroup->palette().color(QPalette::Window));
        const QImage Shot = C.ChosenOptionMemo->viewport()->grab().toImage();
        int Text = 0, Black = 0;
        for (int Y = 0; Y < Shot.height(); ++Y)
            for (int X = 0; X < Shot.width(); ++X) {
                const QColor P(Shot.pixel(X, Y));
                Text += P.red() > 180 && P.green() > 180 && P.blue() < 100;
                Black += P.red() < 60 && P.green() < 60 && P.blue() < 60;
            }
        QVERIFY(Text > 20);
        QCOMPARE(Black, 0);
        // Every item can be reached: it fits, or its list scrolls with a
        // scroll bar that can be seen.
        auto* List = C.FileSelect->findChild<QScrollArea*>();
        QVERIFY(List);
        const QRect View = List->viewport()->rect();
        int Widest = 0, Bottom = 0;
        const auto Items = C.FileSelect->findChildren<QRadioButton*>();
        QCOMPARE(Items.size(), 10);
        for (QRadioButton* Item : Items) {
            Widest = std::max(Widest, Item->sizeHint().width());
            Bottom = std::max(Bottom, Item->geometry().bottom());
        }
        QVERIFY(Widest > View.width());
        QVERIFY(Bottom > View.height());
        for (QScrollBar* Bar : {List->horizontalScrollBar(), List->verticalScrollBar()}) {
            QVERIFY(Bar->isVisible());
            QVERIFY(C.FileSelect->rect().contains(QRect(Bar->mapTo(C.FileSelect, QPoint(0, 0)), Bar->size())));
        }
        // The last item scrolled into view is shown whole.
        List->ensureWidgetVisible(Items.back());
        const int Top = Items.back()->mapTo(List->viewport(), QPoint(0, 0)).y();
        QVERIFY(Top >= 0 && Top + Items.back()->height() <= List->viewport()->height());
    });
    new TTestAutopilot(&Form, "proceed");
    Form.ChooseCfgFile();
    QVERIFY(Checked);
}

void TScriptChooserTest::OneCandidateIsTakenWithoutTheScreen()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("Installer.cfg"), "AllowExtraCfg\n");
    TestSupport::WriteFile(Dir.File("Installer2.cfg"), Candidate("Only one", "x"));
    TestSupport::WriteFile(Dir.File("Other.cfg"), Candidate("Not a candidate", "x"));
    QDir::setCurrent(QString::fromStdString(Dir.Path()));
    TMainForm Form;
    Form.show();
    const size_t Lines = Form.TovikWindow->LogLines().size();
    QCOMPARE(Form.ChooseCfgFile(), std::string("Installer2.cfg"));
    QCOMPARE(Form.TovikWindow->LogLines().size(), Lines);
    QVERIFY(Form.Controls()->FileSelect->findChildren<QRadioButton*>().isEmpty());
}

void TScriptChooserTest::TheChosenScriptRunsInPlaceOfTheRest()
{
    TestSupport::TInstallRun R("MsgTime: 0\nTitle: Main\nAllowExtraCfg\nShowMessage: to #:\\ProgramFiles\n");
    TestSupport::WriteFile(R.Dir.File("InstallerA.cfg"), Candidate("Basic", "Only the plug-in"));
    TestSupport::WriteFile(R.Dir.File("InstallerB.cfg"), Candidate("Full", "Everything"));
    QVERIFY(R.Run("choose=1; proceed"));
    // The chosen script, without a receiver line, runs without connecting.
    QVERIFY(R.Logged("Title set to \"Full\""));
    QVERIFY(!R.Logged("Title set to \"Basic\""));
    QVERIFY(!R.Logged("Trying to establish communication"));
    QVERIFY(R.Logged("Completed satisfactorily"));
}

void TScriptChooserTest::NoCandidateFailsTheRun()
{
    TestSupport::TInstallRun R("MsgTime: 0\nTitle: Main\nAllowExtraCfg\nShowMessage: to #:\\ProgramFiles\n");
    TestSupport::WriteFile(R.Dir.File("Installer.cfg.bak"), Candidate("Not one", "x"));
    QVERIFY(R.Run(""));
    QVERIFY(R.Logged("      Error: Extra \".cfg\" files expected but not found"));
    QVERIFY(R.Logged("Install Error.txt"));
    QVERIFY(!R.Logged("Trying to establish communication"));
}

QTEST_MAIN(TScriptChooserTest)
#include "ScriptChooserTest.moc"
