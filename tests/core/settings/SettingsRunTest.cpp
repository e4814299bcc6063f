// The settings file through the real program: what a run writes, what it
// reads back through the screens' fields, the sealed password, damaged and
// unreadable files, and a port the link cannot use. A run that connects is
// given its own settings pointing at 127.0.0.1; the defaults are checked by
// runs that never connect.
#include "FtpServerFixture.h"
#include "IniFile.h"
#include "PackageRun.h"
#include "PasswordStore.h"
#include "SettingsFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using TestSupport::TPackage;
using TestSupport::TPackageRun;

namespace {

const char* const NoReceiver = "MsgTime: 0\nTitle: Settings\nShowMessage: nothing to connect\n";
const char* const DemoReceiver = "UseDemoMode\nMsgTime: 0\nTitle: Settings\nShowMessage: to #:\\ProgramFiles\n";

TPackage Package(const std::string& Script, const std::string& Settings = "")
{
    TPackage P{"", {{"Installer.cfg", Script}, {"Install Success.txt", "ok\r\n"}, {"Install Error.txt", "not ok\r\n"}}};
    if (!Settings.empty())
        P.Files.push_back({"Quillon.ini", Settings});
    return P;
}

void ExpectEnded(const TestSupport::TRunResult& R, int Code)
{
    EXPECT_FALSE(R.TimedOut) << R.Stderr;
    EXPECT_FALSE(R.Crashed) << R.Stderr;
    EXPECT_EQ(R.ExitCode, Code) << R.Stderr;
}

// The file's lines without the blank ones between sections, and with the
// time stamp, which differs each run, as "*".
std::vector<std::string> StoredLines(const TPackageRun& Run)
{
    std::vector<std::string> Lines;
    for (const std::string& L : TestSupport::TextLines(Run.ReadPackageFile("Quillon.ini")))
        if (!L.empty())
            Lines.push_back(L.rfind("Stored: =", 0) == 0 ? "Stored: =*" : L);
    return Lines;
}

// The stored password, opened with the run's own key.
std::string OpenedPassword(const TPackageRun& Run, const std::string& Stored)
{
    TestSupport::TScopedEnv Xdg("XDG_CONFIG_HOME", Run.ConfigHome());
    return PasswordStore::Unprotect(Stored);
}

std::string Value(const TPackageRun& Run, const std::string& Section, const std::string& Key)
{
    TIniFile Ini;
    Ini.Load(Run.Folder() + "Quillon.ini");
    return Ini.ReadString(Section, Key, "(none)");
}

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

}  // namespace

TEST(SettingsRun, AFreshRunWritesEveryKeyWithItsDefault)
{
    TPackageRun Run(Package(NoReceiver));
    ExpectEnded(Run.Run(TestSupport::Answering("close-button")), 0);
    auto Lines = StoredLines(Run);
    ASSERT_EQ(Lines.size(), 27u);
    const std::string Sealed = Lines[14].substr(Lines[14].find('=') + 1);
    EXPECT_TRUE(PasswordStore::IsProtected(Sealed));
    EXPECT_EQ(OpenedPassword(Run, Sealed), "mulberry");
    Lines[14] = "Password=*";

    // The main window centred for the size its layout gives it, then 700 x
    // 465; the log window 100 pixels right of and below the centred 700 x 465.
    QWidget Layout;
    Layout.resize(688, 455);
    Layout.show();
    const QRect Outer = Layout.frameGeometry();
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    auto N = [](int V) { return std::to_string(V); };
    const std::vector<std::string> Expected = {
        "[Intro]", "Aim=This is ini file for Quillon", "Stored: =*", "[Comms Settings]", "Mode=0", "[FTP Settings]",
        "IP Field 1=192", "IP Field 2=168", "IP Field 3=1", "IP Field 4=77", "Server Name=nas", "IDType=0", "Port=21",
        "Username=anonymous", "Password=*", "[Log Screen]", "Left=" + N((Screen.width() - 700) / 2 + 100),
        "Top=" + N((Screen.height() - 465) / 2 + 100), "Width=700", "Height=465", "[Main Screen]",
        "Left=" + N((Screen.width() - Outer.width()) / 2), "Top=" + N((Screen.height() - Outer.height()) / 2),
        "Width=700", "Height=465", "[Application Settings]", "NoConfigScreens=0"};
    EXPECT_EQ(Lines, Expected);
}

