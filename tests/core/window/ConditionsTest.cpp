// The conditions of the script on a real main window (offscreen): the file
// and folder tests on either side, and the yes/no questions answered through
// the autopilot, with the demo-mode questions that stand in for receiver
// tests.
#include "CoreState.h"
#include "LinkFixture.h"
#include "LinkState.h"
#include "MainForm.h"
#include "PackageRun.h"
#include "RichEditWithLinks.h"
#include "ScriptCompiler.h"
#include "ScriptRecorder.h"
#include "TestAutopilot.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "TransferLog.h"
#include "ui_MainForm.h"

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using TestSupport::ContainsInOrder;
using Lines = std::vector<std::string>;

namespace {

// Builds expected lines with the log's own formatter, so the tests fix level and text but not the
// layout of a line.
std::string Logged(int Level, const std::string& Text) { return TransferLog::FormatLine(Level, Text); }

// Matches a whole line, not a part of one.
bool Has(const Lines& Log, const std::string& Line)
{
    return std::find(Log.begin(), Log.end(), Line) != Log.end();
}

// Runs a check when a widget is shown or hidden.
class TShowWatch : public QObject {
public:
    // The check often captures local variables by reference, so a watch must be declared after
    // them and go out of scope first. Qt drops an event filter by itself when the filter object is
    // destroyed.
    TShowWatch(QWidget* Widget, QEvent::Type Type, std::function<void()> Check) : Type(Type), Check(std::move(Check))
    {
        Widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // Runs on every event of the type, so a flag set by the check holds the result of the
        // latest one.
        if (Event->type() == Type)
            Check();
        // False passes the event on to the widget; true would swallow it.
        return false;
    }

private:
    QEvent::Type Type;
    std::function<void()> Check;
};

}  // namespace

class TConditionsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetCoreState();
        Link::ResetState();
        Core.MsgTime = 0;
    }
    // QTest runs this after a failed test too, so an open fake link doesn't stay behind for the
    // next one.
    void cleanup() { Link::ResetState(); }
    void TargetExistsOnEitherSide();
    void TargetExistsShowsItsHelp();
    void AnswersAfterAQuestion_data();
    void AnswersAfterAQuestion();
    void EarlyQuestionWaitsForTheStartClick();
    void UserConditionalTakesEitherPath_data();
    void UserConditionalTakesEitherPath();
};

