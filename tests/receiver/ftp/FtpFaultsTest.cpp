// The FTP transport when the server fails it: each fault is a False result
// (or the client's exception where a download or the folder report fails),
// nothing counts as copied, and a session goes on after the fault.
#include "FtpServerFixture.h"
#include "WinInetFtpClient.h"
#include "ZivodFTP.h"

#include <gtest/gtest.h>


namespace {

using TestSupport::TFtpServer;

// Stacks the transport on a client and the client on a server, so that a fault armed on the server
// is seen through both layers. The transport borrows the client by pointer, which is why the
// client is declared before it and destroyed after it.
class FtpFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server.MakeFolder("/ProgramFiles");
        Server.Start();
        // Short for a test, yet far above what the server needs on a loaded machine.
        Client.SetReceiveTimeout(2000);
    }

    bool Open() { return Zivod.OpenComms("127.0.0.1", Server.User(), Server.Password(), Server.Port()); }

    // Writes Size bytes whose pattern does not repeat every 256: I * 7 alone would, and I / 251
    // shifts it. Byte 0 is 0, while byte 256 is 1792 + 1, which leaves 1 after the cast. A block
    // lost or doubled in a transfer therefore changes the contents.
    std::string PcFile(const std::string& Name, std::size_t Size)
    {
        std::string Bytes(Size, '\0');
        for (std::size_t I = 0; I < Size; ++I)
            Bytes[I] = static_cast<char>(I * 7 + I / 251);
        TestSupport::WriteFile(Local.File(Name), Bytes);
        return Local.File(Name);
    }

    TFtpServer Server;
    TALWinInetFTPClient Client;
    TZivodFTP Zivod{&Client};
    TestSupport::TTempDir Local;
};

TEST_F(FtpFaults, LogOnFailuresAreFalseWithoutAnException)
{
    TFtpServer Slow;   // greets a new session only after the time-out
    Slow.DelayReply("GREETING", 5);
    Slow.Start();
    TFtpServer Down;
    // Started once to obtain a port and then stopped, so that the port is a plausible one with no
    // server behind it.
    Down.Start();
    const int DownPort = Down.Port();
    Down.Stop();

    struct TCase {
        const char* What;
        std::string User, Password;
        int Port;
    };
    const TCase Cases[] = {
        {"server down", Server.User(), Server.Password(), DownPort},
        {"wrong password", Server.User(), "not-the-password", Server.Port()},
        {"unknown user", "nobody", Server.Password(), Server.Port()},
        {"greeting late", Slow.User(), Slow.Password(), Slow.Port()},
    };
    for (const TCase& C : Cases) {
        TALWinInetFTPClient Fresh;
        Fresh.SetReceiveTimeout(2000);
        TZivodFTP Transport(&Fresh);
        // Starts as true so that an exception, which skips the assignment, cannot pass for a
        // refused log-on in the next check.
        bool Opened = true;
        EXPECT_NO_THROW(Opened = Transport.OpenComms("127.0.0.1", C.User, C.Password, C.Port)) << C.What;
        EXPECT_FALSE(Opened) << C.What;
        EXPECT_NE(Fresh.GetErrorText(), "No error") << C.What;
        // After a failed open the transport answers false as well and does not raise, so a caller
        // need not guard its tests separately.
        EXPECT_FALSE(Transport.DirectoryExists("#:\\ProgramFiles")) << C.What;
    }
}

