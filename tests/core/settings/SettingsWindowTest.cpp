// The settings file on the real main window: what ReadIni puts into the
// connection screens' fields and the windows' places, and what WriteIni takes
// back from them. Nothing here connects.
#include "CoreState.h"
#include "IniFile.h"
#include "MainForm.h"
#include "PasswordStore.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "WindowGeometry.h"
#include "ui_MainForm.h"

#include <QDir>
#include <QTest>

#include <array>
#include <memory>

namespace {

// A main window whose program file lies in a fresh folder, which is also
// the current (install) folder. It is not shown, so no run starts.
struct TProgramWindow {
    TProgramWindow()
    {
        Form.EnableInstallRun(Dir.File("Quillon"), {});
        QDir::setCurrent(QString::fromStdString(Dir.Path()));
    }
    std::string Ini() const { return Dir.File("Quillon.ini"); }
    std::string Stored(const std::string& Section, const std::string& Key) const
    {
        TIniFile File;
        File.Load(Ini());
        return File.ReadString(Section, Key, "(none)");
    }
    bool Logged(const std::string& Line) const
    {
        for (const std::string& L : Form.TovikWindow->LogLines())
            if (L == Line)
                return true;
        return false;
    }
    TWindowBounds Bounds() const
    {
        return {Geometry::OuterLeft(&Form), Geometry::OuterTop(&Form), Geometry::OuterWidth(&Form),
                Geometry::OuterHeight(&Form)};
    }

    TestSupport::TTempDir Dir;
    TMainForm Form;
    Ui::TMainForm& C = *Form.Controls();
};

std::string Text(const QLineEdit* E) { return E->displayText().toStdString(); }

}  // namespace

class TSettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Xdg = std::make_unique<TestSupport::TScopedEnv>("XDG_CONFIG_HOME", Config.Path()); }
    void init() { ResetCoreState(); }
    void StoredValuesFillTheScreensAndPlaceTheWindows_data();
    void StoredValuesFillTheScreensAndPlaceTheWindows();
    void DefaultsWithoutAFileOrWithOnlyTheMethod();
    void PasswordRoundTripNeverInClear();
    void WindowPlacesWrittenAsReadOrAsLeft();
    void StoredSizeIsBoundedToTheScreen();
    void UnreadableFile();
    void StoredPortsAreUsedAndWrittenBackUnchanged();
    void ExtremeValuesApplyWithoutFault();

private:
    TestSupport::TTempDir Config;
    std::unique_ptr<TestSupport::TScopedEnv> Xdg;
};

void TSettingsWindowTest::StoredValuesFillTheScreensAndPlaceTheWindows_data()
{
    QTest::addColumn<int>("IDType");
    // The option is set after the fields, whose filling selects one of its own.
    QTest::newRow("address option") << 0;
    QTest::newRow("host-name option") << 1;
}

void TSettingsWindowTest::StoredValuesFillTheScreensAndPlaceTheWindows()
{
    QFETCH(int, IDType);
    TProgramWindow W;
    TestSupport::WriteFile(W.Ini(), "[Comms Settings]\r\nMode=2\r\n[FTP Settings]\r\nIP Field 1=10\r\n"
                                    "IP Field 2=1234\r\nIP Field 3=x\r\nIP Field 4=7\r\nServer Name=my box\r\n"
                                    "IDType=" + std::to_string(IDType) +
                                    "\r\nPort=  21\r\nUsername=fred\r\nPassword=clear pw\r\n"
                                    "[Log Screen]\r\nLeft=11\r\nTop=22\r\nWidth=333\r\nHeight=244\r\n"
                                    "[Main Screen]\r\nLeft=-50\r\nTop=5000\r\nWidth=640\r\nHeight=400\r\n");
    QVERIFY(W.Form.ReadIni());
    QVERIFY(W.C.CommsSeln2->isChecked());
    // Through the masks: three places each, unfilled ones shown as "_".
    QCOMPARE(Text(W.C.IPA1), std::string("10_"));
    QCOMPARE(Text(W.C.IPA2), std::string("123"));
    QCOMPARE(Text(W.C.IPA3), std::string("___"));
    QCOMPARE(Text(W.C.IPA4), std::string("7__"));
    QCOMPARE(W.C.ServerName->text(), QStringLiteral("my box"));
    QCOMPARE(W.C.ServerIDSeln0->isChecked(), IDType == 0);
    QCOMPARE(W.C.ServerIDSeln1->isChecked(), IDType == 1);
    QCOMPARE(Text(W.C.port), std::string("21___"));
    QCOMPARE(W.C.UserName->text(), QStringLiteral("fred"));
    QCOMPARE(W.C.Password->text(), QStringLiteral("clear pw"));
    // Places outside the screen are applied unchanged.
    QCOMPARE(W.Bounds(), (TWindowBounds{-50, 5000, 640, 400}));
    QCOMPARE(Core.LogWindowBounds, (TWindowBounds{11, 22, 333, 244}));
}

