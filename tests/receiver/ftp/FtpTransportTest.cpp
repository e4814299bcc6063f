// The FTP transport: receiver paths onto server folders, tests, searches,
// copies both ways, firmware, reset and keep-alive, against a real server.
#include "FtpRemotePath.h"
#include "FtpServerFixture.h"
#include "WinInetFtpClient.h"
#include "ZivodFTP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using TestSupport::TFtpServer;

// One receiver path with the parts expected of it. Remote belongs to the folder part and not to
// the whole path, so the name does not appear in it.
struct TPathCase {
    const char* Path;
    const char* Folder;
    const char* Name;
    const char* Remote;
};

class FtpPathParts : public ::testing::TestWithParam<TPathCase> {};

TEST_P(FtpPathParts, FolderNameAndServerFolder)
{
    const TPathCase& C = GetParam();
    EXPECT_EQ(FtpPath::FolderPart(C.Path), C.Folder);
    EXPECT_EQ(FtpPath::NamePart(C.Path), C.Name);
    EXPECT_EQ(FtpPath::RemotePath(FtpPath::FolderPart(C.Path)), C.Remote);
}

// The split is at the last backslash. The root keeps its own, so "#:\x.tap" gives "#:\" and
// "x.tap", while "#:\ProgramFiles\" gives "#:\ProgramFiles" and an empty name. "#:x" has no
// backslash: its folder "#:" maps to an empty server folder, which is no folder at all and not the
// root "/".
INSTANTIATE_TEST_SUITE_P(
    Paths, FtpPathParts,
    ::testing::Values(
        TPathCase{"#:\\ProgramFiles\\Auto Start\\x.tap", "#:\\ProgramFiles\\Auto Start", "x.tap", "/ProgramFiles/Auto Start"},
        TPathCase{"#:\\ProgramFiles\\x.tap", "#:\\ProgramFiles", "x.tap", "/ProgramFiles"},
        TPathCase{"#:\\x.tap", "#:\\", "x.tap", "/"},
        TPathCase{"#:\\ProgramFiles\\", "#:\\ProgramFiles", "", "/ProgramFiles"},
        TPathCase{"#:\\ProgramFiles", "#:\\", "ProgramFiles", "/"},
        TPathCase{"#:x", "#:", "x", ""}));

// A path and the answer expected for it, shared by the tables for files and for folders.
struct TExistsCase {
    const char* Path;
    bool Exists;
};

// Provides a started server with three folders below the root and a transport that is not yet
// open: tests call Open themselves, as some check what happens without it. The transport keeps a
// pointer to the client, so the client is declared first.
class FtpTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server.MakeFolder("/ProgramFiles/Auto Start");
        Server.MakeFolder("/DataFiles");
        Server.Start();
    }

    bool Open() { return Zivod.OpenComms("127.0.0.1", Server.User(), Server.Password(), Server.Port()); }

    // A file on the PC side, in host form.
    std::string PcFile(const std::string& Name, const std::string& Bytes)
    {
        const std::string Path = Local.File(Name);
        TestSupport::WriteFile(Path, Bytes);
        return Path;
    }

    TFtpServer Server;
    TALWinInetFTPClient Client;
    TZivodFTP Zivod{&Client};
    TestSupport::TTempDir Local;
};

TEST_F(FtpTransport, OpenAndCloseComms)
{
    // The refused log-on comes first on the same objects, so the Open after it also shows that a
    // failure leaves the transport usable.
    EXPECT_FALSE(Zivod.OpenComms("127.0.0.1", Server.User(), "wrong", Server.Port()));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Zivod.DirectoryExists("#:\\ProgramFiles"));
    EXPECT_TRUE(Zivod.CloseComms());
    EXPECT_FALSE(Client.connected());
    EXPECT_EQ(Server.Commands().back(), "QUIT");
    // Closing a transport that is closed already counts as success, so callers can close without
    // checking first.
    EXPECT_TRUE(Zivod.CloseComms());
}

