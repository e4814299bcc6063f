// The FTP settings as a hand-edited file holds them, through the real
// program against the real FTP server on 127.0.0.1: blanks around "=" are
// no part of a value (the user "quill" logs on as "USER quill"), a stored
// port from 1 to 65535 is the port connected to and is stored back as it
// was, and a stored port that is no such number is refused with a clear text
// before any traffic, never cut to a port that a server listens on. A sealed
// password that cannot be opened says so at the log-on, and the one the user
// then types on the FTP screen logs on and is stored sealed.
#include "FtpServerFixture.h"
#include "IniFile.h"
#include "LinkInstall.h"
#include "PasswordStore.h"

#include <QThread>

#include <unistd.h>

using namespace PackageCases;
using TestSupport::TFtpServer;
using TestSupport::TPackageRun;
using Lines = LinkInstall::TLines;

namespace {

// Every key with blanks around its "=", as a hand-edited file may have them.
std::string SpacedSettings(const std::string& Port, const TFtpServer& Server, const std::string& Password = "")
{
    return "[Comms Settings]\r\nMode = 2\r\n[FTP Settings]\r\nIP Field 1 = 127\r\nIP Field 2 =\t0\r\n"
           "IP Field 3= 0\r\nIP Field 4 =1 \r\nServer Name = localhost\r\nIDType = 0\r\nPort = " +
           Port + "\r\nUsername = " + Server.User() + "\r\nPassword = " +
           (Password.empty() ? Server.Password() : Password) + " \r\n";
}

TestSupport::TPackage Package(const std::string& Settings)
{
    return WithResultTexts({"", {{"Installer.cfg", "MsgTime: 0\nTitle: Port\nMkDir: #:\\ProgramFiles\\Made\n"},
                                 {"Quillon.ini", Settings}}});
}

// A server on the given port, once nothing else holds it.
bool StartOn(TFtpServer& Server, int Port)
{
    for (int Attempt = 0; Attempt < 30; ++Attempt) {
        try {
            Server.Start(Port);
            return true;
        } catch (const std::exception&) {
            QThread::msleep(1000);
        }
    }
    return false;
}

std::string Stored(const TPackageRun& Run, const std::string& Key)
{
    TIniFile Ini;
    Ini.Load(Run.Folder() + "Quillon.ini");
    return Ini.ReadString("FTP Settings", Key, "(none)");
}

}  // namespace

TEST(FtpPort, AStoredPortIsTheOneConnectedToAndIsStoredBack)
{
    for (const int Port : {21, 2121, 23100, 65535}) {
        SCOPED_TRACE(Port);
        if (Port < 1024 && geteuid() != 0) {
            std::cerr << "port " << Port << " needs root; that row is left out\n";
            continue;
        }
        TFtpServer Server;
        Server.MakeFolder("/ProgramFiles");
        ASSERT_TRUE(StartOn(Server, Port)) << "port " << Port << " stays taken: " << Server.ErrorOutput();
        TPackageRun Run(Package(SpacedSettings(std::to_string(Port), Server)));
        const auto R = Run.Run(TestSupport::Answering("close-button"));
        ExpectExit(R, 0);

        const auto Log = Run.LogLines("Port");
        ExpectInOrder(Log, {"      Tovik: Trying to open FTP connection to server: \"127.0.0.1\", User: \"" +
                                Server.User() + "\", and port " + std::to_string(Port),
                            "      Tovik: Successfully logged onto server", "Successfully connected to Zivod",
                            "Completed satisfactorily"});
        ExpectInOrder(Server.Commands(), {"USER " + Server.User(), "PASS ****", "MKD /ProgramFiles/Made"});
        EXPECT_EQ(Server.CommandsStartingWith("USER "), Lines{"USER " + Server.User()});
        EXPECT_TRUE(std::filesystem::is_directory(Server.HostPath("/ProgramFiles/Made")));
        EXPECT_EQ(Stored(Run, "Port"), std::to_string(Port));
        EXPECT_EQ(Stored(Run, "Username"), Server.User());
    }
}

