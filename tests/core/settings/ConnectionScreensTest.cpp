// The connection screens on the real main window, answered by the test
// autopilot: when they come in a run, their help texts, the FTP screen's
// input check through the fields' masks, and address or host name. The only
// server ever reached is the test's own FTP server on 127.0.0.1.
#include "ConnectionInput.h"
#include "CoreState.h"
#include "FtpServerFixture.h"
#include "InstallRunFixture.h"
#include "IniFile.h"
#include "MainForm.h"
#include "PasswordStore.h"
#include "RichEditWithLinks.h"
#include "SettingsFixture.h"
#include "TestAutopilot.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "ui_MainForm.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

// The screen as the user saw it when clicking: taken at each Continue click
// (the screen still waits then) and at each click on a method item.
struct TShot {
    std::string Screen;  // "method" or "ftp"
    std::string Help;    // the help line, "" when it is hidden
    bool HelpFits = false;  // the whole help text within the help line
    bool OnTop = false;
    bool HintShown = false;
    std::string Hint;
    bool HintOnTop = false;  // nothing covers the hint's middle
    bool Tried = false;      // a connection attempt has begun before
    QColor MethodText;
};

class TScreenRecorder : public QObject {
public:
    // GuardAddress: an FTP screen confirmed with anything but 127.0.0.1 by
    // address fails the test, and the fields are put right before the run
    // reads them.
    TScreenRecorder(TMainForm& F, bool GuardAddress) : QObject(&F), Form(F), Guard(GuardAddress)
    {
        Ui::TMainForm& C = *Form.Controls();
        // Connected after the window's own handlers, so they have run.
        connect(C.ContinueButton, &QPushButton::clicked, this, [this] { Take(); });
        for (QAbstractButton* Item : {C.CommsSeln0, C.CommsSeln1, C.CommsSeln2})
            connect(Item, &QAbstractButton::clicked, this, [this] { Take(); });
        C.CommsSeln->installEventFilter(this);
    }

    std::vector<TShot> Shots;
    int MethodScreens = 0;
    bool Unsafe = false;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            ++MethodScreens;
        return false;
    }

private:
    void Take()
    {
        Ui::TMainForm& C = *Form.Controls();
        TShot S;
        S.Screen = !C.FtpSettings->isHidden() ? "ftp" : !C.CommsSeln->isHidden() ? "method" : "";
        if (!C.HelpPanel->isHidden() && !Form.HelpLabel->isHidden()) {
            S.Help = Form.HelpLabel->PlainText();
            S.Help.erase(0, S.Help.find_first_not_of('\n'));
            S.HelpFits = Form.HelpLabel->document()->size().height() <= Form.HelpLabel->viewport()->height() &&
                         !Form.HelpLabel->verticalScrollBar()->isVisible();
        }
        S.OnTop = Form.windowFlags() & Qt::WindowStaysOnTopHint;
        S.HintShown = !C.FtpLabel->isHidden();
        S.Hint = C.FtpLabel->text().toStdString();
        S.HintOnTop = Form.childAt(C.FtpLabel->geometry().center()) == C.FtpLabel;
        S.Tried = TestSupport::FindLine(Form.TovikWindow->LogLines(), "Trying to establish communication") >= 0;
        S.MethodText = C.CommsSeln->palette().color(QPalette::WindowText);
        Shots.push_back(S);
        if (Guard && S.Screen == "ftp" && (C.ServerIDSeln1->isChecked() || C.IPA1->text() != QLatin1String("127") ||
                                  C.IPA2->text() != QLatin1String("0") || C.IPA3->text() != QLatin1String("0") ||
                                  C.IPA4->text() != QLatin1String("1"))) {
            Unsafe = true;
            C.IPA1->setText(QStringLiteral("127"));
            C.IPA2->setText(QStringLiteral("0"));
            C.IPA3->setText(QStringLiteral("0"));
            C.IPA4->setText(QStringLiteral("1"));
            C.ServerIDSeln0->setChecked(true);
        }
    }

    TMainForm& Form;
    bool Guard;
};

const char* const DemoScript = "UseDemoMode\nMsgTime: 0\nTitle: Screens\nProgressText=RGB(0,128,0)\n"
                               "ShowMessage: Installing to #:\\ProgramFiles\nUserConditional: Go on?\nEndCondition:\n";

}  // namespace

class TConnectionScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Xdg = std::make_unique<TestSupport::TScopedEnv>("XDG_CONFIG_HOME", Config.Path()); }
    void init()
    {
        ResetCoreState();
        Core.MsgTime = 0;
    }
    void FirstRunWithoutSettingsAsksBeforeTheFirstAttempt();
    void WithSettingsTheFirstAttemptComesWithoutScreens();
    void AfterAFailedAttemptTheScreensComeAgain();
    void InvalidFtpInputKeepsTheScreen_data();
    void InvalidFtpInputKeepsTheScreen();
    void AddressOrHostName();

