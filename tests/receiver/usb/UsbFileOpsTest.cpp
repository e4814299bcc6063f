// File and folder operations against the stand-in's disk folder; the
// stand-in's trace shows what the transport sent.
#include "UsbPackets.h"
#include "UsbSession.h"
#include "UsbStandIn.h"
#include "ZivodUSB.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace UsbPackets;
using TestSupport::TUsbStandIn;
namespace fs = std::filesystem;

namespace {

// Connect leaves an empty trace behind, so a test counts only the commands it caused itself.
// TurboAndReset builds its session by hand, because it needs the time before the connection.
class UsbFileOps : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The session goes first, since it works through the library that the next call unloads.
        Session.reset();
        UnloadDriverDll();
    }

    // Makes the disk's folders and files ("a/" a folder), then connects.
    void Connect(const std::vector<std::string>& Entries = {}, const std::string& Control = "")
    {
        // An entry must not be empty, because back() is read at once.
        for (const std::string& E : Entries) {
            if (E.back() == '/')
                fs::create_directories(StandIn.DiskPath(E));
            else
                TestSupport::WriteFile(StandIn.DiskPath(E), "content of " + E);
        }
        StandIn.SetControl(Control);
        Session = std::make_unique<TUsbSession>(ZivodDll::LoadDriverDll(0), TUsbSession::TEvents{});
        Session->StartNotifyDevice();
        // A fatal failure here leaves only this helper; the test body that called it still goes
        // on.
        ASSERT_TRUE(Session->Connected());
        StandIn.ClearTrace();
    }

    // The commands the stand-in was sent, as "0x1007 000F5C...00".
    std::vector<std::string> Sent(const std::string& Command = "")
    {
        std::vector<std::string> Commands;
        for (const std::string& Line : StandIn.TraceWith("UsbCommandSend(" + Command)) {
            const size_t Open = Line.find('(') + 1;
            const std::string Args = Line.substr(Open, Line.rfind(')') - Open);
            // Drops the last argument, so what is left is the command and the payload in hex, such
            // as "0x1002, 5C00".
            Commands.push_back(Args.substr(0, Args.rfind(',')));
        }
        return Commands;
    }

    size_t CountSent(const std::string& Command) { return Sent(Command).size(); }

    TUsbStandIn StandIn;
    std::unique_ptr<TUsbSession> Session;
};

}  // namespace

TEST_F(UsbFileOps, FolderTests)
{
    Connect({"ProgramFiles/Tool.tap", "ProgramFiles/Settings.ini", "ProgramFiles/Sub/", "DataFiles/"});
    // A path that ends in a backslash is not found, names are matched with their case, "/" is not
    // a separator, and a mask such as Data* finds DataFiles.
    const std::pair<const char*, bool> Cases[] = {
        {"#:\\ProgramFiles", true},        {"\\ProgramFiles", true},          {"#:\\ProgramFiles\\Sub", true},
        {"#:\\ProgramFiles\\", false},     {"#:\\Missing", false},            {"#:\\ProgramFiles\\Tool.tap", false},
        {"#:/ProgramFiles", false},        {"#:\\programfiles", false},       {"#:\\Data*", true},
        {"#:\\ProgramFiles\\Sub\\..", true},
    };
    for (const auto& [Path, Exists] : Cases)
        EXPECT_EQ(Session->DirectoryExists(Path), Exists) << Path;
    // The folder is looked for in a listing of its parent. The first two cases both list the root,
    // 5C00, so the third command, at index 2, belongs to the third case and lists ProgramFiles.
    EXPECT_EQ(Sent("0x1002").front(), "0x1002, 5C00");
    EXPECT_EQ(Sent("0x1002").at(2), "0x1002, 5C50726F6772616D46696C65735C00");  // "\ProgramFiles\" and its NUL
}

