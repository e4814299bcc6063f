// The FTP client against a real FTP server on 127.0.0.1: log-on, folders,
// transfers, raw commands and listings, with the commands the server got.
#include "FtpServerFixture.h"
#include "WinInetFtpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

namespace {

using TestSupport::TFtpServer;

// Holds a server, a client without log-on values and a local folder for each test. Nothing is
// logged on by SetUp: a test calls LogOn itself, or sets other values on the client first. Members
// are destroyed in reverse order, so the client goes while the server still exists.
class FtpClient : public ::testing::Test {
protected:
    void SetUp() override { Server.Start(); }

    // Passes the server's own address, port and user with the given password, so the password
    // alone decides the outcome. Connect's result is not handed back: a test reads it from
    // Client.connected() and GetErrorText(), and asserts the former where the rest depends on a
    // session.
    void LogOn(const std::string& Password)
    {
        Client.SetServerName("127.0.0.1");
        Client.SetServerPort(Server.Port());
        Client.SetUserName(Server.User());
        Client.SetPassword(Password);
        Client.Connect();
    }
    void LogOn() { LogOn(Server.Password()); }

    TFtpServer Server;
    TALWinInetFTPClient Client;
    TestSupport::TTempDir Local;
};

// Binary bytes that an ASCII-type transfer would change.
const char PayloadHead[] = "MZ\r\n\n\r\0\x01\xff line\r\nend";
// The head is 19 bytes with a NUL as its seventh. The explicit length keeps that NUL and what
// follows, where a plain conversion from the array would stop after six bytes; the minus 1 drops
// the literal's own terminator. With the filler the payload is 70019 bytes.
const std::string Payload = std::string(PayloadHead, sizeof PayloadHead - 1) + std::string(70000, 'Z');

TEST_F(FtpClient, LogOnGoodAndBadNeverShowsThePassword)
{
    struct TCase {
        bool RightPassword;
        bool Connected;
    };
    // The good log-on runs first on the same client, so the second round also shows that a refused
    // password leaves no trace of the earlier success in connected() or the error text.
    for (const TCase& C : {TCase{true, true}, TCase{false, false}}) {
        const std::string Password = C.RightPassword ? Server.Password() : "Wrong#Pass-93";
        // The old session is ended before the command list is cleared, because the first two
        // entries are read below as this round's USER and PASS.
        Client.Disconnect();
        Server.ClearCommands();
        // Both streams are captured around the log-on alone and released before the first
        // expectation. A failure message printed during the capture would be swallowed, and
        // GoogleTest allows one capture per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        LogOn(Password);
        const std::string Out = testing::internal::GetCapturedStdout();
        const std::string Err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(Client.connected(), C.Connected);
        const auto Commands = Server.Commands();
        // Asserted, not expected, since the next two lines index the list.
        ASSERT_GE(Commands.size(), 2u);
        EXPECT_EQ(Commands[0], "USER quill");
        // The recorded line is the same in both rounds though the passwords differ: it shows that
        // a password was sent, not which one.
        EXPECT_EQ(Commands[1], "PASS ****");
        // The password is looked for in what the client printed and in its error text. The wrong
        // one counts as well, as a mistyped password is often close to the real one.
        for (const std::string& Text : {Out, Err, Client.GetErrorText()})
            EXPECT_EQ(Text.find(Password), std::string::npos) << Text;
        // After a refusal the error text begins with the server's reply code, here 530 for a
        // log-on not accepted; callers can tell failures apart by those leading digits.
        if (C.Connected)
            EXPECT_EQ(Client.GetErrorText(), "No error");
        else
            EXPECT_EQ(Client.GetErrorText().substr(0, 4), "530 ");
    }
}

TEST_F(FtpClient, CredentialsWithUrlCharactersLogOn)
{
    // A second server is needed because the credentials are fixed when it is built. Colon, at
    // sign, slash, hash and question mark divide the parts of a URL, and "%20" would turn into one
    // blank if it were decoded on the way, so each value has to arrive exactly as it was set.
    TFtpServer Odd("a:b@c d", "p@ss:w/rd#?%20");
    Odd.Start();
    Client.SetServerName("127.0.0.1");
    Client.SetServerPort(Odd.Port());
    Client.SetUserName(Odd.User());
    Client.SetPassword(Odd.Password());
    Client.Connect();
    EXPECT_TRUE(Client.connected()) << Client.GetErrorText();
    EXPECT_EQ(Odd.Commands().at(0), "USER a:b@c d");
}

TEST_F(FtpClient, ProxiesOfTheEnvironmentNeverApply)
{
    const char* const Names[] = {"ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY", "http_proxy"};
    for (const char* Name : Names)
        setenv(Name, "http://127.0.0.1:9", 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    LogOn();
    // The results are kept in locals and judged after the variables are gone: the environment
    // belongs to the whole process, and later tests would otherwise run with these proxies.
    // Without a connection the folder change is skipped.
    const bool Connected = Client.connected();
    const bool Listed = Connected && Client.SetCurrentDirectory("/");
    for (const char* Name : Names)
        unsetenv(Name);
    EXPECT_TRUE(Connected) << Client.GetErrorText();
    EXPECT_TRUE(Listed) << Client.GetErrorText();
}

TEST_F(FtpClient, LogOnValuesThatWouldChangeTheRequestSendNothing)
{
    struct TCase {
        std::string Server;
        int Port;
        std::string User;
    };
    const int P = Server.Port();
    // With P at 40000, say, P + 65536 is 105536 and P - 65536 is -25536, and both leave 40000 in
    // their low 16 bits. The server names carry a path, a user or a port that a URL would take
    // apart. The last user name needs its length of 7, since without it the string would end at
    // the NUL and be the valid "quill".
    const TCase Cases[] = {
        // Cut to 16 bits these would reach the server's own port.
        {"127.0.0.1", P + 65536, "quill"},
        {"127.0.0.1", P - 65536, "quill"},
        {"127.0.0.1", 0, "quill"},
        {"127.0.0.1", 65536, "quill"},
        {"127.0.0.1/x", P, "quill"},
        {"other@127.0.0.1", P, "quill"},
        {"127.0.0.1:" + std::to_string(P), P, "quill"},
        {"", P, "quill"},
        {"127.0.0.1", P, "quill\r\nDELE /keep.txt"},
        {"127.0.0.1", P, std::string("quill\0x", 7)},
    };
    // This is the file that the DELE behind the line break in one user name aims at; it must still
    // be there at the end.
    Server.PutFile("/keep.txt", "keep");
    for (const TCase& C : Cases) {
        // A client of its own for each case, so that neither a session nor an error text of an
        // earlier case can answer for this one.
        TALWinInetFTPClient Fresh;
        Fresh.SetServerName(C.Server);
        Fresh.SetServerPort(C.Port);
        Fresh.SetUserName(C.User);
        Fresh.SetPassword(Server.Password());
        Fresh.Connect();
        EXPECT_FALSE(Fresh.connected()) << C.Server << " " << C.Port;
        EXPECT_NE(Fresh.GetErrorText(), "No error");
    }
    // The list was not cleared in this test, so it covers all the cases: the values are refused
    // before even a USER goes out.
    EXPECT_TRUE(Server.Commands().empty());
    EXPECT_TRUE(TestSupport::Exists(Server.HostPath("/keep.txt")));
}

TEST_F(FtpClient, OneControlConnectionServesTheSession)
{
    // A new control connection would have to log on again, so one USER in the whole test stands
    // for one connection. The refused command in the middle checks that an error reply does not
    // cost the session either.
    Server.MakeFolder("/ProgramFiles");
    LogOn();
    ASSERT_TRUE(Client.connected());
    EXPECT_TRUE(Client.SetCurrentDirectory("/ProgramFiles"));
    EXPECT_FALSE(Client.SendCommand("NOSUCH"));
    EXPECT_TRUE(Client.CreateDirectory("New"));
    EXPECT_FALSE(Client.ListDirectory().empty());
    EXPECT_EQ(Client.GetCurrentDirectory(), "/ProgramFiles");
    EXPECT_EQ(Server.CommandsStartingWith("USER").size(), 1u);
}

// The server reports a folder change once; a command in between may move
// its folder, so the folder is asked for again after one.
TEST_F(FtpClient, AFolderChangeIsReportedOnce)
{
    Server.MakeFolder("/ProgramFiles");
    LogOn();
    ASSERT_TRUE(Client.connected());
    // Cleared after the log-on, so that the PWD counts below start from the folder change.
    Server.ClearCommands();
    EXPECT_TRUE(Client.SetCurrentDirectory("/ProgramFiles"));
    EXPECT_EQ(Client.GetCurrentDirectory(), "/ProgramFiles");
    // KnownCurrentDirectory gives what the client already holds and asks nothing: with the change
    // and both queries done, the count is still one PWD.
    EXPECT_EQ(Client.KnownCurrentDirectory(), std::optional<std::string>("/ProgramFiles"));
    EXPECT_EQ(Server.CommandsStartingWith("PWD").size(), 1u);
    // NOOP moves nothing, yet the known folder is dropped, as the client does not work out which
    // raw commands could move it. The next GetCurrentDirectory asks again and brings the count
    // from 1 to 2.
    EXPECT_TRUE(Client.SendCommand("NOOP"));
    EXPECT_EQ(Client.KnownCurrentDirectory(), std::nullopt);
    EXPECT_EQ(Client.GetCurrentDirectory(), "/ProgramFiles");
    EXPECT_EQ(Server.CommandsStartingWith("PWD").size(), 2u);
    // A new session starts in the log-on folder, so a folder remembered across the disconnect
    // would be wrong.
    Client.Disconnect();
    EXPECT_EQ(Client.KnownCurrentDirectory(), std::nullopt);
}

TEST_F(FtpClient, CurrentFolderChangeMakeRemoveDelete)
{
    Server.MakeFolder("/ProgramFiles/Old");
    Server.PutFile("/ProgramFiles/x.tap", "x");
    LogOn();
    ASSERT_TRUE(Client.connected());
    EXPECT_EQ(Client.GetCurrentDirectory(), "/");

    EXPECT_TRUE(Client.SetCurrentDirectory("/ProgramFiles"));
    EXPECT_EQ(Client.GetCurrentDirectory(), "/ProgramFiles");
    // The refused change leaves /ProgramFiles as the folder entered, which the absolute names in
    // the commands further down confirm.
    EXPECT_FALSE(Client.SetCurrentDirectory("/Missing"));
    EXPECT_NE(Client.GetErrorText(), "No error");

    Server.ClearCommands();
    EXPECT_TRUE(Client.CreateDirectory("New Folder"));
    EXPECT_TRUE(std::filesystem::is_directory(Server.HostPath("/ProgramFiles/New Folder")));
    // Each operation is run twice with the same name, and the second has to fail because the
    // folder exists already or the entry is gone. Both attempts reach the server, hence two equal
    // commands in each list below.
    EXPECT_FALSE(Client.CreateDirectory("New Folder"));
    EXPECT_TRUE(Client.RemoveDirectory("Old"));
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/Old")));
    EXPECT_FALSE(Client.RemoveDirectory("Old"));
    EXPECT_TRUE(Client.DeleteFile("x.tap"));
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/x.tap")));
    EXPECT_FALSE(Client.DeleteFile("x.tap"));
    // Plain names are sent inside the folder entered, named absolutely.
    EXPECT_EQ(Server.CommandsStartingWith("MKD"), std::vector<std::string>(2, "MKD /ProgramFiles/New Folder"));
    EXPECT_EQ(Server.CommandsStartingWith("RMD"), std::vector<std::string>(2, "RMD /ProgramFiles/Old"));
    EXPECT_EQ(Server.CommandsStartingWith("DELE"), std::vector<std::string>(2, "DELE /ProgramFiles/x.tap"));

    // An empty name is no entry, never the folder entered.
    Server.MakeFolder("/Empty");
    // The folder is empty on purpose: had the empty name been joined to the folder entered, the
    // server could have removed it without complaint.
    ASSERT_TRUE(Client.SetCurrentDirectory("/Empty"));
    EXPECT_FALSE(Client.RemoveDirectory(""));
    EXPECT_FALSE(Client.DeleteFile(""));
    EXPECT_TRUE(std::filesystem::is_directory(Server.HostPath("/Empty")));
}

TEST_F(FtpClient, UploadAndDownloadKeepEveryByteAndAwkwardNames)
{
    Server.MakeFolder("/Data Files");
    LogOn();
    ASSERT_TRUE(Client.connected());
    const std::string Source = Local.File("source.bin");
    TestSupport::WriteFile(Source, Payload);
    // The names hold what a URL would cut off or decode: a hash, a question mark, "%20" and a
    // percent sign with no digits after it. The STOR check at the end of the loop wants them on
    // the wire unchanged.
    for (const std::string Name : {"plain.bin", "a b#c?d%20e.bin", "100%.bin"}) {
        const std::string Remote = "/Data Files/" + Name;
        ASSERT_TRUE(Client.PutFile(Source, Remote)) << Name << ": " << Client.GetErrorText();
        EXPECT_EQ(TestSupport::ReadFile(Server.HostPath(Remote)), Payload) << Name;
        const std::string Back = Local.File("back " + Name);
        Client.GetFile(Remote, Back, false);
        EXPECT_EQ(TestSupport::ReadFile(Back), Payload) << Name;
        EXPECT_EQ(Server.CommandsStartingWith("STOR " + Remote).size(), 1u) << Name;
    }
    // TYPE A would let line ends be rewritten, which the payload's mixed CR and LF bytes would
    // show. No listing is made here, so no ASCII type is expected from that side.
    EXPECT_FALSE(Server.CommandsStartingWith("TYPE I").empty());
    EXPECT_TRUE(Server.CommandsStartingWith("TYPE A").empty());
}

TEST_F(FtpClient, DownloadReplacesOrRefusesAnExistingFile)
{
    Server.PutFile("/x.rec", "new contents");
    LogOn();
    const std::string Target = Local.File("x.rec");
    TestSupport::WriteFile(Target, "old");
    // The last argument decides about an existing target: with true the download is refused by an
    // exception and the old contents stay, with false they are replaced.
    EXPECT_THROW(Client.GetFile("/x.rec", Target, true), EALFTPClientException);
    EXPECT_EQ(TestSupport::ReadFile(Target), "old");
    Client.GetFile("/x.rec", Target, false);
    EXPECT_EQ(TestSupport::ReadFile(Target), "new contents");
}

TEST_F(FtpClient, FailedDownloadLeavesTheEarlierFileWhole)
{
    Server.PutFile("/big.rec", std::string(4 << 20, 'b'));
    LogOn();
    const std::string Target = Local.File("x.rec");
    TestSupport::WriteFile(Target, "earlier");

    EXPECT_THROW(Client.GetFile("/missing.rec", Target, false), EALFTPClientException);
    EXPECT_EQ(Client.GetErrorText().substr(0, 4), "550 ");
    // The missing file fails before any data flows; this one fails in the middle, after 100000 of
    // 4194304 bytes. In both cases the target must not have been opened for writing yet.
    Server.DropDataAfter(100000);
    EXPECT_THROW(Client.GetFile("/big.rec", Target, false), EALFTPClientException);

    EXPECT_EQ(TestSupport::ReadFile(Target), "earlier");
    // No half-written file is left beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Local.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(FtpClient, RawCommandsAreJudgedByTheReplyAndKeepTheConnection)
{
    LogOn();
    ASSERT_TRUE(Client.connected());
    EXPECT_TRUE(Client.SendCommand("SITE REBOOT"));
    // FTP answers REST with 350, an intermediate code that waits for a further command, so a 3xx
    // reply has to count as success here along with the 2xx ones.
    EXPECT_TRUE(Client.SendCommand("REST 0"));
    EXPECT_FALSE(Client.SendCommand("NOSUCH thing"));
    EXPECT_EQ(Client.GetErrorText().substr(0, 4), "500 ");
    EXPECT_TRUE(Client.SendCommand("NOOP"));
    const auto Commands = Server.Commands();
    for (const char* Sent : {"SITE REBOOT", "REST 0", "NOSUCH thing", "NOOP"})
        EXPECT_NE(std::find(Commands.begin(), Commands.end(), Sent), Commands.end()) << Sent;
    EXPECT_EQ(Server.CommandsStartingWith("USER").size(), 1u);
}

TEST_F(FtpClient, TextsWithLineBreaksOrNulAreNeverSent)
{
    Server.PutFile("/keep.txt", "keep");
    Server.MakeFolder("/ProgramFiles");
    LogOn();
    ASSERT_TRUE(Client.SetCurrentDirectory("/ProgramFiles"));
    Server.ClearCommands();
    // Two commands in one text, parted by CR LF, by LF, by CR and by NUL. The length 19 is 4 for
    // NOOP, 1 for the NUL and 14 for the rest; without it the string would be a harmless "NOOP".
    const std::string Injected[] = {"NOOP\r\nDELE /keep.txt", "NOOP\nDELE /keep.txt", "NOOP\rDELE /keep.txt",
                                    std::string("NOOP\0DELE /keep.txt", 19)};
    for (const std::string& Text : Injected) {
        EXPECT_FALSE(Client.SendCommand(Text));
        EXPECT_FALSE(Client.DeleteFile("../keep.txt\r\nDELE /keep.txt"));
        EXPECT_FALSE(Client.CreateDirectory(Text));
        EXPECT_FALSE(Client.SetCurrentDirectory("/" + Text));
        EXPECT_FALSE(Client.PutFile(Local.File("none"), "/" + Text));
        // GetFile has no result to return, so it reports the refused name by the exception where
        // the calls above return false.
        EXPECT_THROW(Client.GetFile("/" + Text, Local.File("got"), false), EALFTPClientException);
    }
    EXPECT_TRUE(Server.Commands().empty());
    EXPECT_TRUE(TestSupport::Exists(Server.HostPath("/keep.txt")));
}

TEST_F(FtpClient, ListingLinesInOrder)
{
    for (const char* Folder : {"/Pkg/b", "/Pkg/.cfg"})
        Server.MakeFolder(Folder);
    for (const char* File : {"/Pkg/a.tap", "/Pkg/.x", "/Pkg/B.txt"})
        Server.PutFile(File, "1");
    LogOn();
    ASSERT_TRUE(Client.SetCurrentDirectory("/Pkg"));
    // Folders come first, then files, each sorted without regard to letter case: by bytes "B.txt"
    // would stand before "a.tap". The folder .cfg is left out, while the file .x is listed.
    EXPECT_EQ(Client.ListDirectory(), (std::vector<std::string>{"D: b", "F: .x", "F: a.tap", "F: B.txt"}));
    // The files' names alone, as a copy's destination test takes them.
    std::set<std::string> Names;
    ASSERT_TRUE(Client.ListFileNames(Names));
    EXPECT_EQ(Names, (std::set<std::string>{".x", "B.txt", "a.tap"}));
    ASSERT_TRUE(Client.SetCurrentDirectory("/Pkg/b"));
    EXPECT_TRUE(Client.ListDirectory().empty());
    // Names still holds the three files of the folder before. The call has to empty it and return
    // true, since a folder without files is a successful listing.
    ASSERT_TRUE(Client.ListFileNames(Names));
    EXPECT_TRUE(Names.empty());
}

TEST_F(FtpClient, WithoutConnectionNothingReachesTheServer)
{
    // The source exists, so the failing PutFile below is not down to a missing local file.
    TestSupport::WriteFile(Local.File("a.tap"), "a");
    EXPECT_FALSE(Client.connected());
    EXPECT_THROW(Client.DeleteFile("x"), EALFTPClientException);
    EXPECT_THROW(Client.RemoveDirectory("x"), EALFTPClientException);
    EXPECT_THROW(Client.GetCurrentDirectory(), EALFTPClientException);
    EXPECT_THROW(Client.GetFile("/x", Local.File("x"), false), EALFTPClientException);
    EXPECT_FALSE(Client.CreateDirectory("x"));
    EXPECT_FALSE(Client.PutFile(Local.File("a.tap"), "/a.tap"));
    EXPECT_FALSE(Client.SendCommand("REST 0"));
    EXPECT_FALSE(Client.SetCurrentDirectory("/"));
    EXPECT_TRUE(Client.ListDirectory().empty());
    // If nothing were thrown this block would pass silently; the same call is already required to
    // throw further up, so here the text alone is examined.
    try {
        Client.DeleteFile("x");
    } catch (const EALFTPClientException& E) {
        EXPECT_STREQ(E.what(), "Not connected");
    }
    EXPECT_TRUE(Server.Commands().empty());
}

TEST_F(FtpClient, ChangingALogOnValueDisconnects)
{
    LogOn();
    ASSERT_TRUE(Client.connected());
    // Setting a value equal to the one held keeps the session. The different password ends it,
    // because the session no longer matches the values a new log-on would use.
    Client.SetServerName("127.0.0.1");
    Client.SetUserName(Server.User());
    EXPECT_TRUE(Client.connected());
    Client.SetPassword("other");
    EXPECT_FALSE(Client.connected());
}

}  // namespace