TEST(FtpPort, AStoredPortThatIsNoPortIsRefusedWithoutTraffic)
{
    // Servers on the ports a cut or a dropped character would give.
    TFtpServer Cut1234, Cut12345, Cut23100, Cut2310;
    ASSERT_TRUE(StartOn(Cut1234, 1234));
    ASSERT_TRUE(StartOn(Cut12345, 12345));
    ASSERT_TRUE(StartOn(Cut23100, 23100));
    ASSERT_TRUE(StartOn(Cut2310, 2310));
    for (const char* Port : {"123456", "23100x", "231000", "0", "65536", "99999", "-21", "x", ""}) {
        SCOPED_TRACE(std::string("\"") + Port + "\"");
        TPackageRun Run(Package(SpacedSettings(Port, Cut23100)));
        const auto R = Run.Run(TestSupport::Answering("wait-log=Error: Failed to log onto server; close; abort-yes"));
        ExpectExit(R, 1);
        const auto Log = Run.LogLines("Port");
        ExpectInOrder(Log, {"      Error: FTP port \"" + std::string(Port) + "\" is no port number from 1 to 65535",
                            "      Tovik: Error: Failed to log onto server"});
        EXPECT_FALSE(Has(Log, "Successfully connected to Zivod"));
        // Stored back as it was: nothing the user wrote is lost.
        EXPECT_EQ(Stored(Run, "Port"), Port);
    }
    for (const TFtpServer* S : {&Cut1234, &Cut12345, &Cut23100, &Cut2310})
        EXPECT_TRUE(S->Commands().empty()) << S->Port() << ": " << S->Commands().front();
}

TEST(FtpPassword, AStoredPasswordThatCannotBeOpenedIsTypedAgain)
{
    TFtpServer Server;
    Server.MakeFolder("/ProgramFiles");
    Server.Start();
    const std::string OtherKey = [&] {
        TestSupport::TTempDir Elsewhere;
        TestSupport::TScopedEnv Xdg("XDG_CONFIG_HOME", Elsewhere.Path());
        return *PasswordStore::Protect(Server.Password());
    }();
    const struct {
        const char* Name;
        std::string Stored;
    } Cases[] = {
        {"empty sealed text", "{qpw1}"},
        {"damaged sealed text", "{qpw1}AAAA$$"},
        {"sealed with another key", OtherKey},
    };
    const std::string Unopened =
        "              The stored FTP password could not be opened - please type it again on the FTP settings screen";
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Server.ClearCommands();
        TPackageRun Run(Package(SpacedSettings(std::to_string(Server.Port()), Server, Case.Stored)));
        const auto R = Run.Run(TestSupport::Answering("wait-log=Error: Failed to log onto server; continue; "
                                                      "set:Password=" + Server.Password() + "; continue; close-button"));
        ExpectExit(R, 0);
        const auto Log = Run.LogLines("Port");
        const std::string Attempt = "      Tovik: Trying to open FTP connection to server: \"127.0.0.1\", User: \"" +
                                    Server.User() + "\", and port " + std::to_string(Server.Port());
        ExpectInOrder(Log, {Unopened, Attempt, "      Tovik: Error: Failed to log onto server", Attempt,
                            "      Tovik: Successfully logged onto server", "Completed satisfactorily"});
        // Said once: the second log-on has the typed password.
        EXPECT_EQ(std::count(Log.begin(), Log.end(), Unopened), 1);
        EXPECT_EQ(Server.CommandsStartingWith("USER ").size(), 2u);
        // Stored sealed with this user's key, and nowhere in clear.
        const std::string Stored = [&] {
            TIniFile Ini;
            Ini.Load(Run.Folder() + "Quillon.ini");
            return Ini.ReadString("FTP Settings", "Password", "(none)");
        }();
        TestSupport::TScopedEnv Xdg("XDG_CONFIG_HOME", Run.ConfigHome());
        EXPECT_EQ(PasswordStore::Open(Stored), Server.Password());
        LinkInstall::ExpectNotIn("the settings file", Run.ReadPackageFile("Quillon.ini"), Server.Password());
        LinkInstall::ExpectNotIn("the log file", Run.ReadPackageFile("Port_log.txt"), Server.Password());
    }
}