TEST_F(FtpTransport, FileExistsGoesByTheExactName)
{
    Server.PutFile("/ProgramFiles/MyTap.tap", "1");
    Server.PutFile("/ProgramFiles/other.tap", "1");
    Server.PutFile("/ProgramFiles/Auto Start/x.tap", "1");
    Server.PutFile("/root.tap", "1");
    ASSERT_TRUE(Open());
    // Both separators are accepted, while letter case must match exactly. A path with an empty
    // name, such as "#:\ProgramFiles\", names no file, and "#:MyTap.tap" has no server folder to
    // look in.
    const TExistsCase Cases[] = {
        {"#:\\ProgramFiles\\MyTap.tap", true},
        {"#:/ProgramFiles/MyTap.tap", true},
        {"#:\\ProgramFiles\\mytap.tap", false},
        {"#:\\ProgramFiles\\Other.tap", false},
        {"#:\\ProgramFiles\\Auto Start\\x.tap", true},
        {"#:\\root.tap", true},
        {"#:\\ProgramFiles\\Missing.tap", false},
        {"#:\\Missing\\MyTap.tap", false},
        {"#:\\ProgramFiles", false},   // a folder is not a file
        {"#:\\ProgramFiles\\", false},
        {"#:MyTap.tap", false},
    };
    for (const TExistsCase& C : Cases)
        EXPECT_EQ(Zivod.FileExists(C.Path), C.Exists) << C.Path;
    // A single call on a clean list shows the way the answer is found: enter the folder with CWD,
    // list it, and compare names on this side.
    Server.ClearCommands();
    Zivod.FileExists("#:\\ProgramFiles\\MyTap.tap");
    EXPECT_EQ(Server.CommandsStartingWith("CWD"), std::vector<std::string>{"CWD /ProgramFiles"});
    // The listing names no folder: servers split an argument at its blanks.
    EXPECT_EQ(Server.CommandsStartingWith("LIST"), std::vector<std::string>{"LIST"});
}

TEST_F(FtpTransport, DirectoryExistsLooksInTheParent)
{
    Server.PutFile("/ProgramFiles/file.tap", "1");
    ASSERT_TRUE(Open());
    // The name is looked up in the listing of the folder above it. The root has no name to look up
    // and so gives false although it exists, and a trailing backslash leaves the name empty with
    // the same result. Callers must pass the path without it.
    const TExistsCase Cases[] = {
        {"#:\\ProgramFiles", true},
        {"#:\\DataFiles", true},
        {"#:\\ProgramFiles\\Auto Start", true},
        {"#:/ProgramFiles/Auto Start", true},
        {"#:\\programfiles", false},
        {"#:\\ProgramFiles\\file.tap", false},
        {"#:\\ProgramFiles\\", false},
        {"#:\\", false},
        {"#:\\Missing", false},
        {"#:\\Missing\\Sub", false},
    };
    for (const TExistsCase& C : Cases)
        EXPECT_EQ(Zivod.DirectoryExists(C.Path), C.Exists) << C.Path;
}

// The folder of the name-pattern table, with a folder that only a folder
// search may find.
class FtpTransportSearch : public FtpTransport {
protected:
    // The files are in place before the base class starts the server, and that base call must be
    // written out, since this override replaces it. If the assertion on Open fails, GoogleTest
    // skips the test body, so tests here can count on an open transport.
    void SetUp() override
    {
        for (const char* Name :
             {"MyTap.tap", "mytap.tap", "My.Old.tap", "Other.TAP", "README", ".hidden", "abcdef.tap", "x.tap.bak"})
            Server.PutFile(std::string("/ProgramFiles/") + Name, Name);
        Server.MakeFolder("/ProgramFiles/Sub.tap");
        FtpTransport::SetUp();
        ASSERT_TRUE(Open());
    }

    // Collects the names of a whole search, from FindFirst through FindNext until a result other
    // than 0. First receives the result of FindFirst itself, because an empty list alone cannot
    // tell 1, nothing matches, from 2, folder not entered.
    std::vector<std::string> Find(const std::string& Path, int Attr, int* First = nullptr)
    {
        std::vector<std::string> Names;
        TSearchRec Rec;
        int Result = Zivod.FindFirst(Path, Attr, Rec);
        if (First)
            *First = Result;
        while (Result == 0) {
            Names.push_back(Rec.Name);
            Result = Zivod.FindNext(Rec);
        }
        return Names;
    }
};

