// The driver library binding: which file is loaded, how, and what a build
// that lacks entry points or sends lengths it cannot back does to the
// transport.
#include "UsbPackets.h"
#include "UsbSession.h"
#include "ZivodDll.h"
#include "ZivodUSB.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <gtest/gtest.h>

#include <filesystem>

using TestSupport::TTempDir;
namespace fs = std::filesystem;

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

// Reads the slot table as a plain array of pointers, so a slot added to TDriverSlots is checked
// with no change here. This holds only while the struct consists of nothing but pointer-sized
// members; a flag or a count in it would be read as part of a pointer.
bool AllSlotsEmpty(const TDriverSlots& S)
{
    const auto* P = reinterpret_cast<void* const*>(&S);
    for (size_t K = 0; K < sizeof(TDriverSlots) / sizeof(void*); ++K)
        if (P[K])
            return false;
    return true;
}

}  // namespace

// The steps build on one another in a single folder: nothing there, then a folder of that name,
// then a file in other letter case, then both spellings. The result is the bare name as it is
// spelled on disk, and an empty string means no match.
TEST(ZivodDll, FileNameWithoutLetterCase)
{
    TTempDir Dir;
    EXPECT_TRUE(ZivodDll::FindLibraryFile(Q(Dir.Path()), QStringLiteral("XP.DLL")).isEmpty());
    fs::create_directory(Dir.File("XP.DLL"));  // a folder is no library file
    EXPECT_TRUE(ZivodDll::FindLibraryFile(Q(Dir.Path()), QStringLiteral("XP.DLL")).isEmpty());
    // The folder has to go first, since the same name is used for a regular file further down.
    fs::remove(Dir.File("XP.DLL"));
    TestSupport::WriteFile(Dir.File("xp.Dll"), "x");
    EXPECT_EQ(ZivodDll::FindLibraryFile(Q(Dir.Path()), QStringLiteral("XP.DLL")), QStringLiteral("xp.Dll"));
    // On a file system that tells letter case apart, both files now exist, and the exact spelling
    // must win over "xp.Dll".
    TestSupport::WriteFile(Dir.File("XP.DLL"), "x");
    EXPECT_EQ(ZivodDll::FindLibraryFile(Q(Dir.Path()), QStringLiteral("XP.DLL")), QStringLiteral("XP.DLL"));
    EXPECT_TRUE(ZivodDll::FindLibraryFile(Q(Dir.Path()), QStringLiteral("Vista.DLL")).isEmpty());
}

TEST(ZivodDll, ChoiceNamesTheBuild)
{
    // Only 1 selects the Vista build. Every other value tried falls back to XP, up to 255, the
    // largest a uint8_t can hold.
    const std::pair<int, const char*> Cases[] = {{1, "Vista.DLL"}, {0, "XP.DLL"}, {2, "XP.DLL"}, {255, "XP.DLL"}};
    for (const auto& [Choice, Name] : Cases)
        EXPECT_EQ(ZivodDll::DriverFileName(static_cast<uint8_t>(Choice)), QString::fromLatin1(Name)) << Choice;

    // Loaded from the program's folder by full path.
    const auto Vista = ZivodDll::LoadDriverDll(1);
    ASSERT_TRUE(Vista->Loaded());
    // The name asked for is "Vista.DLL", yet the path ends in "Vista.dll": FileName reports the
    // spelling found on disk.
    EXPECT_EQ(Vista->FileName(), QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Vista.dll")));
    EXPECT_TRUE(ZivodDll::DriverDllLoaded());
    const auto Xp = ZivodDll::LoadDriverDll(0);
    EXPECT_TRUE(Xp->FileName().endsWith(QStringLiteral("/XP.dll")));
    // This gives up the binding's own hold on the driver. Xp is a second holder, so its library
    // must outlive the call although DriverDllLoaded already says false.
    UnloadDriverDll();
    EXPECT_FALSE(ZivodDll::DriverDllLoaded());
    EXPECT_TRUE(Xp->Loaded());  // still held here
}

// The file is found by name but cannot be loaded. The constructor must report that through
// Loaded() without throwing, and leave no slot half filled.
TEST(ZivodDll, SomethingThatIsNoLibrary)
{
    TTempDir Dir;
    TestSupport::WriteFile(Dir.File("XP.DLL"), "not a library");
    TZivodDll Dll(Q(Dir.Path()), QStringLiteral("XP.DLL"));
    EXPECT_FALSE(Dll.Loaded());
    EXPECT_TRUE(AllSlotsEmpty(Dll.Slots()));
    TZivodDll None(Q(Dir.Path()), QStringLiteral("Vista.DLL"));
    EXPECT_FALSE(None.Loaded());
}

TEST(ZivodDll, TwoLoadsOfOneFileShareIt)
{
    auto First = std::make_shared<TZivodDll>(Q(TestSupport::BinDir()), QStringLiteral("XP.DLL"));
    TZivodDll Second(Q(TestSupport::BinDir()), QStringLiteral("xp.dll"));
    ASSERT_TRUE(First->Loaded() && Second.Loaded());
    // Equal addresses show that both objects use one loaded image, although they asked for it in
    // different letter case.
    EXPECT_EQ(First->Slots().Get16bit, Second.Slots().Get16bit);
    // Dropping the first object must not unload the image under the second. The call below would
    // then jump into unmapped code; instead it reads 0x12 as the high byte and 0x34 as the low
    // one, giving 0x1234.
    First.reset();
    const uint8_t Bytes[] = {0x12, 0x34};
    EXPECT_EQ(Second.Wire().Get16bit(Bytes), 0x1234u);
}

// Gives each test a private copy of the fake driver and a second handle on it, through which the
// test steers the driver while the session uses it. Dir is declared first and so destroyed last,
// after the objects that refer to the file in it. A failed ASSERT in SetUp keeps the test body
// from running.
class FakeDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Under another spelling, as a package might carry it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(USB_FAKE_DRIVER), Q(Dir.File("xp.dll"))));
        Dll = std::make_shared<TZivodDll>(Q(Dir.Path()), QStringLiteral("XP.DLL"));
        ASSERT_TRUE(Dll->Loaded());
        // It must open the very file Dll loaded: from any other copy, SetMode would change the
        // state of an image the session never calls.
        Control = std::make_unique<QLibrary>(Dll->FileName());
        ASSERT_TRUE(Control->load());
        SetMode = reinterpret_cast<void (*)(int)>(Control->resolve("FakeMode"));
        Listings = reinterpret_cast<int (*)()>(Control->resolve("FakeListings"));
        ASSERT_TRUE(SetMode && Listings);
    }

    TTempDir Dir;
    std::shared_ptr<TZivodDll> Dll;
    std::unique_ptr<QLibrary> Control;
    void (*SetMode)(int) = nullptr;
    int (*Listings)() = nullptr;
};