private:
    TestSupport::TTempDir Config;
    std::unique_ptr<TestSupport::TScopedEnv> Xdg;
};

void TConnectionScreensTest::FirstRunWithoutSettingsAsksBeforeTheFirstAttempt()
{
    TestSupport::TInstallRun R(DemoScript);
    auto* Recorder = new TScreenRecorder(R.Form, true);
    bool SavedBeforeTheRun = false;
    connect(R.Form.Controls()->YesButton, &QPushButton::clicked, this,
            [&] { SavedBeforeTheRun = TestSupport::Exists(R.Dir.File("Quillon.ini")); });
    QVERIFY(R.Run("continue; yes"));
    const auto& Shots = Recorder->Shots;
    QCOMPARE(Shots.size(), size_t(1));
    QCOMPARE(Shots[0].Screen, std::string("method"));
    QCOMPARE(Shots[0].Help, SettingsHelpText(false, 0));
    // Its last words too, in the window's normal size.
    QVERIFY(Shots[0].HelpFits);
    QVERIFY(!Shots[0].Tried);
    QVERIFY(Shots[0].OnTop);
    // The screen follows the script's progress styling.
    QCOMPARE(Shots[0].MethodText, QColor(0, 128, 0));
    QVERIFY(!(R.Form.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(R.Logged("Successfully connected to Zivod"));
    // The choice is stored as soon as the screens are done.
    QVERIFY(SavedBeforeTheRun);
}

void TConnectionScreensTest::WithSettingsTheFirstAttemptComesWithoutScreens()
{
    TestSupport::TInstallRun R(DemoScript, TestSupport::LocalSettings());
    auto* Recorder = new TScreenRecorder(R.Form, true);
    QVERIFY(R.Run("yes"));
    QCOMPARE(Recorder->MethodScreens, 0);
    QVERIFY(R.Logged("Successfully connected to Zivod"));
}

void TConnectionScreensTest::AfterAFailedAttemptTheScreensComeAgain()
{
    TestSupport::TFtpServer Server, Stopped;
    Server.MakeFolder("/ProgramFiles");
    Server.Start();
    // A port on 127.0.0.1 that refuses connections.
    Stopped.Start();
    Stopped.Stop();
    const std::string Closed = std::to_string(Stopped.Port()), Open = std::to_string(Server.Port());
    TestSupport::TInstallRun R("MsgTime: 0\nTitle: Ftp Run\nShowMessage: Installing to #:\\ProgramFiles\n");
    auto* Recorder = new TScreenRecorder(R.Form, true);
    // Without a settings file the FTP screen is answered with 127.0.0.1; the
    // first attempt goes to a port where nothing listens.
    QVERIFY(R.Run("method=2; continue; set:IPA1=127; set:IPA2=0; set:IPA3=0; set:IPA4=1; set:port=" + Closed +
                  "; set:UserName=" + Server.User() + "; set:Password=" + Server.Password() +
                  "; continue; method=0; method=2; continue; set:port=" + Open + "; continue"));
    QVERIFY(!Recorder->Unsafe);

    const auto& S = Recorder->Shots;
    QCOMPARE(S.size(), size_t(7));
    const std::string FtpFailed = SettingsHelpText(true, 2), UsbFailed = SettingsHelpText(true, 0);
    const std::pair<std::string, std::string> Expected[] = {
        {"method", SettingsHelpText(false, 2)}, {"method", SettingsHelpText(false, 2)}, {"ftp", FtpSettingsHelpText},
        {"method", UsbFailed}, {"method", FtpFailed}, {"method", FtpFailed}, {"ftp", FtpSettingsHelpText}};
    for (size_t I = 0; I < S.size(); ++I) {
        QCOMPARE(S[I].Screen, Expected[I].first);
        QCOMPARE(S[I].Help, Expected[I].second);
        QVERIFY(S[I].HelpFits);
        QVERIFY(S[I].OnTop);
    }
    QVERIFY(!S[1].Tried);
    QVERIFY(S[3].Tried);

    const std::string Attempt = "Trying to open FTP connection to server: \"127.0.0.1\", User: \"quill\", and port ";
    const auto& Log = R.Log();
    const int First = TestSupport::FindLine(Log, Attempt + Closed);
    QVERIFY(First >= 0);
    const int Failed = TestSupport::FindLine(Log, "Error: Failed to log onto server", First);
    QVERIFY(Failed > First);
    const int Second = TestSupport::FindLine(Log, Attempt + Open, Failed);
    QVERIFY(Second > Failed);
    QVERIFY(TestSupport::FindLine(Log, "Successfully connected to Zivod", Second) > Second);
    QVERIFY(!R.Logged(Server.Password()));
    QVERIFY(!Server.CommandsStartingWith("USER quill").empty());

    // The settings of the successful attempt are stored, the password sealed.
    TIniFile Ini;
    QCOMPARE(Ini.Load(R.Dir.File("Quillon.ini")), TIniFile::TLoadResult::Loaded);
    QCOMPARE(Ini.ReadString("Comms Settings", "Mode", ""), std::string("2"));
    QCOMPARE(Ini.ReadString("FTP Settings", "IP Field 1", ""), std::string("127"));
    QCOMPARE(Ini.ReadString("FTP Settings", "Port", ""), Open);
    const std::string Sealed = Ini.ReadString("FTP Settings", "Password", "");
    QVERIFY(PasswordStore::IsProtected(Sealed));
    QCOMPARE(PasswordStore::Unprotect(Sealed), Server.Password());
}

void TConnectionScreensTest::InvalidFtpInputKeepsTheScreen_data()
{
    QTest::addColumn<QString>("Field");
    QTest::addColumn<QString>("Bad");
    QTest::addColumn<QString>("Good");
    QTest::addColumn<QString>("Host");
    QTest::addColumn<int>("Port");
    // "1_2" shows a blank between two digits; text() would read it as 12.
    QTest::newRow("a blank place read through the mask") << "IPA4" << "1_2" << "12" << "127.0.0.12" << 21;
    QTest::newRow("an address part over 255") << "IPA2" << "256" << "0" << "127.0.0.1" << 21;
    QTest::newRow("an empty address part") << "IPA3" << "" << "0" << "127.0.0.1" << 21;
    QTest::newRow("an empty port") << "port" << "" << "2121" << "127.0.0.1" << 2121;
}

void TConnectionScreensTest::InvalidFtpInputKeepsTheScreen()
{
    QFETCH(QString, Field);
    QFETCH(QString, Bad);
    QFETCH(QString, Good);
    QFETCH(QString, Host);
    QFETCH(int, Port);
    TMainForm Form;
    Form.show();
    auto* Recorder = new TScreenRecorder(Form, false);
    Ui::TMainForm& C = *Form.Controls();
    C.IPA1->setText(QStringLiteral("127"));
    C.IPA2->setText(QStringLiteral("0"));
    C.IPA3->setText(QStringLiteral("0"));
    C.IPA4->setText(QStringLiteral("1"));
    Form.findChild<QLineEdit*>(Field)->setText(Bad);
    new TTestAutopilot(&Form, "continue; set:" + Field.toStdString() + "=" + Good.toStdString() + "; continue");
    Form.AskFtpSettings();

    const auto& S = Recorder->Shots;
    QCOMPARE(S.size(), size_t(2));
    QVERIFY(!S[0].HintShown);
    // The hint stands over the help line, which shares its band.
    QVERIFY(S[1].HintShown);
    QVERIFY(S[1].HintOnTop);
    QCOMPARE(S[1].Hint, std::string(InvalidFtpInputText));
    QCOMPARE(S[1].Screen, std::string("ftp"));
    QVERIFY(C.FtpLabel->isHidden() && C.FtpSettings->isHidden() && C.ContinueButton->isHidden());
    QCOMPARE(QString::fromStdString(Core.FtpHost), Host);
    QCOMPARE(Core.FtpPort, Port);
    // Nothing of it goes to the log.
    QCOMPARE(TestSupport::FindLine(Form.TovikWindow->LogLines(), "invalid"), -1);
}

void TConnectionScreensTest::AddressOrHostName()
{
    TMainForm Form;
    Form.show();
    Ui::TMainForm& C = *Form.Controls();
    for (QLineEdit* Part : {C.IPA1, C.IPA2, C.IPA3, C.IPA4})
        Part->setText(QStringLiteral("127"));
    QVERIFY(C.ServerIDSeln0->isChecked());
    // Typing a host name selects the host-name option; it is taken as typed,
    // with the address fields still checked.
    C.ServerName->setText(QStringLiteral(" Box 2 "));
    QVERIFY(C.ServerIDSeln1->isChecked());
    C.port->setText(QStringLiteral("  21"));
    new TTestAutopilot(&Form, "continue");
    Form.AskFtpSettings();
    QCOMPARE(Core.FtpHost, std::string(" Box 2 "));
    QCOMPARE(Core.FtpPort, 21);

    // Typing in an address field selects the address option again.
    C.IPA2->setText(QStringLiteral("0"));
    QVERIFY(C.ServerIDSeln0->isChecked());
    new TTestAutopilot(&Form, "continue");
    Form.AskFtpSettings();
    QCOMPARE(Core.FtpHost, std::string("127.0.127.127"));
}

QTEST_MAIN(TConnectionScreensTest)
#include "ConnectionScreensTest.moc"