void TConditionsTest::TargetExistsOnEitherSide()
{
    TestSupport::TTempDir Pkg, Wine;
    // Points drive C: at the temporary folder: "C:\\Temp\\x.tap" is the file
    // dosdevices/c:/Temp/x.tap below it. No Q: is set up there, so the Q: case finds nothing.
    TestSupport::TScopedEnv Prefix("WINEPREFIX", Wine.Path());
    fs::create_directories(Wine.Path() + "/dosdevices/c:/Temp");
    TestSupport::WriteFile(Wine.Path() + "/dosdevices/c:/Temp/x.tap", "x");
    const std::string P = Pkg.Folder();
    fs::create_directories(P + "Sub");
    TestSupport::WriteFile(P + "Notes.txt", "");
    // A file whose name is a pattern: a pattern still finds nothing.
    TestSupport::WriteFile(P + "*.tap", "");
    Core.InstallDir = P;

    TMainForm Form;
    LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(1);
    // Stored with backslashes and no separator at the end, while the first case asks for
    // "#:/ProgramFiles/Auto Start\\". Finding it shows that the path is brought into the
    // receiver's form before the question is put.
    Fake->Folders.insert("#:\\ProgramFiles\\Auto Start");
    Fake->Files["#:\\ProgramFiles\\MyTap.tap"] = "tap";
    // Tested is the path after its side has been settled. A leading slash or a bare
    // "ProgramFiles\\" gets "#:" in front, other bare names get the install folder, and paths with
    // "#:" or a drive stay as they are. A separator at the end asks for a folder, its absence for
    // a file.
    const struct {
        const char* Path;  // as the interpreter hands it over
        std::string Tested;
        // Patterns are false here even on the receiver's side, because they are turned down before
        // the receiver is asked.
        bool Found;
        bool AsksTheReceiver;
    } Cases[] = {
        {"/ProgramFiles/Auto Start\\", "#:/ProgramFiles/Auto Start\\", true, true},
        {"/ProgramFiles/Missing\\", "#:/ProgramFiles/Missing\\", false, true},
        {"#:\\ProgramFiles\\MyTap.tap", "#:\\ProgramFiles\\MyTap.tap", true, true},
        {"/ProgramFiles/*.tap", "#:/ProgramFiles/*.tap", false, false},
        {"/ProgramFiles/MyTa?.tap", "#:/ProgramFiles/MyTa?.tap", false, false},
        {"ProgramFiles\\Settings", "#:ProgramFiles\\Settings", false, true},
        // A bare folder name is a folder of the install folder.
        {"Sub\\", P + "Sub\\", true, false},
        {"None\\", P + "None\\", false, false},
        {"Notes.txt", P + "Notes.txt", true, false},
        // A file test on a folder and a folder test on a file find nothing.
        {"Sub", P + "Sub", false, false},
        {"Notes.txt\\", P + "Notes.txt\\", false, false},
        {"*.tap", P + "*.tap", false, false},
        {"C:\\Temp\\x.tap", "C:\\Temp\\x.tap", true, false},
        {"C:\\Temp\\", "C:\\Temp\\", true, false},
        {"Q:\\x.tap", "Q:\\x.tap", false, false},
    };
    for (const auto& C : Cases) {
        // Emptied so that the check at the end of the loop sees the calls of this case alone.
        Fake->Calls->clear();
        LinkFixture::TLogMark Mark(*Form.TovikWindow);
        QCOMPARE(Form.TargetExists(C.Path, ""), C.Found);
        const Lines Added = Mark.Added();
        QVERIFY2(!Added.empty(), C.Path);
        // Just the first and last added lines are fixed; the link may log its own between them.
        QCOMPARE(Added.front(), Logged(4, "Checking to see if \"" + C.Tested + "\" exists"));
        QCOMPARE(Added.back(), Logged(4, (C.Found ? "Found " : "Not Found: ") + C.Tested));
        // Both sides are bools, so != demands that the list be empty exactly when the receiver
        // should not be asked.
        QVERIFY2(Fake->Calls->empty() != C.AsksTheReceiver, C.Path);
    }

    // Before the link is connected the receiver has nothing.
    Link::ResetState();
    // This is the path that was found in the first case, so the lost connection alone makes the
    // difference. The PC folder below is still found.
    QVERIFY(!Form.TargetExists("/ProgramFiles/Auto Start\\", ""));
    QVERIFY(Form.TargetExists("Sub\\", ""));
}

// No link is opened here, so both receiver tests answer false; what counts is what happens to the
// help text and its panel.
void TConditionsTest::TargetExistsShowsItsHelp()
{
    TMainForm Form;
    Form.show();
    auto& C = *Form.Controls();
    QVERIFY(!Form.TargetExists("/ProgramFiles/x.tap", "Looking for the plug-in"));
    QVERIFY(Form.HelpLabel->PlainText().find("Looking for the plug-in") != std::string::npos);
    // The panel stays unless the progress display is on.
    QVERIFY(!C.HelpPanel->isHidden());
    // Switched on between two otherwise similar calls, so the panel's different fate is due to
    // this flag.
    Core.DisplayProgress = true;
    QVERIFY(!Form.TargetExists("/ProgramFiles/x.tap", "Looking again"));
    QVERIFY(C.HelpPanel->isHidden());
}

void TConditionsTest::AnswersAfterAQuestion_data()
{
    QTest::addColumn<int>("CommsMode");
    QTest::addColumn<bool>("DisplayProgress");
    QTest::addColumn<QString>("Question");
    QTest::addColumn<QString>("Shown");
    // The wording and the mode together make this a demo question: the rows below use the same
    // text in mode 1 and another text in mode 0, and both are then treated as ordinary questions.
    const QString Simulate = QStringLiteral("Do you want to simulate \"#:\\ProgramFiles\\MyTap.tap\" being present (Y/N)?");
    // Must equal the headline the test shows with ShowMsg, since the demo rows expect it back.
    const QString Before = QStringLiteral("Installing plug-ins");
    // Shown is what the label holds after the answer: the earlier headline for a demo question,
    // the question itself for an ordinary one, and nothing when an ordinary one ends with the
    // progress display on.
    QTest::newRow("demo question in demo mode") << 0 << false << Simulate << Before;
    QTest::newRow("demo question with progress display") << 0 << true << Simulate << Before;
    QTest::newRow("same text outside demo mode") << 1 << false << Simulate << Simulate;
    QTest::newRow("same text, progress display clears") << 1 << true << Simulate << QString();
    QTest::newRow("other question in demo mode") << 0 << false << QStringLiteral("Install extras?")
                                                 << QStringLiteral("Install extras?");
}