TEST_F(FtpTransportSearch, NamePatterns)
{
    using V = std::vector<std::string>;
    // Names equal but for letter case keep the server's order.
    const V All = {".hidden", "abcdef.tap", "My.Old.tap", "MyTap.tap", "mytap.tap", "Other.TAP", "README", "x.tap.bak"};
    struct TCase {
        const char* Pattern;
        V Names;
    };
    // These are not shell patterns. "ab*cd.tap" finds abcdef.tap although that name does not end
    // in cd.tap, "abc*" finds nothing although "*" finds all files, and a question mark does not
    // stand for one character. Letter case counts, so "*.tap" passes over Other.TAP.
    const TCase Cases[] = {
        {"*.tap", {"abcdef.tap", "My.Old.tap", "MyTap.tap", "mytap.tap"}},
        {"*", All},
        {"*.*", All},
        {"My*.tap", {"My.Old.tap", "MyTap.tap"}},
        {"MyTap.tap", {"MyTap.tap"}},
        {"ab*cd.tap", {"abcdef.tap"}},
        {"README", {"README"}},
        {"abc*", {}},
        {"*.ta?", {}},
        {"*abc.tap", {}},
    };
    for (const TCase& C : Cases) {
        // Starts at -1, which is neither of the results expected here, so a value that was not set
        // would be noticed. The path below mixes both separators on purpose.
        int First = -1;
        EXPECT_EQ(Find(std::string("#:\\ProgramFiles/") + C.Pattern, 0, &First), C.Names) << C.Pattern;
        EXPECT_EQ(First, C.Names.empty() ? 1 : 0) << C.Pattern;
    }
}

TEST_F(FtpTransportSearch, FolderAndFileAttributes)
{
    // 16 keeps folders alone and 0 keeps files alone. That is why Sub.tap matches "*.tap" here but
    // is absent from the same pattern in the name table, and why asking for it with 0 finds
    // nothing.
    EXPECT_EQ(Find("#:\\ProgramFiles\\*.tap", 16), (std::vector<std::string>{"Sub.tap"}));
    EXPECT_EQ(Find("#:\\ProgramFiles\\*", 16), (std::vector<std::string>{"Auto Start", "Sub.tap"}));
    // Any other value keeps both kinds.
    EXPECT_EQ(Find("#:\\ProgramFiles\\S*.tap", 1), (std::vector<std::string>{"Sub.tap"}));
    EXPECT_EQ(Find("#:\\ProgramFiles\\Sub.tap", 0), std::vector<std::string>{});
}

TEST_F(FtpTransportSearch, FolderNotEnteredOrNothingMatches)
{
    int First = -1;
    TSearchRec Rec;
    // Leaves a search open with one more match to come, MyTap.tap, which the two failing calls
    // below must not disturb.
    ASSERT_EQ(Zivod.FindFirst("#:\\ProgramFiles\\My*.tap", 0, Rec), 0);
    EXPECT_EQ(Rec.Name, "My.Old.tap");
    // A folder that is not entered leaves the running search as it was.
    EXPECT_EQ(Zivod.FindFirst("#:\\Missing\\*.tap", 0, Rec), 2);
    EXPECT_EQ(Zivod.FindFirst("", 0, Rec), 2);
    // The failed FindFirst calls were given the same record, and the search still goes on to its
    // second match before it ends with 1.
    EXPECT_EQ(Zivod.FindNext(Rec), 0);
    EXPECT_EQ(Rec.Name, "MyTap.tap");
    EXPECT_EQ(Zivod.FindNext(Rec), 1);

    EXPECT_TRUE(Find("#:\\DataFiles\\*.tap", 0, &First).empty());
    // An entered folder without a match gives 1, not the 2 of a folder that could not be entered,
    // and FindNext after it stays at 1.
    EXPECT_EQ(First, 1);
    EXPECT_EQ(Zivod.FindNext(Rec), 1);
}