TEST_F(FtpFaults, UploadFailuresAreFalseAndTheSessionGoesOn)
{
    // 4194304 bytes, far more than the 65536 after which the data connection is dropped, so that
    // fault strikes while the upload is still running.
    const std::string Big = PcFile("big.tap", 4 << 20);
    ASSERT_TRUE(Open());
    struct TCase {
        const char* What;
        void (*Arm)(TFtpServer&);
    };
    const TCase Cases[] = {
        {"data connection dropped", [](TFtpServer& S) { S.DropDataAfter(64 * 1024); }},
        {"552 on STOR", [](TFtpServer& S) { S.Refuse("STOR", 552); }},
        {"STOR reply late", [](TFtpServer& S) { S.DelayReply("STOR", 5); }},
        {"server stops answering", [](TFtpServer& S) { S.DelayReply("EPRT", 5); }},
    };
    for (const TCase& C : Cases) {
        Server.ClearFaults();
        Server.ClearCommands();
        // Armed after ClearFaults, which would take the fault away again, and after ClearCommands,
        // so that the EPRT count belongs to this one upload.
        C.Arm(Server);
        EXPECT_FALSE(Zivod.CopyFile(Big, "#:\\ProgramFiles\\")) << C.What;
        EXPECT_NE(Client.GetErrorText(), "No error") << C.What;
        // EPRT announces a data connection, so a single one means that the failed upload was not
        // quietly tried a second time.
        EXPECT_EQ(Server.CommandsStartingWith("EPRT").size(), 1u) << C.What;

        Server.ClearFaults();
        // The same transport copies again with no new OpenComms in between, and the result is
        // compared in full, so remains of the failed attempt would show.
        EXPECT_TRUE(Zivod.CopyFile(Big, "#:\\ProgramFiles\\")) << C.What << ": " << Client.GetErrorText();
        EXPECT_EQ(TestSupport::ReadFile(Server.HostPath("/ProgramFiles/big.tap")), TestSupport::ReadFile(Big));
    }
}

TEST_F(FtpFaults, RepliesPastTheTimeOutFailTheOperation)
{
    Server.PutFile("/ProgramFiles/a.tap", "a");
    ASSERT_TRUE(Open());
    struct TCase {
        const char* Command;
        bool (*Run)(TZivodFTP&);
    };
    // Pairs the command whose reply is held back with an operation that sends it. FileExists
    // stands for two of them, since it asks for the folder with PWD and then lists it; each step
    // has to end in false by itself.
    const TCase Cases[] = {
        {"CWD", [](TZivodFTP& Z) { return Z.DirectoryExists("#:\\ProgramFiles"); }},
        {"PWD", [](TZivodFTP& Z) { return Z.FileExists("#:\\ProgramFiles\\a.tap"); }},
        {"LIST", [](TZivodFTP& Z) { return Z.FileExists("#:\\ProgramFiles\\a.tap"); }},
        {"MKD", [](TZivodFTP& Z) { return Z.MkDir("#:\\ProgramFiles\\New"); }},
        {"REST", [](TZivodFTP& Z) { return Z.KeepConnectionAlive(); }},
        {"SITE REBOOT", [](TZivodFTP& Z) { return Z.ResetZivod(); }},
    };
    for (const TCase& C : Cases) {
        // The reply is held for 5 seconds against a receive time-out of 2000 milliseconds. The
        // same operation must succeed once the fault is gone, so a late reply may not be taken for
        // the answer to the next command.
        Server.DelayReply(C.Command, 5);
        EXPECT_FALSE(C.Run(Zivod)) << C.Command;
        Server.ClearFaults();
        EXPECT_TRUE(C.Run(Zivod)) << C.Command << ": " << Client.GetErrorText();
    }
}

TEST_F(FtpFaults, AFailedDownloadRaisesAndLeavesTheEarlierFileWhole)
{
    Server.PutFile("/ProgramFiles/x.rec", std::string(2 << 20, 'n'));
    const std::string Earlier = Local.File("x.rec");
    TestSupport::WriteFile(Earlier, "earlier recording");
    ASSERT_TRUE(Open());
    // The plus sign turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one initializer list. They cover a break in the
    // data, a late reply and a refusal.
    for (void (*Arm)(TFtpServer&) : {+[](TFtpServer& S) { S.DropDataAfter(100000); },
                                     +[](TFtpServer& S) { S.DelayReply("RETR", 5); },
                                     +[](TFtpServer& S) { S.Refuse("RETR", 550); }}) {
        Server.ClearFaults();
        Arm(Server);
        // The destination is the folder that already holds x.rec, so the download aims at the
        // earlier file, whose contents are checked after each fault.
        EXPECT_THROW(Zivod.CopyFile("#:\\ProgramFiles\\x.rec", Local.Folder()), EALFTPClientException);
        EXPECT_EQ(TestSupport::ReadFile(Earlier), "earlier recording");
    }
}