void TConditionsTest::AnswersAfterAQuestion()
{
    QFETCH(int, CommsMode);
    QFETCH(bool, DisplayProgress);
    QFETCH(QString, Question);
    QFETCH(QString, Shown);
    TMainForm Form;
    Form.show();
    Core.CommsMode = static_cast<TConnectionMode>(CommsMode);
    Core.DisplayProgress = DisplayProgress;
    Core.MsgTime = 0.01;
    Form.ShowMsg(1, "Installing plug-ins");
    // Both answers run on one form, so each pass also starts from what the previous one left
    // behind.
    for (const char* Answer : {"yes", "no"}) {
        // Has to exist before the question is put, because AskYesNo waits for an answer and this
        // object supplies it.
        new TTestAutopilot(&Form, Answer);
        QCOMPARE(Form.AskYesNo(Question.toStdString(), "Answer either way"), std::string(Answer) == "yes");
        QCOMPARE(QString::fromStdString(Form.ProgressLabel1->PlainText()), Shown);
        QVERIFY(Form.Controls()->HelpPanel->isHidden());
        // True for the rows where the earlier headline comes back, that is, the two demo rows.
        if (Shown.startsWith(QStringLiteral("Installing"))) {
            // The text before the question is shown, and logged, once more.
            const Lines& Log = Form.TovikWindow->LogLines();
            // The log still holds the first pass during the second, but the answer line differs,
            // so the "Yes" of the first pass can't satisfy the "No" of the second.
            QVERIFY(ContainsInOrder(Log, {Question.toStdString(), "Installing plug-ins",
                                          Logged(4, "Answer to \"" + Question.toStdString() + "\": " +
                                                        (std::string(Answer) == "yes" ? "Yes" : "No"))}));
            // The stored message goes back as well, not just the text on the label.
            QCOMPARE(Core.CurrentMessage, std::string("Installing plug-ins"));
        }
        // An ordinary question replaces or clears the headline, so it is put back for the next
        // answer.
        Form.ShowMsg(1, "Installing plug-ins");
    }
}

void TConditionsTest::EarlyQuestionWaitsForTheStartClick()
{
    TMainForm Form;
    Form.show();
    auto& C = *Form.Controls();
    // With this label visible the form is still at its splash, and the question has to wait for
    // the click.
    C.StartLabel->show();
    // What stands on screen at the moments the question's parts appear; the
    // answers come from the autopilot once their buttons are there.
    bool LoggedBeforeStart = false, ButtonsAfterStart = false, HelpBesideButtons = false;
    // The three watches together fix an order: the waiting line is logged, the start label goes,
    // the buttons come, then the help panel. Looking after AskYesNo has returned would be too
    // late, as everything is hidden again by then.
    TShowWatch Start(C.StartLabel, QEvent::Hide, [&] {
        LoggedBeforeStart = Has(Form.TovikWindow->LogLines(), Logged(4, "Waiting for answer to \"Go on?\""));
    });
    TShowWatch Yes(C.YesButton, QEvent::Show, [&] { ButtonsAfterStart = C.StartLabel->isHidden(); });
    TShowWatch Help(C.HelpPanel, QEvent::Show, [&] { HelpBesideButtons = !C.YesButton->isHidden(); });
    // Two steps in one script: the start click that lets the question appear, then its answer.
    new TTestAutopilot(&Form, "start; yes");
    QVERIFY(Form.AskYesNo("Go on?", "The splash goes first"));
    // The flags start as false, so a widget that never got its event fails here too.
    QVERIFY(LoggedBeforeStart);
    QVERIFY(ButtonsAfterStart);
    QVERIFY(HelpBesideButtons);
    QVERIFY(C.YesButton->isHidden() && C.HelpPanel->isHidden());

    // Without a help text the help line stays hidden during the question.
    bool HelpHidden = false;
    // Taken as the No button appears, while the question is still open; afterwards the help would
    // be hidden in any case. The earlier watches still run, but their flags have already been
    // checked.
    TShowWatch No(C.NoButton, QEvent::Show, [&] { HelpHidden = Form.HelpLabel->isHidden() && C.HelpPanel->isHidden(); });
    new TTestAutopilot(&Form, "no");
    QVERIFY(!Form.AskYesNo("Again?", ""));
    QVERIFY(HelpHidden);
}