TEST_F(FtpTransport, FoldersAndDelete)
{
    Server.MakeFolder("/ProgramFiles/Old");
    Server.PutFile("/ProgramFiles/x.tap", "x");
    ASSERT_TRUE(Open());

    // MkDir takes a path with or without a trailing backslash and with either separator. It does
    // not create missing parents, as the "#:\Missing\New" case shows.
    EXPECT_TRUE(Zivod.MkDir("#:\\ProgramFiles\\New\\"));
    EXPECT_TRUE(std::filesystem::is_directory(Server.HostPath("/ProgramFiles/New")));
    EXPECT_TRUE(Zivod.MkDir("#:/DataFiles/Made"));
    EXPECT_TRUE(std::filesystem::is_directory(Server.HostPath("/DataFiles/Made")));
    EXPECT_FALSE(Zivod.MkDir("#:\\Missing\\New"));
    EXPECT_FALSE(Zivod.MkDir(""));

    // Unlike MkDir, RmDir refuses a trailing backslash and leaves the folder in place; the same
    // path without it succeeds.
    EXPECT_FALSE(Zivod.RmDir("#:\\ProgramFiles\\Old\\"));
    EXPECT_TRUE(std::filesystem::is_directory(Server.HostPath("/ProgramFiles/Old")));
    EXPECT_TRUE(Zivod.RmDir("#:\\ProgramFiles\\Old"));
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/Old")));

    EXPECT_FALSE(Zivod.DeleteFile("#:\\ProgramFiles\\missing.tap"));
    EXPECT_TRUE(Zivod.DeleteFile("#:\\ProgramFiles\\x.tap"));
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/x.tap")));
}

TEST_F(FtpTransport, UploadToAFolderAFileAndTheRoot)
{
    ASSERT_TRUE(Open());
    const std::string Src = PcFile("MyTap.tap", "tap bytes\r\n\x01");
    struct TCase {
        const char* Dst;
        const char* Stored;
    };
    // A destination that ends in a separator is a folder and takes the source's file name;
    // otherwise its last part is the new name, as with New.tap. The root is a folder too. Stored
    // is the absolute name that STOR has to carry.
    const TCase Cases[] = {
        {"#:\\ProgramFiles\\", "/ProgramFiles/MyTap.tap"},
        {"#:\\ProgramFiles\\New.tap", "/ProgramFiles/New.tap"},
        {"#:\\ProgramFiles\\Auto Start\\", "/ProgramFiles/Auto Start/MyTap.tap"},
        {"#:/DataFiles/", "/DataFiles/MyTap.tap"},
        {"#:\\", "/MyTap.tap"},
    };
    for (const TCase& C : Cases) {
        Server.ClearCommands();
        EXPECT_TRUE(Zivod.CopyFile(Src, C.Dst)) << C.Dst;
        EXPECT_EQ(TestSupport::ReadFile(Server.HostPath(C.Stored)), "tap bytes\r\n\x01") << C.Dst;
        EXPECT_EQ(Server.CommandsStartingWith("STOR"), std::vector<std::string>{std::string("STOR ") + C.Stored});
    }
    // The source is good and the folder is missing, then the other way round; the absent source
    // must not leave an empty file on the server.
    EXPECT_FALSE(Zivod.CopyFile(Src, "#:\\Missing\\"));
    EXPECT_FALSE(Zivod.CopyFile(Local.File("absent.tap"), "#:\\ProgramFiles\\"));
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/ProgramFiles/absent.tap")));
}