void TSettingsWindowTest::DefaultsWithoutAFileOrWithOnlyTheMethod()
{
    for (const bool WithFile : {false, true}) {
        TProgramWindow W;
        const int ScreenW = Geometry::ScreenWidth(&W.Form), ScreenH = Geometry::ScreenHeight(&W.Form);
        // Centred for the size the window has from its layout, then 700 x 465.
        const int LayoutW = Geometry::OuterWidth(&W.Form), LayoutH = Geometry::OuterHeight(&W.Form);
        if (WithFile)
            TestSupport::WriteFile(W.Ini(), "[Comms Settings]\r\nMode=1\r\n");
        QCOMPARE(W.Form.ReadIni(), WithFile);
        QCOMPARE(W.Bounds(), (TWindowBounds{(ScreenW - LayoutW) / 2, (ScreenH - LayoutH) / 2, 700, 465}));
        QCOMPARE(Core.LogWindowBounds,
                 (TWindowBounds{(ScreenW - 700) / 2 + 100, (ScreenH - 465) / 2 + 100, 700, 465}));
        QCOMPARE(W.C.CommsSeln1->isChecked(), WithFile);
        QCOMPARE(W.C.CommsSeln0->isChecked(), !WithFile);
        // The layout shows the defaults of the file.
        QCOMPARE(Text(W.C.IPA1) + "." + Text(W.C.IPA2) + "." + Text(W.C.IPA3) + "." + Text(W.C.IPA4),
                 std::string("192.168.1__.77_"));
        QCOMPARE(W.C.ServerName->text().toStdString(), std::string(DefaultServerName));
        QVERIFY(W.C.ServerIDSeln0->isChecked());
        QCOMPARE(Text(W.C.port), std::string("21___"));
        QCOMPARE(W.C.UserName->text(), QStringLiteral("anonymous"));
        QCOMPARE(W.C.Password->text(), QStringLiteral("mulberry"));
    }
}

void TSettingsWindowTest::PasswordRoundTripNeverInClear()
{
    const QString Password = QStringLiteral("p@ss word=;#1");
    TProgramWindow First;
    First.C.Password->setText(Password);
    First.C.UserName->setText(QStringLiteral("fred"));
    First.Form.WriteIni();
    const std::string File = TestSupport::ReadFile(First.Ini());
    QVERIFY(File.find("p@ss") == std::string::npos);
    QVERIFY(PasswordStore::IsProtected(First.Stored("FTP Settings", "Password")));

    TProgramWindow Second;
    TestSupport::WriteFile(Second.Ini(), File);
    QVERIFY(Second.Form.ReadIni());
    QCOMPARE(Second.C.Password->text(), Password);
    QCOMPARE(Second.C.UserName->text(), QStringLiteral("fred"));
}

void TSettingsWindowTest::WindowPlacesWrittenAsReadOrAsLeft()
{
    TProgramWindow W;
    TestSupport::WriteFile(W.Ini(), "[Log Screen]\r\nLeft=11\r\nTop=22\r\nWidth=333\r\nHeight=244\r\n");
    QVERIFY(W.Form.ReadIni());
    auto LogPlace = [&W] {
        return W.Stored("Log Screen", "Left") + " " + W.Stored("Log Screen", "Top") + " " +
               W.Stored("Log Screen", "Width") + " " + W.Stored("Log Screen", "Height");
    };
    auto MainPlace = [&W] {
        return W.Stored("Main Screen", "Left") + " " + W.Stored("Main Screen", "Top") + " " +
               W.Stored("Main Screen", "Width") + " " + W.Stored("Main Screen", "Height");
    };

    // The log window never shown: its layout's place is not the user's.
    W.Form.WriteIni();
    QCOMPARE(LogPlace(), std::string("11 22 333 244"));

    // Shown, moved by the user and hidden again: the place it was left at.
    const auto& B = Core.LogWindowBounds;
    W.Form.TovikWindow->ShowLog(true, B.Left, B.Top, B.Width, B.Height);
    Geometry::SetOuterBounds(W.Form.TovikWindow, 60, 70, 620, 410);
    W.Form.TovikWindow->HideLog();
    W.Form.WriteIni();
    QCOMPARE(LogPlace(), std::string("60 70 620 410"));

    // The main window's current place, but while the splash screen has the
    // window at the picture's size, the normal place.
    Geometry::SetOuterBounds(&W.Form, 30, 40, 650, 430);
    W.Form.WriteIni();
    QCOMPARE(MainPlace(), std::string("30 40 650 430"));
    Core.MainWindowBounds = {30, 40, 650, 430};
    W.C.StartLabel->show();
    Geometry::SetOuterBounds(&W.Form, 200, 200, 324, 225);
    W.Form.WriteIni();
    QCOMPARE(MainPlace(), std::string("30 40 650 430"));
}