void TConditionsTest::UserConditionalTakesEitherPath_data()
{
    QTest::addColumn<int>("CommsMode");
    QTest::addColumn<QString>("Condition");
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<QString>("Question");
    QTest::newRow("user question, yes") << 1 << QStringLiteral("UserConditional: Install the extras?")
                                        << QStringLiteral("yes") << QStringLiteral("Install the extras?");
    QTest::newRow("user question, no") << 1 << QStringLiteral("UserConditional: Install the extras?")
                                       << QStringLiteral("no") << QStringLiteral("Install the extras?");
    // The question the engine is expected to make from the condition's path, which appears in it
    // unchanged.
    const QString Simulate = QStringLiteral("Do you want to simulate \"#:\\ProgramFiles\\MyTap.tap\" being present (Y/N)?");
    QTest::newRow("demo receiver file, yes") << 0 << QStringLiteral("FileConditional: #:\\ProgramFiles\\MyTap.tap")
                                             << QStringLiteral("yes") << Simulate;
    QTest::newRow("demo receiver file, no") << 0 << QStringLiteral("FileConditional: #:\\ProgramFiles\\MyTap.tap")
                                            << QStringLiteral("no") << Simulate;
    // A folder condition leads to the same wording as a file condition, with the folder's path.
    QTest::newRow("demo receiver folder, yes")
        << 0 << QStringLiteral("DirConditional: #:\\ProgramFiles\\Auto Start") << QStringLiteral("yes")
        << QStringLiteral("Do you want to simulate \"#:\\ProgramFiles\\Auto Start\" being present (Y/N)?");
}

void TConditionsTest::UserConditionalTakesEitherPath()
{
    QFETCH(int, CommsMode);
    QFETCH(QString, Condition);
    QFETCH(QString, Answer);
    QFETCH(QString, Question);
    TMainForm Form;
    Form.show();
    // Mode 0 turns a condition on a receiver path into a question; in mode 1 the rows use
    // UserConditional, which asks by itself.
    Core.CommsMode = static_cast<TConnectionMode>(CommsMode);
    Core.MsgTime = 0.01;
    // The branches differ just in the SuccessMsg they set, so the final Core.SuccessMsg tells
    // which one ran. The Help line belongs to the condition above it.
    LoadScriptLines({"ShowMessage: Installing plug-ins", Condition.toStdString(), "Help: Either way is fine",
                     "SuccessMsg: The yes path", "Else:", "SuccessMsg: The no path", "EndCondition:"});
    // The conditions are compiled before DoActions runs the script, and a script that fails to
    // compile ends the test here.
    QVERIFY(CompileConditionals(Form));
    // Created first, because DoActions stays inside the question until it is answered.
    new TTestAutopilot(&Form, Answer.toStdString());
    Form.DoActions();
    const bool Yes = Answer == QStringLiteral("yes");
    QCOMPARE(Core.SuccessMsg, std::string(Yes ? "The yes path" : "The no path"));
    const Lines& Log = Form.TovikWindow->LogLines();
    // The order matters: the question is shown, the waiting line logged, and then the answer, for
    // user and demo questions alike.
    QVERIFY(ContainsInOrder(Log, {Question.toStdString(), Logged(4, "Waiting for answer to \"" + Question.toStdString() + "\""),
                                  Logged(4, "Answer to \"" + Question.toStdString() + "\": " + (Yes ? "Yes" : "No"))}));
    // A demo question leaves the headline before it on display.
    const QString Shown = QString::fromStdString(Form.ProgressLabel1->PlainText());
    QCOMPARE(Shown, CommsMode == 0 ? QStringLiteral("Installing plug-ins") : Question);
}

QTEST_MAIN(TConditionsTest)
#include "ConditionsTest.moc"
