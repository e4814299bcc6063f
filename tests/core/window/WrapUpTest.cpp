// The end of a run on a real main window (offscreen): the result text with
// its links, the log file, the close request with the abort question, the
// wrap-up, and the yes/no question answered by the autopilot.
#include "CoreState.h"
#include "Downloads.h"
#include "MainForm.h"
#include "PackageRun.h"
#include "RichEditWithLinks.h"
#include "TestAutopilot.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "WindowGeometry.h"
#include "ui_MainForm.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <filesystem>

namespace {

// Takes the links the desktop would open.
class TLinkCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in the order of arrival, so one comparison with a list checks which links were passed
    // on and also their order.
    std::vector<std::string> Opened;
public slots:
    // QDesktopServices finds this slot at run time by the name "Open" given to setUrlHandler.
    // After a rename the file would still compile, but no link would be caught.
    void Open(const QUrl& Url) { Opened.push_back(Url.toString().toStdString()); }
};

std::vector<std::string> Lines(const std::string& Path) { return TestSupport::TextLines(TestSupport::ReadFile(Path)); }

}  // namespace

class TWrapUpTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test slot. Core is shared state: a LogDir, CommsFailed or
    // CommsMode left behind by one test would otherwise steer the next.
    void init()
    {
        ResetCoreState();
        // Tests that need a message time set their own afterwards, so this has to stay in init and
        // not move into a test.
        Core.MsgTime = 0;
    }
    void ResultTextWithItsLinks();
    void MissingAndEmptyResultTexts();
    void LinkClicksOpenOnlyWebAndMailLinks();
    void LogFileNameAndHeader();
    void LogFileThatCannotBeWritten();
    void CloseDuringTheRunAsksAndWritesTheLog();
    void WrapUpShowsTheTextAndAllowsTheClose();
    void ReleasedViewsAreNeverTouched();
    void YesNoQuestion();
};

void TWrapUpTest::ResultTextWithItsLinks()
{
    TestSupport::TTempDir Dir;
    // With "http" in front the run is 144 characters long. The expected link keeps 4 + 96 = 100 of
    // them, so this pins the length at which a link is cut.
    const std::string Run140(140, 'r');
    // The line ends are mixed on purpose. If the search text counted \r\n as two characters and
    // the view as one, each such line would shift all later link ranges by one.
    TestSupport::WriteFile(Dir.File("Install Success.txt"),
                           "Thanks. Notes at http://127.0.0.1/notes and more words\r\n"
                           "Two: http://a.invalid/1 http://b.invalid/2\n"
                           "\r\n"
                           "Mail mailto:help@example.invalid today\r\n"
                           "Long http" + Run140 + " end\r\n"
                           "Last https://c.invalid/end");
    TMainForm Form;
    Form.show();
    Form.ShowTextFile(Dir.File("Install Success.txt"));
    QVERIFY(!Form.Controls()->memoPanel->isHidden());
    QVERIFY(!Form.Memo->isHidden());
    QVERIFY(Form.Controls()->ProgressPanel->isHidden());
    QCOMPARE(Form.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Each marked range holds exactly its link: the search text lines up with
    // the view, lines after the first included.
    const std::vector<std::string> Want = {"http://127.0.0.1/notes", "http://a.invalid/1", "http://b.invalid/2",
                                           "http" + Run140.substr(0, 96), "https://c.invalid/end",
                                           "mailto:help@example.invalid"};
    // The order counts too: the web links come first in text order, and the mail link comes last
    // although it stands before two of them in the file.
    QCOMPARE(Form.Memo->Links(), Want);
    // The file's last line has no line end. The first of the four \n below closes it, and the
    // other three are the blank lines before the acknowledgements.
    const std::string Shown = Form.Memo->PlainText();
    QVERIFY(Shown.rfind("Last https://c.invalid/end\n\n\n\nQuillon is built with", 0) != std::string::npos ||
            Shown.find("Last https://c.invalid/end\n\n\n\nQuillon is built with") != std::string::npos);
    QVERIFY(Shown.find("Independent JPEG Group") != std::string::npos);
    QVERIFY(Form.TovikWindow->LogLines().back().find("Displaying text file: ") != std::string::npos);
}

void TWrapUpTest::MissingAndEmptyResultTexts()
{
    TestSupport::TTempDir Dir;
    TMainForm Form;
    Form.show();
    Form.ShowTextFile(Dir.File("None.txt"));
    // The whole line is compared, so the six leading spaces and the wording must stay as they are
    // to the letter.
    QCOMPARE(Form.TovikWindow->LogLines().back(), "      Unable to to find text file: " + Dir.File("None.txt"));
    // Has to be checked before the second ShowTextFile, since showing a file that exists brings
    // the panel up.
    QVERIFY(Form.Controls()->memoPanel->isHidden());

    // An empty file: three blank lines and the acknowledgements, no links.
    TestSupport::WriteFile(Dir.File("Empty.txt"), "");
    Form.ShowTextFile(Dir.File("Empty.txt"));
    // rfind with position 0 can match only at the very start, so this is a prefix test. The other
    // checks of this form work the same way.
    QVERIFY(Form.Memo->PlainText().rfind("\n\n\nQuillon is built with", 0) == 0);
    QVERIFY(Form.Memo->Links().empty());
}

void TWrapUpTest::LinkClicksOpenOnlyWebAndMailLinks()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("t.txt"), "see http://127.0.0.1/a and httpd.sh or mailto:x@example.invalid\n");
    TLinkCatcher Catcher;
    // All four schemes lead to the catcher, so a link that is passed on gets recorded and starts
    // no browser or mail program.
    for (const char* Scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), &Catcher, "Open");
    TMainForm Form;
    Form.show();
    Form.ShowTextFile(Dir.File("t.txt"));
    // "httpd.sh" is counted here as well: marking goes by the leading "http", and whether a link
    // may be opened is decided only at the click.
    QCOMPARE(Form.Memo->Links().size(), size_t(3));
    // An anchor carries the link's index in Links(), not its target. 0 is the web address, 1 is
    // httpd.sh and 2 is the mail link, so three clicks must give two openings.
    for (int I = 0; I < 3; ++I)
        emit Form.Memo->anchorClicked(QUrl(QString::number(I)));
    // A run that only begins with "http" could name a program: not opened.
    QCOMPARE(Catcher.Opened, (std::vector<std::string>{"http://127.0.0.1/a", "mailto:x@example.invalid"}));
    // The handlers are registered for the whole process, while Catcher lives only as long as this
    // test.
    for (const char* Scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
}