void TSettingsWindowTest::StoredSizeIsBoundedToTheScreen()
{
    // A size that would put controls outside the window or the window off
    // the screen is bounded and logged; the place is kept as stored.
    TProgramWindow W;
    const QRect Work = Geometry::WorkArea(&W.Form);
    TestSupport::WriteFile(W.Ini(), "[Main Screen]\r\nLeft=10\r\nTop=20\r\nWidth=99999\r\nHeight=120\r\n");
    QVERIFY(W.Form.ReadIni());
    QCOMPARE(W.Bounds(), (TWindowBounds{10, 20, Work.width(), 400}));
    QVERIFY(W.Logged("              Stored window size 99999 x 120 does not fit the screen: the window is " +
                     std::to_string(Work.width()) + " x 400"));
    // The settings file then gets what the window has.
    W.Form.WriteIni();
    QCOMPARE(W.Stored("Main Screen", "Width"), std::to_string(Work.width()));
    QCOMPARE(W.Stored("Main Screen", "Height"), std::string("400"));
}

void TSettingsWindowTest::UnreadableFile()
{
    // An entry of that name that is no file: found, but it cannot be read or
    // replaced. The run goes on with the defaults and reports it in the log.
    TProgramWindow W;
    QVERIFY(QDir().mkpath(QString::fromStdString(W.Ini())));
    QVERIFY(W.Form.ReadIni());
    QVERIFY(W.Logged("              IO error in \"ReadIni\""));
    QCOMPARE(W.C.UserName->text(), QStringLiteral("anonymous"));
    QCOMPARE(Geometry::OuterWidth(&W.Form), 700);
    W.Form.WriteIni();
    QVERIFY(W.Logged("              IO error in \"WriteIni\""));
}

void TSettingsWindowTest::StoredPortsAreUsedAndWrittenBackUnchanged()
{
    const struct {
        const char* Stored;
        const char* Field;  // what the port field shows
    } Cases[] = {
        {"21", "21___"},       {"2121", "2121_"},     {"23100", "23100"},  {"65535", "65535"},
        {" 021 ", "021__"},    {"+8021", "+8021"},
        // Not one of them is cut to another port: a text the field cannot
        // show as it is leaves the field empty, and stays what is stored.
        {"123456", "_____"},   {"23100x", "_____"},   {"x", "_____"},      {"99999", "99999"},
        {"0", "0____"},        {"-21", "-21__"},      {"2 1", "_____"},
    };
    for (const auto& Case : Cases) {
        TProgramWindow W;
        TestSupport::WriteFile(W.Ini(), std::string("[FTP Settings]\r\nPort=") + Case.Stored + "\r\n");
        QVERIFY(W.Form.ReadIni());
        QCOMPARE(Text(W.C.port), std::string(Case.Field));
        const std::string Trimmed = QString::fromLatin1(Case.Stored).trimmed().toStdString();
        QCOMPARE(W.Form.PortText(), Trimmed);
        W.Form.WriteIni();
        QCOMPARE(W.Stored("FTP Settings", "Port"), Trimmed);
        // A port the user types instead is the one used and kept.
        W.C.port->setText(QStringLiteral("2121"));
        QCOMPARE(W.Form.PortText(), std::string("2121"));
        W.Form.WriteIni();
        QCOMPARE(W.Stored("FTP Settings", "Port"), std::string("2121"));
    }
}

void TSettingsWindowTest::ExtremeValuesApplyWithoutFault()
{
    // The largest and smallest numbers a file can hold reach the window as
    // places it can take, and are written back as such.
    for (const char* Value : {"2147483647", "-2147483648"}) {
        TProgramWindow W;
        std::string Text = std::string("[Comms Settings]\r\nMode=") + Value + "\r\n[FTP Settings]\r\nIDType=" + Value +
                           "\r\nPort=" + Value + "\r\n";
        for (const char* Section : {"Log Screen", "Main Screen"}) {
            Text += std::string("[") + Section + "]\r\n";
            for (const char* Key : {"Left", "Top", "Width", "Height"})
                Text += std::string(Key) + "=" + Value + "\r\n";
        }
        TestSupport::WriteFile(W.Ini(), Text);
        QVERIFY(W.Form.ReadIni());
        const TWindowBounds& Log = Core.LogWindowBounds;
        for (const int V : {Log.Left, Log.Top, Log.Width, Log.Height})
            QVERIFY(V >= -MaxWindowCoordinate && V <= MaxWindowCoordinate);
        const TWindowBounds Main = W.Bounds();
        for (const int V : {Main.Left, Main.Top, Main.Width, Main.Height})
            QVERIFY(V >= -MaxWindowCoordinate && V <= MaxWindowCoordinate + 1000);
        QCOMPARE(W.Form.PortText(), std::string(Value));
        W.Form.WriteIni();
        QCOMPARE(W.Stored("FTP Settings", "Port"), std::string(Value));
    }
}

QTEST_MAIN(TSettingsWindowTest)
#include "SettingsWindowTest.moc"