// What the destination test before an upload proved of its folder serves the
// upload; once another folder was entered, the upload enters its own again.
TEST_F(FtpTransport, AnUploadAfterItsDestinationTestEntersTheFolderOnce)
{
    ASSERT_TRUE(Open());
    const std::string Src = PcFile("MyTap.tap", "tap");
    Server.ClearCommands();
    // The file is not there yet, but the test has entered /ProgramFiles and asked for it once with
    // PWD. The upload relies on that, so the count stays at one.
    EXPECT_FALSE(Zivod.FileExists("#:\\ProgramFiles\\MyTap.tap"));
    EXPECT_TRUE(Zivod.CopyFile(Src, "#:\\ProgramFiles\\"));
    EXPECT_EQ(TestSupport::ReadFile(Server.HostPath("/ProgramFiles/MyTap.tap")), "tap");
    EXPECT_EQ(Server.CommandsStartingWith("PWD").size(), 1u);
    const std::vector<std::string> Sent = Server.Commands();
    const auto List = std::find(Sent.begin(), Sent.end(), "LIST");
    ASSERT_NE(List, Sent.end());
    // From the listing onwards neither command may appear, which means that the upload did not
    // enter the folder again. rfind with position 0 tests just the start of the text.
    for (auto It = List; It != Sent.end(); ++It)
        EXPECT_TRUE(It->rfind("CWD", 0) != 0 && It->rfind("PWD", 0) != 0) << *It;

    // Looks for DataFiles in its parent and so enters the root. The folder known from before is no
    // longer the current one, and the next upload has to send its own CWD and PWD.
    EXPECT_TRUE(Zivod.DirectoryExists("#:\\DataFiles"));
    Server.ClearCommands();
    EXPECT_TRUE(Zivod.CopyFile(Src, "#:\\ProgramFiles\\Auto Start\\"));
    EXPECT_EQ(Server.CommandsStartingWith("CWD"), std::vector<std::string>{"CWD /ProgramFiles/Auto Start"});
    EXPECT_EQ(Server.CommandsStartingWith("PWD").size(), 1u);

    // A folder gone since its test fails the upload as before.
    EXPECT_FALSE(Zivod.FileExists("#:\\DataFiles\\MyTap.tap"));
    // Removed on disk behind the client's back, after the test has entered it. The upload must not
    // report success on the strength of what the client remembers.
    std::filesystem::remove_all(Server.HostPath("/DataFiles"));
    EXPECT_FALSE(Zivod.CopyFile(Src, "#:\\DataFiles\\"));
    EXPECT_FALSE(TestSupport::Exists(Server.HostPath("/DataFiles/MyTap.tap")));
}

TEST_F(FtpTransport, DownloadReplacesAFileOfThatName)
{
    Server.PutFile("/DataFiles/x.rec", "recording");
    ASSERT_TRUE(Open());
    const std::string Existing = PcFile("x.rec", "old");
    // Given a folder, the download keeps the receiver's file name and replaces the old x.rec; the
    // next one names its target file itself. Both ask for the same absolute name, hence two equal
    // RETR commands.
    EXPECT_TRUE(Zivod.CopyFile("#:\\DataFiles\\x.rec", Local.Folder()));
    EXPECT_EQ(TestSupport::ReadFile(Existing), "recording");
    EXPECT_TRUE(Zivod.CopyFile("#:/DataFiles/x.rec", Local.File("renamed.rec")));
    EXPECT_EQ(TestSupport::ReadFile(Local.File("renamed.rec")), "recording");
    EXPECT_EQ(Server.CommandsStartingWith("RETR"), std::vector<std::string>(2, "RETR /DataFiles/x.rec"));
    // A file that is not there: the client's exception passes on.
    EXPECT_THROW(Zivod.CopyFile("#:\\DataFiles\\gone.rec", Local.Folder()), EALFTPClientException);
    // A folder that cannot be entered gives false, while a missing file in an existing folder
    // raises the client's exception. Callers have to handle both.
    EXPECT_FALSE(Zivod.CopyFile("#:\\Missing\\x.rec", Local.Folder()));
}

TEST_F(FtpTransport, PairsThatAreNoTransferDoNothing)
{
    Server.PutFile("/ProgramFiles/a.tap", "a");
    ASSERT_TRUE(Open());
    const std::string Hashed = Local.File("Pkg #2/a.tap");
    TestSupport::WriteFile(Hashed, "a");
    const std::string Plain = PcFile("b.tap", "b");
    Server.ClearCommands();
    struct TCase {
        std::string Src, Dst;
    };
    // A transfer needs one receiver path and one PC path. The first pair has two receiver paths
    // and the last two PC paths; in the others the PC path itself holds a hash, as in "Pkg #2",
    // and is not accepted as one. The source files exist, so a missing file is not what stops
    // them.
    const TCase Cases[] = {
        {"#:\\ProgramFiles\\a.tap", "#:\\DataFiles\\"},
        {Hashed, "#:\\ProgramFiles\\"},
        {"#:\\ProgramFiles\\a.tap", Local.File("Pkg #2") + "/"},
        {Plain, Local.File("c.tap")},
    };
    for (const TCase& C : Cases)
        EXPECT_FALSE(Zivod.CopyFile(C.Src, C.Dst)) << C.Src << " -> " << C.Dst;
    // The decision is made from the two paths alone, before any command is sent.
    EXPECT_TRUE(Server.Commands().empty());
    EXPECT_FALSE(TestSupport::Exists(Local.File("c.tap")));
}

