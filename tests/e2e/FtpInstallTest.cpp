// Whole installations over FTP through the real program, against two real FTP
// servers on 127.0.0.1 (the scriptable one and Debian's pure-ftpd, which
// splits a listing argument at its blanks), in a folder whose name holds a
// blank: the server's files, the commands the scriptable server received,
// the program's log, and the password, which appears nowhere the program
// writes.
#include "FtpServerFixture.h"
#include "PureFtpServerFixture.h"
#include "IniFile.h"
#include "LinkInstall.h"
#include "PasswordStore.h"

#include <iostream>

using namespace PackageCases;
using TestSupport::TFtpPeer;
using TestSupport::TFtpServer;
using TestSupport::TPureFtpServer;
using TestSupport::TPackageRun;
using LinkInstall::Join;
using Lines = LinkInstall::TLines;

namespace {

std::string StoredPassword(const TPackageRun& Run)
{
    TIniFile Ini;
    Ini.Load(Run.Folder() + "Quillon.ini");
    return Ini.ReadString("FTP Settings", "Password", "(none)");
}

// The password: sealed in the file the run left, and nowhere in clear.
void ExpectPassword(const TPackageRun& Run, const TestSupport::TRunResult& R, const TFtpPeer& Server)
{
    const std::string Stored = StoredPassword(Run);
    EXPECT_TRUE(PasswordStore::IsProtected(Stored)) << Stored;
    {
        TestSupport::TScopedEnv Xdg("XDG_CONFIG_HOME", Run.ConfigHome());
        EXPECT_EQ(PasswordStore::Unprotect(Stored), Server.Password());
    }
    LinkInstall::ExpectNotIn("the settings file", Run.ReadPackageFile("Quillon.ini"), Server.Password());
    LinkInstall::ExpectNotIn("the log file", Run.ReadPackageFile("Link Install_log.txt"), Server.Password());
    LinkInstall::ExpectNotIn("the program's output", R.Stdout, Server.Password());
    LinkInstall::ExpectNotIn("the program's error output", R.Stderr, Server.Password());
}

}  // namespace

TEST(FtpInstall, MakesAFolderCopiesTestsAndReboots)
{
    const struct {
        const char* Name;
        bool TestMode;
        bool Sealed;  // the stored password: sealed, or in clear as an older file holds it
        bool Pure;    // pure-ftpd rather than the scriptable server
    } Cases[] = {
        {"sealed password", false, true, false},
        {"test mode, password in clear", true, false, false},
        {"pure-ftpd, sealed password", false, true, true},
        {"pure-ftpd, test mode", true, false, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFtpServer Scripted;
        TPureFtpServer Pure;
        TFtpPeer& Server = Case.Pure ? static_cast<TFtpPeer&>(Pure) : Scripted;
        Server.MakeFolder("/ProgramFiles");
        try {
            Server.Start();
        } catch (const TestSupport::TPureFtpUnavailable& E) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": " << E.what() << std::endl;
            continue;
        }
        TestSupport::TLocalSettings Settings = TestSupport::FtpSettings(Server);
        TPackageRun Run(LinkInstall::InstallPackage(Settings, Case.TestMode));
        if (Case.Sealed) {
            // Sealed with the key the program finds under the run's own
            // XDG_CONFIG_HOME.
            TestSupport::TScopedEnv Xdg("XDG_CONFIG_HOME", Run.ConfigHome());
            const auto Sealed = PasswordStore::Protect(Server.Password());
            ASSERT_TRUE(Sealed);
            Settings.Password = *Sealed;
            TestSupport::WriteFile(Run.Folder() + "Quillon.ini", TestSupport::LocalSettings(Settings));
        }
        const auto R = Run.Run(TestSupport::Answering("close-button"));
        ExpectExit(R, 0);

        const auto Log = Run.LogLines("Link Install");
        ExpectLogHeader(Log, "Link Install");
        Lines Connection{"Trying to establish communication with Zivod",
                         "              Tovik: Drivers initialised correctly",
                         "      Tovik: Trying to open FTP connection to server: \"127.0.0.1\", User: \"" + Server.User() +
                             "\", and port " + std::to_string(Server.Port()),
                         "      Tovik: Successfully logged onto server",
                         "      Tovik: Checking communication with the Zivod",
                         "              Tovik: Checking existence of directory #:\\ProgramFiles",
                         "              Tovik: Communicating with Zivod OK"};
        if (Case.TestMode)
            Connection = Join({Connection, {"              Tovik: Checking existence of directory #:\\TProgramFiles",
                                            "              Tovik: Creating directory #:\\TProgramFiles"}});
        Connection.push_back("Successfully connected to Zivod");
        ExpectInOrder(Log, Join({Connection, LinkInstall::ScriptLog(Run.Folder(), Case.TestMode)}));
        EXPECT_FALSE(Has(Log, "Error"));

        const std::string Folder = Case.TestMode ? "/TProgramFiles" : "/ProgramFiles";
        LinkInstall::ExpectPlugIns(Run, Server.HostPath(Folder + "/Auto Start"));
        if (Case.TestMode) {
            EXPECT_TRUE(std::filesystem::is_empty(Server.HostPath("/ProgramFiles")));
        }
        if (Case.Pure) {
            ExpectPassword(Run, R, Server);
            continue;
        }

        // What the server received: the check for the real folder (a listing
        // of its parent), in test mode the test folder made, the new folder,
        // each plug-in stored in image type, the file test's listing, the
        // folder test's listing of the parent, then the reboot, which test
        // mode never sends. A listing changes into its folder and names none.
        const Lines Commands = Scripted.Commands();
        Lines Wanted{"USER " + Server.User(), "PASS ****", "CWD /", "LIST"};
        if (Case.TestMode)
            Wanted = Join({Wanted, {"CWD /", "LIST", "MKD /TProgramFiles"}});
        Wanted = Join({Wanted, {"MKD " + Folder + "/Auto Start", "TYPE I"}});
        for (const std::string& Name : LinkInstall::PlugIns())
            Wanted.push_back("STOR " + Folder + "/Auto Start/" + Name);
        Wanted = Join({Wanted, {"CWD " + Folder + "/Auto Start", "LIST", "CWD " + Folder, "LIST"}});
        if (!Case.TestMode)
            Wanted.push_back("SITE REBOOT");
        Wanted.push_back("QUIT");
        ExpectInOrder(Commands, Wanted);
        EXPECT_EQ(Scripted.CommandsStartingWith("STOR ").size(), LinkInstall::PlugIns().size());
        EXPECT_EQ(Scripted.CommandsStartingWith("SITE REBOOT").size(), Case.TestMode ? 0u : 1u);
        for (const std::string& C : Scripted.CommandsStartingWith("LIST"))
            EXPECT_EQ(C, "LIST");
        // Each plug-in goes in image type: the type in force at every STOR.
        std::string Type;
        for (const std::string& C : Commands) {
            if (C.rfind("TYPE ", 0) == 0)
                Type = C;
            if (C.rfind("STOR ", 0) == 0) {
                EXPECT_EQ(Type, "TYPE I") << C;
            }
        }
        if (Case.TestMode) {
            for (const std::string& C : Commands)
                EXPECT_EQ(C.find(" /ProgramFiles"), std::string::npos) << C;
        }

        ExpectPassword(Run, R, Server);
    }
}
