// The stand-in library on its own, through its raw entry points: its frames,
// its records, its confinement to the disk folder, two builds side by side,
// and unloading that ends its threads.
#include "UsbStandIn.h"
#include "ZivodDll.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <filesystem>
#include <sys/stat.h>

using TestSupport::FromHex;
using TestSupport::ToHex;
using TestSupport::TUsbStandIn;
namespace fs = std::filesystem;

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

// One build, initialised and with its device open.
class TRawDriver {
public:
    explicit TRawDriver(const char* Build) : Dll(Q(TestSupport::BinDir()), QString::fromLatin1(Build))
    {
        EXPECT_TRUE(Dll.Loaded());
        S().InitDevice();
    }
    const TDriverSlots& S() const { return Dll.Slots(); }
    bool Open() { return S().StartPnpNotice(&Sink) != 0; }
    int32_t Send(uint32_t Command, const std::vector<uint8_t>& Payload)
    {
        return S().UsbCommandSend(Command, Payload.data(), static_cast<uint32_t>(Payload.size()));
    }
    std::vector<uint8_t> Read(uint32_t Max = 65535)
    {
        std::vector<uint8_t> Buffer(70000);
        const int32_t Count = S().UsbRead(Buffer.data(), Max);
        Buffer.resize(Count > 0 ? static_cast<size_t>(Count) : 0);
        return Buffer;
    }
    std::string Reply(uint32_t Max = 65535)
    {
        const auto R = Read(Max);
        return ToHex(R.data(), R.size());
    }

    TZivodDll Dll;
    ZivodSink Sink{[](void*, uint32_t, uintptr_t, intptr_t) {}, nullptr};
};

std::vector<uint8_t> PathBytes(const std::string& Path)
{
    std::vector<uint8_t> B(Path.begin(), Path.end());
    B.push_back(0);
    return B;
}

std::vector<uint8_t> MakeDirBytes(const std::string& Path)
{
    std::vector<uint8_t> B = {static_cast<uint8_t>((Path.size() + 1) >> 8), static_cast<uint8_t>(Path.size() + 1)};
    for (const char C : Path)
        B.push_back(static_cast<uint8_t>(C));
    B.push_back(0);
    return B;
}

size_t ThreadCount() { return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/task"), {})); }

const char* const Success = "0008C18100000002";
const char* const DirEnd = "0008030C00001004";

}  // namespace

TEST(StandIn, RepliesAndTheirFrames)
{
    TUsbStandIn StandIn;
    TRawDriver D("XP.dll");
    EXPECT_EQ(D.Send(0x0102, {0, 0, 0, 1}), 0);  // the device is not open yet
    ASSERT_TRUE(D.Open());
    EXPECT_EQ(D.Send(0x0102, {0, 0, 0, 1}), 1);
    EXPECT_EQ(D.Reply(16), Success);

    // A refusal: the failure reply and its reason, within 16 bytes.
    EXPECT_EQ(D.Send(0x7777, {}), 1);
    const auto Refusal = D.Read(16);
    EXPECT_LE(Refusal.size(), 16u);
    EXPECT_EQ(ToHex(Refusal.data(), 8).substr(0, 4), "000C");
    EXPECT_EQ(ToHex(Refusal.data() + 4, 4), "00000003");
    EXPECT_EQ(D.S().GetCrc16(Refusal.data() + 4, static_cast<uint32_t>(Refusal.size() - 4)),
              D.S().Get16bit(Refusal.data() + 2));

    // A new command clears what an earlier one left queued.
    fs::create_directory(StandIn.DiskPath("ProgramFiles"));
    EXPECT_EQ(D.Send(0x1002, PathBytes("\\")), 1);
    EXPECT_EQ(D.Send(0x0102, {0, 0, 0, 0}), 1);
    EXPECT_EQ(D.Reply(16), Success);

    // Never more than asked for: a longer reply is cut.
    EXPECT_EQ(D.Send(0x1002, PathBytes("\\")), 1);
    EXPECT_EQ(D.Read(16).size(), 16u);

    // Nothing queued: nothing, after a short wait.
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_TRUE(D.Read().empty());
    EXPECT_LT(Clock.elapsed(), 1000);
}