TEST_F(FtpFaults, AServerThatWillNotReportItsFolderRaises)
{
    ASSERT_TRUE(Open());
    Server.Refuse("PWD", 550);
    // A refused PWD comes through as the client's exception, whereas a PWD that is merely late
    // makes FileExists return false. Code that calls these tests has to be ready for both.
    EXPECT_THROW(Zivod.DirectoryExists("#:\\ProgramFiles"), EALFTPClientException);
    Server.ClearFaults();
    EXPECT_TRUE(Zivod.DirectoryExists("#:\\ProgramFiles"));
}

// The server ends a quiet session with 421; the next operation logs on again
// and still acts in the folder it names, not in the log-on folder.
TEST_F(FtpFaults, AfterAnIdle421TheNextOperationActsInItsOwnFolder)
{
    // The same name in both folders gives a command sent to the wrong one something to hit, so the
    // mistake would show as a missing /x.tap.
    Server.PutFile("/ProgramFiles/x.tap", "in the folder");
    Server.PutFile("/x.tap", "in the log-on folder");
    Server.IdleTimeout(1);
    ASSERT_TRUE(Open());
    // Makes the client enter /ProgramFiles before the session ends. The wait that follows ensures
    // the delete meets a closed session and not one still about to time out.
    ASSERT_TRUE(Zivod.FileExists("#:\\ProgramFiles\\x.tap"));
    ASSERT_TRUE(Server.WaitForClosedSessions(1));

    EXPECT_TRUE(Zivod.DeleteFile("#:\\ProgramFiles\\x.tap")) << Client.GetErrorText();
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/x.tap")));
    EXPECT_TRUE(TestSupport::Exists(Server.HostPath("/x.tap")));
    // One USER from Open and one from the new log-on. The DELE carries the absolute name because
    // the new session begins in the log-on folder, where a bare x.tap would be the other file.
    EXPECT_EQ(Server.CommandsStartingWith("USER").size(), 2u);
    EXPECT_EQ(Server.CommandsStartingWith("DELE"), std::vector<std::string>{"DELE /ProgramFiles/x.tap"});
}