void TWrapUpTest::LogFileNameAndHeader()
{
    TestSupport::TTempDir Dir;
    TMainForm Form;
    Form.TovikWindow->AddLogLine(1, "a line of the run");
    Form.SaveLogFile(Dir.Folder());
    auto L = Lines(Dir.File("QUILLON_log.txt"));
    QCOMPARE(L[0], std::string("Log file for installation of QUILLON"));
    QVERIFY(L[1].rfind("Finished @ ", 0) == 0);
    QCOMPARE(L[2], std::string(26, '-'));
    // The header goes in front of lines logged earlier, so the line added before SaveLogFile is
    // still the last.
    QCOMPARE(L.back(), std::string("a line of the run"));
    // The window keeps the header lines.
    QCOMPARE(Form.TovikWindow->LogLines()[0], L[0]);

    // A folder without its separator: the file goes into it.
    Form.SetTitle("My Plug-ins");
    // The folder is created first because SaveLogFile makes none itself; the next test relies on
    // that with "missing/".
    std::filesystem::create_directory(Dir.File("logs"));
    Form.SaveLogFile(Dir.File("logs"));
    QCOMPARE(Lines(Dir.File("logs/My Plug-ins_log.txt"))[0], std::string("Log file for installation of My Plug-ins"));
    // This is the name that plain joining of folder and title would give, one level too high.
    QVERIFY(!TestSupport::Exists(Dir.Folder() + "logsMy Plug-ins_log.txt"));
}

void TWrapUpTest::LogFileThatCannotBeWritten()
{
    TestSupport::TTempDir Dir;
    TMainForm Form;
    Form.SaveLogFile(Dir.File("missing/"));
    // Only the start of the line is compared, which leaves open what follows the path.
    QCOMPARE(Form.TovikWindow->LogLines().back().rfind("      Error: Unable to write log file " + Dir.File("missing/QUILLON_log.txt"), 0),
             size_t(0));
    // A title that would lead out of the log folder writes nothing.
    Form.SetTitle("../escaped");
    // Joined plainly, the path would be sub/../escaped_log.txt, which means escaped_log.txt in the
    // temporary folder, where the next line looks. The message then shows that the title itself
    // was refused.
    Form.SaveLogFile(Dir.Folder() + "sub/");
    QVERIFY(!TestSupport::Exists(Dir.File("escaped_log.txt")));
    QCOMPARE(Form.TovikWindow->LogLines().back(),
             std::string("      Error: Unable to write log file ../escaped (the title \"../escaped\" is no file name)"));
}

void TWrapUpTest::CloseDuringTheRunAsksAndWritesTheLog()
{
    TestSupport::TTempDir Dir;
    Core.LogDir = Dir.Folder();
    TMainForm Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    const std::string Log = Dir.File("QUILLON_log.txt");
    // QWidget::close returns false when the close event is ignored: the form stays open and puts
    // up the question instead.
    QVERIFY(!Form.close());
    auto& C = *Form.Controls();
    QVERIFY(!C.AYS->isHidden());
    QCOMPARE(C.AYS->x(), (Geometry::OuterWidth(&Form) - C.AYS->width()) / 2);
    QCOMPARE(C.AYS->y(), (Geometry::OuterHeight(&Form) - C.AYS->height()) / 2);
    QVERIFY(TestSupport::Exists(Log));
    // Every close request writes the file again.
    std::filesystem::remove(Log);
    QVERIFY(!Form.close());
    QVERIFY(TestSupport::Exists(Log));
    // "No" only takes the question away; the window stays.
    QTest::mouseClick(C.AYS_No, Qt::LeftButton);
    QVERIFY(C.AYS->isHidden());
    QVERIFY(Form.isVisible());
}