TEST(StandIn, ListingRecords)
{
    TUsbStandIn StandIn;
    fs::create_directories(StandIn.DiskPath("Pf/Sub"));
    TestSupport::WriteFile(StandIn.DiskPath("Pf/Tool.tap"), std::string(300, 't'));
    chmod(StandIn.DiskPath("Pf/Tool.tap").c_str(), 0444);
    TestSupport::WriteFile(StandIn.DiskPath("Pf/.hid"), "");
    TestSupport::SetModifiedLocal(StandIn.DiskPath("Pf/Tool.tap"), 2024, 2, 29, 7, 8, 9);
    TestSupport::SetModifiedLocal(StandIn.DiskPath("Pf/Sub"), 2024, 2, 29, 7, 8, 9);

    TRawDriver D("XP.dll");
    ASSERT_TRUE(D.Open());
    ASSERT_EQ(D.Send(0x1002, PathBytes("\\Pf\\")), 1);
    const auto Packet = D.Read();
    ASSERT_EQ(Packet.size(), 8u + 4 * 114);
    EXPECT_EQ(ToHex(Packet.data() + 4, 4), "00001003");
    const auto Record = [&](int K) { return Packet.data() + 8 + 114 * K; };
    const auto Name = [&](int K) { return std::string(reinterpret_cast<const char*>(Record(K) + 14)); };
    EXPECT_EQ(Name(0), "..");
    EXPECT_EQ(Name(1), ".hid");
    EXPECT_EQ(Record(1)[110], 0x22);  // a file whose name begins with "."
    // 2024-02-29 is day 60369 (EBD1).
    EXPECT_EQ(Name(2), "Sub");
    EXPECT_EQ(ToHex(Record(2), 14), "EBD1070809010000000000000000");
    EXPECT_EQ(Record(2)[110], 0x10);
    EXPECT_EQ(Name(3), "Tool.tap");
    EXPECT_EQ(ToHex(Record(3), 14), "EBD107080902000000000000012C");
    EXPECT_EQ(ToHex(Record(3) + 14 + 8, 95 - 8), std::string(2 * 87, '0'));  // NUL-padded name
    EXPECT_EQ(ToHex(Record(3) + 109, 5), "0021000000");  // file, not writable
    // The next packet only after the acknowledgement.
    EXPECT_TRUE(D.Read(16).empty());
    ASSERT_EQ(D.Send(0x0002, {}), 1);
    EXPECT_EQ(D.Reply(), DirEnd);

    // An empty folder: the end at once; a file or a missing folder: a refusal.
    ASSERT_EQ(D.Send(0x1002, PathBytes("\\Pf\\Sub\\")), 1);
    EXPECT_EQ(ToHex(D.Read().data() + 4, 4), "00001003");  // ".." alone
    fs::remove(StandIn.DiskPath("Pf/.hid"));
    ASSERT_EQ(D.Send(0x1002, PathBytes("\\")), 1);
    EXPECT_EQ(D.Read().size(), 8u + 114);
    fs::remove_all(StandIn.DiskPath("Pf"));
    ASSERT_EQ(D.Send(0x1002, PathBytes("\\")), 1);
    EXPECT_EQ(D.Reply(), DirEnd);
    for (const char* Refused : {"\\Missing\\", "\\trace.txt\\"}) {
        ASSERT_EQ(D.Send(0x1002, PathBytes(Refused)), 1);
        EXPECT_EQ(ToHex(D.Read().data() + 4, 4), "00000003") << Refused;
    }
}