TEST_F(FtpTransport, FirmwareGoesToTheFirmwareFolder)
{
    const std::string Firmware = PcFile("new.tfd", "firmware image");
    ASSERT_TRUE(Open());
    // The fixture makes no firmware folder, so this attempt fails before STOR: the transport does
    // not create the folder or fall back to another one.
    EXPECT_FALSE(Zivod.LoadNewFirmware(Firmware));
    EXPECT_TRUE(Server.CommandsStartingWith("STOR").empty());

    Server.MakeFolder("/firmware");
    EXPECT_TRUE(Zivod.LoadNewFirmware(Firmware));
    EXPECT_EQ(TestSupport::ReadFile(Server.HostPath("/firmware/new.tfd")), "firmware image");
    EXPECT_EQ(Server.CommandsStartingWith("STOR"), std::vector<std::string>{"STOR /firmware/new.tfd"});
}

TEST_F(FtpTransport, ResetAndKeepAliveSendTheirCommands)
{
    // Without a session both give false, and the server must not see a command from them.
    EXPECT_FALSE(Zivod.ResetZivod());
    EXPECT_FALSE(Zivod.KeepConnectionAlive());
    EXPECT_TRUE(Server.Commands().empty());

    ASSERT_TRUE(Open());
    Server.ClearCommands();
    EXPECT_TRUE(Zivod.KeepConnectionAlive());
    EXPECT_TRUE(Zivod.ResetZivod());
    // The whole list is compared, so neither operation may add a command of its own, such as
    // entering a folder first.
    EXPECT_EQ(Server.Commands(), (std::vector<std::string>{"REST 0", "SITE REBOOT"}));
    // "REST 0" is taken after a listing (ASCII type) as well.
    EXPECT_TRUE(Zivod.DirectoryExists("#:\\ProgramFiles"));
    EXPECT_TRUE(Zivod.KeepConnectionAlive());
}

TEST_F(FtpTransport, EveryOperationFailsBeforeOpenAndAfterClose)
{
    const std::string Src = PcFile("a.tap", "a");
    // Round 0 has not been opened yet, round 1 has been opened and closed again; the results must
    // be the same in both.
    for (int Round = 0; Round < 2; ++Round) {
        if (Round == 1) {
            ASSERT_TRUE(Open());
            Zivod.CloseComms();
        }
        // Drops the log-on and the QUIT of round 1, so that the list can be expected empty after
        // the operations.
        Server.ClearCommands();
        TSearchRec Rec;
        EXPECT_FALSE(Zivod.DirectoryExists("#:\\ProgramFiles"));
        EXPECT_FALSE(Zivod.FileExists("#:\\ProgramFiles\\a.tap"));
        EXPECT_FALSE(Zivod.MkDir("#:\\ProgramFiles\\New"));
        EXPECT_FALSE(Zivod.RmDir("#:\\ProgramFiles\\Auto Start"));
        // The client raises "Not connected" for a delete or a download without a session; the
        // transport has to turn that into false, and FindFirst reports it as 2.
        EXPECT_FALSE(Zivod.DeleteFile("#:\\ProgramFiles\\a.tap"));
        EXPECT_EQ(Zivod.FindFirst("#:\\ProgramFiles\\*", 0, Rec), 2);
        EXPECT_FALSE(Zivod.CopyFile(Src, "#:\\ProgramFiles\\"));
        EXPECT_FALSE(Zivod.CopyFile("#:\\ProgramFiles\\a.tap", Local.Folder()));
        EXPECT_FALSE(Zivod.LoadNewFirmware(Src));
        EXPECT_TRUE(Server.Commands().empty());
    }
}

}  // namespace