void TWrapUpTest::WrapUpShowsTheTextAndAllowsTheClose()
{
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("Install Success.txt"), "good\n");
    TestSupport::WriteFile(Dir.File("Oops.txt"), "bad\n");
    // Core has to be filled before WrapUp, which takes from it the folder of the result texts, the
    // log folder and the name of the error text.
    Core.InstallDir = Dir.Folder();
    Core.LogDir = Dir.Folder();
    Core.ErrorTxtFile = "Oops.txt";
    TMainForm Form;
    Form.show();
    // No statement has failed in this test, so the success text is the one expected.
    Form.WrapUp();
    auto& C = *Form.Controls();
    QVERIFY(!C.CloseButton->isHidden());
    QCOMPARE(C.CloseButton->text(), QStringLiteral("Click Here to Close Installer"));
    QVERIFY(C.InstProgressBarPanel->isHidden());
    QVERIFY(Form.Downloads->HttpComponent() == nullptr);
    QVERIFY(Form.Memo->PlainText().rfind("good\n", 0) == 0);
    QVERIFY(TestSupport::Exists(Dir.File("QUILLON_log.txt")));

    // A failed connection chooses the error text as a failed statement does.
    TMainForm Failed;
    Failed.show();
    // Set only after Form has wrapped up. Core is shared, so an earlier change would have sent the
    // first form to Oops.txt too.
    Core.CommsFailed = true;
    Failed.WrapUp();
    QVERIFY(Failed.Memo->PlainText().rfind("bad\n", 0) == 0);

    // After wrap-up the close is allowed, without the question.
    Form.TovikWindow->show();
    // Both wrap-ups wrote this file, so it must go before its existence can prove that the close
    // writes it again.
    std::filesystem::remove(Dir.File("QUILLON_log.txt"));
    QVERIFY(Form.close());
    QVERIFY(C.AYS->isHidden());
    QVERIFY(Form.TovikWindow->isHidden());
    QVERIFY(TestSupport::Exists(Dir.File("QUILLON_log.txt")));
}

void TWrapUpTest::ReleasedViewsAreNeverTouched()
{
    TMainForm Form;
    Form.show();
    // Pointers to the form's own members are needed here, since nulling copies would leave the
    // form with dangling pointers. Deleting a child widget also takes it off its parent, so the
    // form does not delete it a second time.
    for (TRichEditWithLinks** View : {&Form.ProgressLabel1, &Form.HelpLabel, &Form.Memo}) {
        delete *View;
        *View = nullptr;
    }
    const size_t Before = Form.TovikWindow->LogLines().size();
    Core.MsgTime = 2;
    Form.ShowMsg(1, "only logged");
    Form.ShowMsg(2, "only logged too");
    Form.ShowHelpText("help");
    Form.TovikWindow->ReportStatus(2, "from the link");
    Form.resize(650, 420);
    Form.ArrangeMainWindow();
    // The three lines are the two ShowMsg calls and the ReportStatus. The help text, the resize
    // and the new arrangement must log nothing.
    QCOMPARE(Form.TovikWindow->LogLines().size(), Before + 3);
    QVERIFY(Core.MessageTimeUp);
}

void TWrapUpTest::YesNoQuestion()
{
    TMainForm Form;
    Form.show();
    auto& C = *Form.Controls();
    // The answer is queued before the question is asked, because AskYesNo returns only once it has
    // one. The same holds for each Add below.
    auto* Pilot = new TTestAutopilot(&Form, "yes");
    QVERIFY(Form.AskYesNo("Install it?", "Yes copies it"));
    QVERIFY(C.YesButton->isHidden() && C.NoButton->isHidden() && C.HelpPanel->isHidden());
    // The later L.back() relies on this being the live list: it must see the line that the second
    // question adds.
    const auto& L = Form.TovikWindow->LogLines();
    QVERIFY(TestSupport::ContainsInOrder(L, {"Install it?", "              Waiting for answer to \"Install it?\"",
                                             "              Answer to \"Install it?\": Yes"}));
    Pilot->Add("no");
    QVERIFY(!Form.AskYesNo("Again?", ""));
    QCOMPARE(L.back(), std::string("              Answer to \"Again?\": No"));

    // In demo mode the simulated-presence question gives way to the text
    // shown before it.
    Core.CommsMode = TConnectionMode::Demo;
    // Above zero, so that a message time applies, yet short enough not to hold up the test.
    Core.MsgTime = 0.01;
    Form.ShowMsg(1, "Before the question");
    Pilot->Add("yes");
    QVERIFY(Form.AskYesNo("Do you want to simulate \"#:\\x\" being present (Y/N)?", ""));
    // The answer still counts as yes; only the label goes back from the question to the earlier
    // message.
    QCOMPARE(QString::fromStdString(Form.ProgressLabel1->PlainText()), QStringLiteral("Before the question"));
}

// The moc file is included below because the Q_OBJECT classes are declared in a .cpp file; without
// it their meta-object code would be missing at link time.
QTEST_MAIN(TWrapUpTest)
#include "WrapUpTest.moc"