TEST_F(FakeDriver, MissingEntryPointsAreNeverCalled)
{
    const TDriverSlots& S = Dll->Slots();
    EXPECT_TRUE(S.InitDevice && S.StartPnpNotice && S.UsbRead && S.UsbCommandSend && S.GetCrc16);
    // Joined with ||, so a single filled slot among these is enough to fail the check.
    EXPECT_FALSE(S.TryDeviceOpen || S.DeviceArrival || S.UsbTaskFileSend || S.UsbTaskGetPercent || S.Put16bit ||
                 S.ExtractMjd || S.UsbTaskCancel);

    TUsbSession Session(Dll, TUsbSession::TEvents{});
    Session.StartNotifyDevice();
    ASSERT_TRUE(Session.Connected());
    EXPECT_EQ(Session.VendorId(), 1u);
    // UsbTaskFileSend is empty in this build, so the copy has to be turned down at once and leave
    // no task behind: Copying stays false and the percentage 0.
    EXPECT_FALSE(Session.CopyFile(TestSupport::SourceDir() + "/CMakeLists.txt", "#:\\a.txt"));
    EXPECT_FALSE(Session.Copying());
    EXPECT_EQ(Session.GetTaskPercent(), 0);
    int32_t Code = -1;
    EXPECT_TRUE(Session.SendCreateDir("\\New", Code));  // the length field stays zero without Put16bit
}

TEST_F(FakeDriver, ListingThatIsNotWholeRecords)
{
    const std::pair<int, const char*> Modes[] = {{0, "one and a half records"}, {1, "a count above the read"}};
    for (const auto& [M, Name] : Modes) {
        // The mode is set before the session exists, so all its traffic with the driver already
        // runs under it.
        SetMode(M);
        TUsbSession Session(Dll, TUsbSession::TEvents{});
        Session.StartNotifyDevice();
        TZivodSearchRec Rec;
        // Never an entry, not even the whole record: the packet is damaged and
        // the listing is tried four times.
        EXPECT_EQ(Session.FindFirst("#:\\*", 63, Rec), 0xF0005) << Name;
        EXPECT_EQ(Rec.FindHandle, nullptr) << Name;
        EXPECT_TRUE(Rec.Name.empty()) << Name;
        // Both rounds expect 4, so the driver's count has to start again between them; a running
        // total would show at least 8 in the second. It is read before FileExists, which may ask
        // for listings of its own.
        EXPECT_EQ(Listings(), 4) << Name;
        EXPECT_FALSE(Session.FileExists("#:\\a.tap")) << Name;
    }
}