TEST(StandIn, ConfinedToTheDiskFolder)
{
    TUsbStandIn StandIn;
    TestSupport::TTempDir Outside;
    TestSupport::WriteFile(Outside.File("secret.txt"), "secret");
    fs::create_directory(Outside.File("dir"));
    fs::create_directories(StandIn.DiskPath("a"));
    fs::create_directory_symlink(Outside.Path(), StandIn.DiskPath("out"));
    fs::create_symlink(Outside.File("secret.txt"), StandIn.DiskPath("a/secret"));
    const std::string Escape = "\\..\\" + fs::path(Outside.Path()).filename().string();

    TRawDriver D("Vista.dll");
    ASSERT_TRUE(D.Open());
    const std::string Paths[] = {
        "\\..",        Escape + "\\dir", "\\a\\..\\a",   "\\.\\a",        "\\a\\\\b", "\\a/b",
        "a",           "",               "\\out\\dir",   "\\out",         "\\a\\secret",
    };
    for (const std::string& P : Paths) {
        for (uint32_t Command : {0x1002u, 0x1005u}) {
            ASSERT_EQ(D.Send(Command, PathBytes(P)), 1) << P;
            EXPECT_EQ(D.Reply(16), "000CC0850000000300000001") << Command << " " << P;  // refused: bad path
        }
        if (P.empty())
            continue;
        ASSERT_EQ(D.Send(0x1007, MakeDirBytes(P + "\\new")), 1) << P;
        EXPECT_EQ(D.Reply(16).substr(8, 8), "00000003") << P;
    }
    // A NUL inside the path, and a length field that does not fit.
    ASSERT_EQ(D.Send(0x1005, {'\\', 'a', 0, 'b', 0}), 1);
    EXPECT_EQ(D.Reply(16).substr(8, 8), "00000003");
    ASSERT_EQ(D.Send(0x1007, {0x00, 0x09, '\\', 'x', 0}), 1);
    EXPECT_EQ(D.Reply(16).substr(8, 8), "00000003");

    // Transfers are refused at once for such paths, both ways.
    const std::string Pc = StandIn.WorkPath("pc.txt");
    TestSupport::WriteFile(Pc, "pc");
    EXPECT_EQ(D.S().UsbTaskFileSend((Escape + "\\x.txt").c_str(), Pc.c_str(), &D.Sink, 4000), 0);
    EXPECT_EQ(D.S().UsbTaskFileSend("\\out\\x.txt", Pc.c_str(), &D.Sink, 4000), 0);
    EXPECT_EQ(D.S().UsbTaskFileReceive(StandIn.WorkPath("got.txt").c_str(), "\\a\\secret", &D.Sink, 4001), 0);
    EXPECT_EQ(D.S().UsbTaskFileReceive(StandIn.WorkPath("got.txt").c_str(), "\\out\\secret.txt", &D.Sink, 4001), 0);

    EXPECT_EQ(TestSupport::ReadFile(Outside.File("secret.txt")), "secret");
    EXPECT_TRUE(fs::is_directory(Outside.File("dir")));
    EXPECT_FALSE(fs::exists(Outside.File("dir/new")));
    EXPECT_FALSE(fs::exists(Outside.File("x.txt")));
    EXPECT_FALSE(fs::exists(StandIn.WorkPath("got.txt")));
    // The listing of the root does not show the link that leads outside.
    ASSERT_EQ(D.Send(0x1002, PathBytes("\\")), 1);
    const auto Root = D.Read();
    ASSERT_EQ(Root.size(), 8u + 114);
    EXPECT_STREQ(reinterpret_cast<const char*>(Root.data() + 8 + 14), "a");
}

// A listing shows the links that stay inside the disk, to a file or a
// folder, and hides those that lead out of it, in the root and below.
TEST(StandIn, ListingsShowLinksInsideAndHideLinksOutside)
{
    TUsbStandIn StandIn;
    TestSupport::TTempDir Outside;
    TestSupport::WriteFile(Outside.File("secret.txt"), "secret");
    fs::create_directories(StandIn.DiskPath("a/b"));
    TestSupport::WriteFile(StandIn.DiskPath("a/b/x.rec"), "rec");
    fs::create_symlink(StandIn.DiskPath("a/b/x.rec"), StandIn.DiskPath("a/to-file"));
    fs::create_directory_symlink(StandIn.DiskPath("a/b"), StandIn.DiskPath("a/to-folder"));
    fs::create_symlink("../../a/b/x.rec", StandIn.DiskPath("a/b/relative"));
    fs::create_symlink(Outside.File("secret.txt"), StandIn.DiskPath("a/out-file"));
    fs::create_directory_symlink(Outside.Path(), StandIn.DiskPath("a/out-folder"));
    fs::create_symlink("../../../..", StandIn.DiskPath("a/b/up"));

    TRawDriver D("XP.dll");
    ASSERT_TRUE(D.Open());
    const auto Names = [&D](const std::string& Folder) {
        std::vector<std::string> Listed;
        EXPECT_EQ(D.Send(0x1002, PathBytes(Folder)), 1);
        for (auto Packet = D.Read(); Packet.size() > 8; Packet = D.Read()) {
            for (size_t At = 8; At + 114 <= Packet.size(); At += 114)
                Listed.emplace_back(reinterpret_cast<const char*>(Packet.data() + At + 14));
            EXPECT_EQ(D.Send(0x0002, {}), 1);
        }
        return Listed;
    };
    EXPECT_EQ(Names("\\a\\"), (std::vector<std::string>{"..", "b", "to-file", "to-folder"}));
    EXPECT_EQ(Names("\\a\\b\\"), (std::vector<std::string>{"..", "relative", "x.rec"}));
    EXPECT_EQ(Names("\\a\\to-folder\\"), (std::vector<std::string>{"..", "relative", "x.rec"}));
}