// A failed upload leaves nothing under the target's name: once the server
// has begun storing, the client deletes what it left; a refusal before that
// leaves the file that stood there whole.
TEST_F(FtpFaults, AFailedUploadLeavesNoPartialFile)
{
    const std::string Big = PcFile("big.tap", 2 << 20);
    ASSERT_TRUE(Open());
    struct TCase {
        const char* What;
        void (*Arm)(TFtpServer&);
        bool OldFileStays;
    };
    const TCase Cases[] = {
        {"data connection dropped", [](TFtpServer& S) { S.DropDataAfter(64 * 1024); }, false},
        {"552 on STOR", [](TFtpServer& S) { S.Refuse("STOR", 552); }, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Server.ClearFaults();
        // Put back in each round, since the first round ends with the file deleted and the second
        // has to find it in place.
        Server.PutFile("/ProgramFiles/big.tap", "the receiver's own file");
        Server.ClearCommands();
        C.Arm(Server);
        EXPECT_FALSE(Zivod.CopyFile(Big, "#:\\ProgramFiles\\"));
        EXPECT_NE(Client.GetErrorText(), "No error");
        if (C.OldFileStays) {
            EXPECT_EQ(TestSupport::ReadFile(Server.HostPath("/ProgramFiles/big.tap")), "the receiver's own file");
            // The refusal comes before anything is stored, so the client must not send a DELE: it
            // would remove a file that this upload never touched.
            EXPECT_EQ(Client.GetErrorText().substr(0, 3), "552");
            EXPECT_TRUE(Server.CommandsStartingWith("DELE").empty());
        } else {
            EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/big.tap")));
            EXPECT_EQ(Server.CommandsStartingWith("DELE"), std::vector<std::string>{"DELE /ProgramFiles/big.tap"});
        }
        // Empty in both rounds: once the partial file was deleted, and once none came into being.
        EXPECT_EQ(Client.PartialFileText(), "");
    }
    // A partial file the server will not delete is named.
    Server.ClearFaults();
    // The two faults work together: the upload breaks off after storing has begun, and the
    // clean-up that follows is refused.
    Server.DropDataAfter(64 * 1024);
    Server.Refuse("DELE", 550);
    EXPECT_FALSE(Zivod.CopyFile(Big, "#:\\ProgramFiles\\"));
    EXPECT_NE(Client.PartialFileText().find("/ProgramFiles/big.tap"), std::string::npos) << Client.PartialFileText();
    // The 550 belongs to the clean-up. It must not replace the reason for the failed upload, which
    // is what the user needs to see.
    EXPECT_NE(Client.GetErrorText().substr(0, 3), "550") << "the error text is the upload's";
}

// A server that cuts the data connection while reporting success: a size it
// states shows the download short, and where it states none, the listing's
// size does.
TEST_F(FtpFaults, ADownloadShorterThanItsListedSizeFails)
{
    Server.PutFile("/ProgramFiles/x.rec", std::string(300000, 'r'));
    const std::string Earlier = Local.File("x.rec");
    TestSupport::WriteFile(Earlier, "earlier recording");
    ASSERT_TRUE(Open());
    // The server sends 100000 of 300000 bytes and still reports success, so the reply code alone
    // would let the short file through.
    Server.CutDataAfter(100000);
    EXPECT_THROW(Zivod.CopyFile("#:\\ProgramFiles\\x.rec", Local.Folder()), EALFTPClientException);
    EXPECT_EQ(TestSupport::ReadFile(Earlier), "earlier recording");
    // Added to the cut, which is still armed. Without an answer to SIZE the expected length has to
    // come from the listing, and the error text then names both numbers.
    Server.Refuse("SIZE", 502);
    EXPECT_THROW(Zivod.CopyFile("#:\\ProgramFiles\\x.rec", Local.Folder()), EALFTPClientException);
    EXPECT_NE(Client.GetErrorText().find("100000 of 300000"), std::string::npos) << Client.GetErrorText();
    EXPECT_EQ(TestSupport::ReadFile(Earlier), "earlier recording");
    Server.ClearFaults();
    EXPECT_TRUE(Zivod.CopyFile("#:\\ProgramFiles\\x.rec", Local.Folder()));
    EXPECT_EQ(TestSupport::ReadFile(Earlier), std::string(300000, 'r'));
}

// A transfer is abandoned when nothing arrives for the send time-out, not
// when it is merely slow.
TEST_F(FtpFaults, ASlowTransferCompletesAndAStalledOneIsAbandoned)
{
    Server.PutFile("/ProgramFiles/slow.rec", "abc");
    Client.SetSendTimeout(2000);
    ASSERT_TRUE(Open());
    // The pause of 1.2 seconds stays under the send time-out of 2000 milliseconds, and the 4
    // seconds further down exceed it. The limit applies to the silence between arrivals, not to
    // the length of the transfer.
    Server.Trickle(1.2);
    EXPECT_NO_THROW(Zivod.CopyFile("#:\\ProgramFiles\\slow.rec", Local.Folder())) << Client.GetErrorText();
    EXPECT_EQ(TestSupport::ReadFile(Local.File("slow.rec")), "abc");

    Server.ClearFaults();
    Server.Trickle(4);
    // Overwrites the "abc" of the first download, so that a target replaced by the abandoned
    // transfer could be told from one left alone.
    TestSupport::WriteFile(Local.File("slow.rec"), "kept");
    EXPECT_THROW(Zivod.CopyFile("#:\\ProgramFiles\\slow.rec", Local.Folder()), EALFTPClientException);
    EXPECT_NE(Client.GetErrorText().find("Nothing arrived"), std::string::npos) << Client.GetErrorText();
    EXPECT_EQ(TestSupport::ReadFile(Local.File("slow.rec")), "kept");
}

}  // namespace