TEST_F(UsbFileOps, RootExistsWithoutTraffic)
{
    Connect();
    // The root is answered without asking the receiver, so it exists even with no device. The
    // other calls report false once the device is gone, and they do so without sending anything.
    EXPECT_TRUE(Session->DirectoryExists("#:\\"));
    EXPECT_TRUE(Sent().empty());
    StandIn.ApplyControl("present=0");
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return !Session->Connected(); }));
    EXPECT_TRUE(Session->DirectoryExists("#:\\"));
    EXPECT_FALSE(Session->DirectoryExists("#:\\ProgramFiles"));
    EXPECT_FALSE(Session->FileExists("#:\\a.tap"));
    EXPECT_FALSE(Session->CreateDir("#:\\New"));
    EXPECT_FALSE(Session->DeleteFile("#:\\a.tap"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(UsbFileOps, ExtensionlessMaskFindsAnyExtension)
{
    Connect({"ProgramFiles.old/", "ProgramFiles/Settings.ini"});
    EXPECT_TRUE(Session->DirectoryExists("#:\\ProgramFiles"));
    EXPECT_TRUE(Session->FileExists("#:\\ProgramFiles\\Settings"));
    // With ProgramFiles gone, only the folder with an extension is left to match. This also
    // deletes Settings.ini, which is why both file checks at the end give 0.
    fs::remove_all(StandIn.DiskPath("ProgramFiles"));
    EXPECT_TRUE(Session->DirectoryExists("#:\\ProgramFiles"));  // the folder 'ProgramFiles.old'
    // A folder to make is looked for by its very name: 'ProgramFiles.old'
    // does not stop 'ProgramFiles'.
    StandIn.ClearTrace();
    EXPECT_TRUE(Session->CreateDir("#:\\ProgramFiles"));
    EXPECT_EQ(CountSent("0x1007"), 1u);
    EXPECT_TRUE(fs::is_directory(StandIn.DiskPath("ProgramFiles")));
    EXPECT_EQ(Session->DirPresence("#:\\ProgramFiles", true), 1);
    EXPECT_EQ(Session->FilePresence("#:\\ProgramFiles\\Settings", true), 0);
    EXPECT_EQ(Session->FilePresence("#:\\ProgramFiles\\Settings", false), 0);
}

TEST_F(UsbFileOps, FileTests)
{
    Connect({"ProgramFiles/Tool.tap", "ProgramFiles/Settings.ini", "ProgramFiles/Sub/"});
    // A folder does not count as a file, and *.TAP misses Tool.tap because case counts.
    const std::pair<const char*, bool> Cases[] = {
        {"#:\\ProgramFiles\\Tool.tap", true}, {"#:\\ProgramFiles\\Settings", true}, {"#:\\ProgramFiles\\*.tap", true},
        {"#:\\ProgramFiles\\*.TAP", false},   {"#:\\ProgramFiles\\Sub", false},     {"#:\\ProgramFiles", false},
        {"#:\\ProgramFiles\\", false},        {"#:\\", false},                      {"#:\\Missing\\a.tap", false},
    };
    for (const auto& [Path, Exists] : Cases)
        EXPECT_EQ(Session->FileExists(Path), Exists) << Path;
}

TEST_F(UsbFileOps, GetFileInfo)
{
    Connect({"ProgramFiles/Tool.tap"});
    // A Tuesday.
    TestSupport::SetModifiedLocal(StandIn.DiskPath("ProgramFiles/Tool.tap"), 2000, 2, 29, 13, 45, 58);
    // 70000 does not fit in 16 bits, so a size cut to two bytes would show as 4464.
    TestSupport::WriteFile(StandIn.DiskPath("ProgramFiles/ro.tap"), std::string(70000, 'x'));
    chmod(StandIn.DiskPath("ProgramFiles/ro.tap").c_str(), 0444);

    TZivodFileInfo Info;
    ASSERT_TRUE(Session->GetFileInfo("#:\\ProgramFiles\\Tool*", Info));
    EXPECT_EQ(Info.Name, "Tool.tap");
    EXPECT_EQ(Info.Size, static_cast<int64_t>(std::string("content of ProgramFiles/Tool.tap").size()));
    EXPECT_EQ(Info.Attr, 0x20);
    // DOS packing, with the date in the upper half and the time in the lower. 20 years after 1980,
    // month 2 and day 29 give 20 * 512 + 2 * 32 + 29 = 0x285D; 13:45 and 58 / 2 for the seconds
    // give 13 * 2048 + 45 * 32 + 29 = 0x6DBD.
    EXPECT_EQ(static_cast<uint32_t>(Info.Time), 0x285D6DBDu);
    // Days count from Sunday as 1, so Tuesday is 3.
    EXPECT_EQ(Info.DayOfWeek, 3);

    ASSERT_TRUE(Session->GetFileInfo("\\ProgramFiles\\ro.tap", Info));
    EXPECT_EQ(Info.Size, 70000);
    // The read-only mode set by chmod adds bit 0 to the 0x20 seen for the ordinary file.
    EXPECT_EQ(Info.Attr, 0x21);

    // Info still holds the values of ro.tap here, so the empty name and zero size show that a
    // failed call clears it.
    EXPECT_FALSE(Session->GetFileInfo("#:\\ProgramFiles", Info));  // a folder
    EXPECT_TRUE(Info.Name.empty());
    EXPECT_EQ(Info.Size, 0);
}

TEST_F(UsbFileOps, ListingAcrossPackets)
{
    std::vector<std::string> Files;
    for (int K = 0; K < 60; ++K)
        Files.push_back("ProgramFiles/f" + std::to_string(100 + K) + ".tap");
    Connect(Files, "recs_per_pkt=7");
    TZivodSearchRec Rec;
    std::vector<std::string> Names;
    for (int32_t Code = Session->FindFirst("#:\\ProgramFiles\\*.tap", 0, Rec); Code == 0; Code = Session->FindNext(Rec))
        Names.push_back(Rec.Name);
    Session->FindClose(Rec);
    EXPECT_EQ(Rec.FindHandle, nullptr);
    ASSERT_EQ(Names.size(), 60u);
    EXPECT_EQ(Names.front(), "f100.tap");
    EXPECT_EQ(Names.back(), "f159.tap");
    // 61 records with "..": nine packets, each acknowledged.
    EXPECT_EQ(CountSent("0x1002"), 1u);
    // Eight packets carry seven records and the ninth the remaining five. One listing command
    // starts them all, and walking the result sends no further one.
    EXPECT_EQ(CountSent("0x0002"), 9u);
    EXPECT_EQ(Session->FindNext(Rec), ecNoMatch);
}

TEST_F(UsbFileOps, SearchCodes)
{
    Connect({"ProgramFiles/a.tap"});
    TZivodSearchRec Rec;
    EXPECT_EQ(Session->FindFirst("#:\\ProgramFiles\\", 63, Rec), ecNoMatch);
    EXPECT_EQ(Session->FindFirst("#:\\ProgramFiles\\*.zip", 63, Rec), ecNoMatch);
    EXPECT_EQ(Rec.FindHandle, nullptr);
    EXPECT_EQ(Session->FindFirst("#:\\Missing\\*", 63, Rec), 0xF0003);  // the receiver's refusal
    // The path without a name sends no listing and *.zip sends one, as an empty result is an
    // answer and not an error. The refusal for Missing is met four times.
    EXPECT_EQ(CountSent("0x1002"), 1u + 4u);
    Session->FindClose(Rec);
}

TEST_F(UsbFileOps, CreateDir)
{
    Connect({"ProgramFiles/", "Name.tap"});
    EXPECT_TRUE(Session->CreateDir("#:\\TProgramFiles"));
    EXPECT_TRUE(fs::is_directory(StandIn.DiskPath("TProgramFiles")));
    // This command puts a two-byte length before the path: the 14 characters of \TProgramFiles and
    // the NUL make 15, or 000F. The delete command 0x1005 sends the path alone.
    EXPECT_EQ(Sent("0x1007"), std::vector<std::string>{"0x1007, 000F5C5450726F6772616D46696C657300"});
    EXPECT_TRUE(Session->CreateDir("#:\\ProgramFiles\\Sub\\"));
    EXPECT_TRUE(fs::is_directory(StandIn.DiskPath("ProgramFiles/Sub")));

    StandIn.ClearTrace();
    // Each is turned down before a create command goes out: a folder that exists, one whose parent
    // is missing, and two paths that name no folder to make.
    for (const char* Refused : {"#:\\ProgramFiles", "#:\\A\\B", "#:\\", "#:"})
        EXPECT_FALSE(Session->CreateDir(Refused)) << Refused;
    EXPECT_EQ(CountSent("0x1007"), 0u);

    // A file of that name: the receiver refuses, four times.
    try {
        Session->ForceCreateDir("#:\\Name.tap");
        ADD_FAILURE() << "no error";
    } catch (const EPvrError& E) {
        EXPECT_EQ(E.ErrorCode, 0xF00003);
        EXPECT_STREQ(E.what(), "Can not create directory.");
    }
    EXPECT_EQ(CountSent("0x1007"), 4u);
}

TEST_F(UsbFileOps, RemoveDir)
{
    Connect({"Empty/", "Full/a.tap", "Nested/Inner/"});
    EXPECT_TRUE(Session->RemoveDir("#:\\Empty"));
    EXPECT_FALSE(fs::exists(StandIn.DiskPath("Empty")));
    EXPECT_EQ(Sent("0x1005"), std::vector<std::string>{"0x1005, 5C456D70747900"});

    StandIn.ClearTrace();
    // 0x1005 deletes files as well, so emptiness and kind are checked before it is sent. Nested
    // fails for the folder in it, Full for its file.
    for (const char* Refused : {"#:\\Full", "#:\\Nested", "#:\\", "#:\\Missing", "#:\\Full\\a.tap"})
        EXPECT_FALSE(Session->RemoveDir(Refused)) << Refused;
    EXPECT_EQ(CountSent("0x1005"), 0u);
    try {
        Session->ForceRemoveDir("#:\\Full");
        ADD_FAILURE() << "no error";
    } catch (const EPvrError& E) {
        EXPECT_EQ(E.ErrorCode, 0xF00003);
        EXPECT_STREQ(E.what(), "Can not remove directory.");
    }
    EXPECT_TRUE(fs::exists(StandIn.DiskPath("Full/a.tap")));
}

TEST_F(UsbFileOps, DeleteFile)
{
    Connect({"ProgramFiles/Tool.tap", "ProgramFiles/ro.tap", "ProgramFiles/Settings.ini", "ProgramFiles/Sub/"});
    chmod(StandIn.DiskPath("ProgramFiles/ro.tap").c_str(), 0444);

    EXPECT_TRUE(Session->DeleteFile("#:\\ProgramFiles\\Tool.tap"));
    EXPECT_FALSE(fs::exists(StandIn.DiskPath("ProgramFiles/Tool.tap")));
    EXPECT_EQ(Sent("0x1005"), std::vector<std::string>{"0x1005, 5C50726F6772616D46696C65735C546F6F6C2E74617000"});

    StandIn.ClearTrace();
    EXPECT_FALSE(Session->DeleteFile("#:\\ProgramFiles\\ro.tap"));
    EXPECT_FALSE(Session->DeleteFile("#:\\ProgramFiles\\Sub"));
    EXPECT_FALSE(Session->DeleteFile("#:\\ProgramFiles\\Missing.tap"));
    EXPECT_EQ(CountSent("0x1005"), 0u);
    EXPECT_TRUE(fs::exists(StandIn.DiskPath("ProgramFiles/ro.tap")));

    // The test finds Settings.ini, but the command names the path as given,
    // which the receiver refuses each of the four times.
    EXPECT_FALSE(Session->DeleteFile("#:\\ProgramFiles\\Settings"));
    EXPECT_EQ(CountSent("0x1005, 5C50726F6772616D46696C65735C53657474696E677300"), 4u);
    EXPECT_TRUE(fs::exists(StandIn.DiskPath("ProgramFiles/Settings.ini")));
}

TEST_F(UsbFileOps, DamagedRepliesAreTriedFourTimes)
{
    // AttemptRetry counts the repeats after the first try, so the listings are the damaged replies
    // plus one, but at most AttemptRetry + 1. With crcbad=3 and 3 repeats the fourth listing
    // succeeds; with crcbad=4 all four are lost.
    const struct {
        const char* Control;
        int AttemptRetry;
        bool Exists;
        size_t Listings;
    } Cases[] = {
        {"crcbad=3", 3, true, 4},  {"crcbad=4", 3, false, 4}, {"noreply=3", 3, true, 4},
        {"noreply=4", 3, false, 4}, {"short=4", 3, false, 4},  {"crcbad=1", 0, false, 1},
        {"crcbad=5", 255, true, 6},
    };
    Connect({"ProgramFiles/"});
    for (const auto& C : Cases) {
        Session->SetAttemptRetry(static_cast<uint8_t>(C.AttemptRetry));
        ASSERT_TRUE(StandIn.ApplyControl(std::string(C.Control) + "\nround=" + std::to_string(C.Listings)));
        StandIn.ClearTrace();
        EXPECT_EQ(Session->DirectoryExists("#:\\ProgramFiles"), C.Exists) << C.Control;
        EXPECT_EQ(CountSent("0x1002"), C.Listings) << C.Control;
    }
}

TEST_F(UsbFileOps, ExchangeErrorCodes)
{
    Connect({"Old/"});
    // SendCreateDir is one exchange with no repeat and no check beforehand: a single damaged reply
    // is enough to fail, and the existing folder Old gets as far as the receiver. Its path comes
    // without "#:".
    const struct {
        const char* Control;
        const char* Path;
        bool Ok;
        int32_t Code;
    } Cases[] = {
        {"", "\\New1", true, 0},
        {"", "\\Old", false, 0xF0003},  // the receiver's refusal
        {"crcbad=1", "\\New2", false, 0xF0001},
        {"short=1", "\\New3", false, 0xF0005},
        {"noreply=1", "\\New4", false, 0xF0004},
    };
    for (const auto& C : Cases) {
        ASSERT_TRUE(StandIn.ApplyControl(std::string(C.Control) + "\npath=" + C.Path));
        // Starting at -1 shows that the call sets the code even when it succeeds.
        int32_t Code = -1;
        EXPECT_EQ(Session->SendCreateDir(C.Path, Code), C.Ok) << C.Control;
        EXPECT_EQ(Code, C.Code) << C.Control;
    }
    // The damage was to the reply only: the folder was made.
    EXPECT_TRUE(fs::is_directory(StandIn.DiskPath("New2")));
    int32_t Code = -1;
    EXPECT_TRUE(Session->SendDelete("\\New1", Code));
    EXPECT_EQ(Code, 0);
}

TEST_F(UsbFileOps, TurboAndReset)
{
    StandIn.SetControl("");
    Session = std::make_unique<TUsbSession>(ZivodDll::LoadDriverDll(0), TUsbSession::TEvents{});
    Session->SetTurboMode(true);  // not connected: only stored
    EXPECT_TRUE(Session->TurboMode());
    Session->ResetReceiver();
    EXPECT_TRUE(Sent().empty());
    Session->StartNotifyDevice();
    ASSERT_TRUE(Session->Connected());
    // The stored turbo value goes out on connecting, and it is the only command that connecting
    // sends here.
    EXPECT_EQ(Sent(), std::vector<std::string>{"0x0102, 00000001"});

    StandIn.ClearTrace();
    Session->ResetReceiver();
    EXPECT_EQ(Sent(), std::vector<std::string>{"0x0101, 00000000"});
    EXPECT_EQ(StandIn.TraceWith(" reset").size(), 1u);
    // A reset does not wait for a reply.
    EXPECT_TRUE(StandIn.TraceWith("UsbRead").empty());

    // A turbo reply that fails its check keeps the old value.
    ASSERT_TRUE(StandIn.ApplyControl("crcbad=1"));
    // crcbad=1 spoils one reply and the value stays true, so turbo is sent once with no repeat.
    // The second call gets an undamaged reply and stores false.
    Session->SetTurboMode(false);
    EXPECT_TRUE(Session->TurboMode());
    Session->SetTurboMode(false);
    EXPECT_FALSE(Session->TurboMode());
}