TEST(SettingsRun, StoredValuesGoThroughTheScreensAndBack)
{
    // Every value unlike its default; a section the program does not know
    // stays where it was.
    const std::string Settings =
        "[Extra]\r\nkeep=1\r\n[Comms Settings]\r\nMode=1\r\n[FTP Settings]\r\nIP Field 1=10\r\n"
        "IP Field 2=0\r\nIP Field 3=0\r\nIP Field 4=2\r\nServer Name=box\r\nIDType=1\r\nPort=2121\r\n"
        "Username=fred\r\nPassword=clear pw\r\n[Log Screen]\r\nLeft=10\r\nTop=20\r\nWidth=600\r\nHeight=400\r\n"
        "[Main Screen]\r\nLeft=30\r\nTop=40\r\nWidth=650\r\nHeight=430\r\n"
        "[Application Settings]\r\nNoConfigScreens=1\r\n";
    TPackageRun Run(Package(NoReceiver, Settings));
    ExpectEnded(Run.Run(TestSupport::Answering("close-button")), 0);
    const std::vector<std::pair<std::string, std::string>> Kept = {
        {"Extra", "keep"}, {"Comms Settings", "Mode"}, {"FTP Settings", "IP Field 1"}, {"FTP Settings", "IP Field 4"},
        {"FTP Settings", "Server Name"}, {"FTP Settings", "IDType"}, {"FTP Settings", "Port"},
        {"FTP Settings", "Username"}, {"Log Screen", "Left"}, {"Log Screen", "Height"}, {"Main Screen", "Left"},
        {"Main Screen", "Top"}, {"Main Screen", "Width"}, {"Main Screen", "Height"}};
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("before.ini"), Settings);
    TIniFile Before, After;
    Before.Load(Dir.File("before.ini"));
    ASSERT_EQ(After.Load(Run.Folder() + "Quillon.ini"), TIniFile::TLoadResult::Loaded);
    for (const auto& [Section, Key] : Kept)
        EXPECT_EQ(After.ReadString(Section, Key, "(none)"), Before.ReadString(Section, Key, "")) << Section << " " << Key;
    // Read without effect, written as 0; the password in clear sealed.
    EXPECT_EQ(Value(Run, "Application Settings", "NoConfigScreens"), "0");
    const std::string Stored = Value(Run, "FTP Settings", "Password");
    EXPECT_TRUE(PasswordStore::IsProtected(Stored));
    EXPECT_EQ(OpenedPassword(Run, Stored), "clear pw");
    EXPECT_FALSE(Contains(Run.ReadPackageFile("Quillon.ini"), "clear pw"));
}

TEST(SettingsRun, OnlyTheMethodStoredSkipsTheScreens)
{
    // A screen would wait for Continue, and the Close button would never come.
    TPackageRun Run(Package(DemoReceiver, "[Comms Settings]\r\nMode=0\r\n"));
    ExpectEnded(Run.Run(TestSupport::Answering("close-button")), 0);
    EXPECT_GE(TestSupport::FindLine(Run.LogLines("Settings"), "Successfully connected to Zivod"), 0);
    EXPECT_EQ(Value(Run, "FTP Settings", "IP Field 1"), "192");
    EXPECT_EQ(Value(Run, "FTP Settings", "Username"), "anonymous");
    EXPECT_EQ(Value(Run, "Main Screen", "Width"), "700");
}