// As a receiver would: a name longer than a directory record holds is never
// stored, and a read-only file of the PC is never replaced.
TEST(StandIn, RefusesNamesItCannotListAndReadOnlyPcFiles)
{
    TUsbStandIn StandIn;
    fs::create_directories(StandIn.DiskPath("a"));
    TestSupport::WriteFile(StandIn.DiskPath("a/x.rec"), "rec");
    TRawDriver D("XP.dll");
    ASSERT_TRUE(D.Open());
    const std::string Long(95, 'n'), Fits(94, 'f');
    const std::string Pc = StandIn.WorkPath("pc.txt");
    TestSupport::WriteFile(Pc, "pc");
    EXPECT_EQ(D.S().UsbTaskFileSend(("\\a\\" + Long).c_str(), Pc.c_str(), &D.Sink, 4000), 0);
    ASSERT_EQ(D.Send(0x1007, MakeDirBytes("\\a\\" + Long)), 1);
    EXPECT_EQ(D.Reply(16).substr(8, 8), "00000003");
    EXPECT_FALSE(fs::exists(StandIn.DiskPath("a/" + Long)));
    ASSERT_EQ(D.Send(0x1007, MakeDirBytes("\\a\\" + Fits)), 1);
    EXPECT_EQ(D.Reply(16).substr(8, 8), "00000002");

    const std::string ReadOnly = StandIn.WorkPath("ro.rec");
    TestSupport::WriteFile(ReadOnly, "kept");
    fs::permissions(ReadOnly, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_EQ(D.S().UsbTaskFileReceive(ReadOnly.c_str(), "\\a\\x.rec", &D.Sink, 4001), 0);
    EXPECT_EQ(TestSupport::ReadFile(ReadOnly), "kept");
}

TEST(StandIn, TwoBuildsKeepTheirOwnState)
{
    TUsbStandIn StandIn("blind=Vista");
    TRawDriver Xp("XP.dll");
    TRawDriver Vista("Vista.dll");
    EXPECT_TRUE(Xp.Open());
    EXPECT_FALSE(Vista.Open());
    EXPECT_EQ(Vista.S().TryDeviceOpen(), 0);
    EXPECT_EQ(Xp.Send(0x0102, {0, 0, 0, 0}), 1);
    EXPECT_EQ(Vista.Send(0x0102, {0, 0, 0, 0}), 0);
    EXPECT_EQ(Xp.Reply(16), Success);
    EXPECT_EQ(StandIn.TraceWith("Vista UsbCommandSend(0x0102, 00000000, 4) = 0").size(), 1u);
    EXPECT_EQ(StandIn.TraceWith("XP UsbCommandSend(0x0102, 00000000, 4) = 1").size(), 1u);
}

TEST(StandIn, UnloadingEndsItsThreads)
{
    TUsbStandIn StandIn("rate=65536");
    const std::string Pc = StandIn.WorkPath("big.bin");
    TestSupport::WriteFile(Pc, std::string(1 << 20, 'b'));
    const size_t Before = ThreadCount();
    {
        TRawDriver D("XP.dll");
        ASSERT_TRUE(D.Open());
        ASSERT_EQ(D.S().UsbTaskFileSend("\\big.bin", Pc.c_str(), &D.Sink, 4000), 1);
        EXPECT_EQ(ThreadCount(), Before + 2);  // the device monitor and the transfer
    }
    EXPECT_EQ(ThreadCount(), Before);
    // The transfer stopped with the library and left no partial file.
    EXPECT_TRUE(fs::is_empty(StandIn.Disk()));
}