TEST(SettingsRun, APasswordInClearLogsOnAndIsStoredSealed)
{
    TestSupport::TFtpServer Server;
    Server.MakeFolder("/ProgramFiles");
    Server.Start();
    TPackageRun Run(Package("MsgTime: 0\nTitle: Settings\nShowMessage: to #:\\ProgramFiles\n",
                            LocalSettings(TestSupport::FtpSettings(Server))));
    const auto R = Run.Run(TestSupport::Answering("close-button"));
    ExpectEnded(R, 0);
    EXPECT_GE(TestSupport::FindLine(Run.LogLines("Settings"), "Successfully connected to Zivod"), 0);
    EXPECT_FALSE(Server.CommandsStartingWith("PASS").empty());
    const std::string Stored = Value(Run, "FTP Settings", "Password");
    EXPECT_TRUE(PasswordStore::IsProtected(Stored));
    EXPECT_EQ(OpenedPassword(Run, Stored), Server.Password());
    for (const std::string& Where : {Run.ReadPackageFile("Quillon.ini"), Run.ReadPackageFile("Settings_log.txt"),
                                     R.Stdout, R.Stderr})
        EXPECT_FALSE(Contains(Where, Server.Password()));
}

TEST(SettingsRun, DamagedOrUnreadableFile)
{
    // Damaged: what cannot be read as keys gives the defaults; the file is
    // found, so no screen comes.
    std::string Damaged = "\x01\xff garbage";
    Damaged += std::string(1, '\0') + "\r\nMode\r\n[Comms Settings\r\nPort=x\r\n";
    TPackageRun Bad(Package(DemoReceiver, Damaged));
    ExpectEnded(Bad.Run(TestSupport::Answering("close-button")), 0);
    EXPECT_EQ(Value(Bad, "Comms Settings", "Mode"), "0");
    EXPECT_EQ(Value(Bad, "FTP Settings", "Port"), "21");

    // An entry of that name that is no file: the run goes on with the
    // defaults, the log tells.
    TPackageRun Unreadable(Package(DemoReceiver));
    QDir().mkpath(QString::fromStdString(Unreadable.Folder() + "Quillon.ini"));
    ExpectEnded(Unreadable.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Unreadable.LogLines("Settings");
    EXPECT_GE(TestSupport::FindLine(Log, "IO error in \"ReadIni\""), 0);
    EXPECT_GE(TestSupport::FindLine(Log, "IO error in \"WriteIni\""), 0);
    EXPECT_GE(TestSupport::FindLine(Log, "Successfully connected to Zivod"), 0);
}

TEST(SettingsRun, APortTheLinkCannotUseFailsAsALogOn)
{
    // Each attempt fails before any traffic, as a refused log-on; the screens
    // then wait, and the test aborts the run.
    const std::pair<std::string, std::string> Cases[] = {{"0", "0"}, {"x", "0"}, {"-21", "-21"}};
    for (const auto& [Stored, Shown] : Cases) {
        SCOPED_TRACE(Stored);
        const std::string Settings = "[Comms Settings]\r\nMode=2\r\n[FTP Settings]\r\nIP Field 1=127\r\n"
                                     "IP Field 2=0\r\nIP Field 3=0\r\nIP Field 4=1\r\nIDType=0\r\nPort=" +
                                     Stored + "\r\nUsername=u\r\nPassword=Secret-7x\r\n";
        TPackageRun Run(Package("MsgTime: 0\nTitle: Settings\nShowMessage: to #:\\ProgramFiles\n", Settings));
        const auto R = Run.Run(TestSupport::Answering("wait-log=Error: Failed to log onto server; close; abort-yes"));
        ExpectEnded(R, 1);
        const auto Log = Run.LogLines("Settings");
        const int Attempt = TestSupport::FindLine(
            Log, "Tovik: Trying to open FTP connection to server: \"127.0.0.1\", User: \"u\", and port " + Shown);
        ASSERT_GE(Attempt, 0);
        EXPECT_EQ(TestSupport::FindLine(Log, "Tovik: Error: Failed to log onto server", Attempt), Attempt + 1);
        for (const std::string& Where : {Run.ReadPackageFile("Settings_log.txt"), R.Stdout, R.Stderr})
            EXPECT_FALSE(Contains(Where, "Secret-7x"));
    }
}
