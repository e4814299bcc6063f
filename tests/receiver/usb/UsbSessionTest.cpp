// The USB device session against the stand-in: detection by notice and by
// polling, the connect sequence, transfers with their completion and
// percentages, removal, and the end of a transport while it transfers.
#include "ApplicationError.h"
#include "MessagePump.h"
#include "UsbSession.h"
#include "UsbStandIn.h"
#include "ZivodUSB.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>

using TestSupport::PumpUntil;
using TestSupport::TUsbStandIn;
namespace fs = std::filesystem;

namespace {

// The names of the events, in the order they fired.
struct TEventLog {
    std::vector<std::string> Names;

    void Hook(TZivodUSB& Usb)
    {
        // The lambdas hold a pointer to this log and stay connected as long as Usb exists, so the
        // log has to outlive it.
        QObject::connect(&Usb, &TZivodUSB::OnBeforeNotifyDevice, [this] { Names.push_back("Before"); });
        QObject::connect(&Usb, &TZivodUSB::OnTryNotifyDevice, [this] { Names.push_back("Try"); });
        QObject::connect(&Usb, &TZivodUSB::OnAfterNotifyDevice, [this] { Names.push_back("After"); });
        QObject::connect(&Usb, &TZivodUSB::OnDeviceRemoved, [this] { Names.push_back("Removed"); });
        QObject::connect(&Usb, &TZivodUSB::OnBeforeCopyFile, [this] { Names.push_back("BeforeCopy"); });
        QObject::connect(&Usb, &TZivodUSB::OnAfterCopyFile, [this] { Names.push_back("Copied"); });
        QObject::connect(&Usb, &TZivodUSB::OnCopyFileFailed, [this] { Names.push_back("CopyFailed"); });
    }

    TUsbSession::TEvents Events()
    {
        const auto Add = [this](const char* Name) { return [this, Name] { Names.push_back(Name); }; };
        // The handlers are assigned by position, so this order must follow the members of TEvents.
        return TUsbSession::TEvents{Add("Before"),     Add("Try"),    Add("After"),     Add("Removed"),
                                    Add("BeforeCopy"), Add("Copied"), Add("CopyFailed")};
    }

    bool Has(const std::string& Name) const { return std::count(Names.begin(), Names.end(), Name) > 0; }
    size_t Count(const std::string& Name) const
    {
        return static_cast<size_t>(std::count(Names.begin(), Names.end(), Name));
    }
    std::string All() const
    {
        std::string S;
        for (const auto& N : Names)
            S += N + " ";
        // Every name is followed by a space, the last one too, so two events read "Before After ".
        return S;
    }
};

// Drives the transport either as TZivodUSB, whose signals are logged, or as a bare TUsbSession,
// which also shows the timer, the transfer state and the device numbers.
class UsbSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Collects the texts of errors that are not thrown to the caller, so a test can compare
        // them.
        AppError::SetHandler([this](const std::string& Text) { Errors.push_back(Text); });
        fs::create_directories(StandIn.DiskPath("ProgramFiles"));
    }
    void TearDown() override
    {
        // Both users of the driver go before it is unloaded. The handler is cleared last, so an
        // error during the shutdown still reaches it, and no handler with a pointer to this test
        // is left behind.
        Usb.reset();
        Session.reset();
        UnloadDriverDll();
        AppError::SetHandler(nullptr);
    }

    // The public transport with the chosen build.
    TZivodUSB& MakeUsb(bool UseVista = false)
    {
        // The constructor takes no build, so the choice has to be made before it runs.
        SelectDriverDll(UseVista);
        Usb = std::make_unique<TZivodUSB>();
        Log.Hook(*Usb);
        return *Usb;
    }

    TUsbSession& MakeSession(uint8_t Choice = 0)
    {
        // On a second call the new session is built before the old one is destroyed, and a
        // reference from the first call no longer holds.
        Session = std::make_unique<TUsbSession>(ZivodDll::LoadDriverDll(Choice), Log.Events());
        return *Session;
    }

    std::string PcFile(const std::string& Name, size_t Size)
    {
        std::string Bytes(Size, '\0');
        // K * 7 alone would repeat every 256 bytes; K / 251 shifts the pattern. Byte 0 is 0 but
        // byte 256 is 1792 + 1, cut to 1, so a block written 256 bytes off would show in a
        // comparison.
        for (size_t K = 0; K < Size; ++K)
            Bytes[K] = static_cast<char>(K * 7 + K / 251);
        TestSupport::WriteFile(StandIn.WorkPath(Name), Bytes);
        return StandIn.WorkPath(Name);
    }

    // What the stand-in's disk folder holds below Folder, names only.
    std::vector<std::string> DiskNames(const std::string& Folder = "ProgramFiles")
    {
        std::vector<std::string> Names;
        for (const auto& E : fs::directory_iterator(StandIn.DiskPath(Folder)))
            Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    TUsbStandIn StandIn;
    TEventLog Log;
    std::vector<std::string> Errors;
    std::unique_ptr<TZivodUSB> Usb;
    std::unique_ptr<TUsbSession> Session;
};

}  // namespace

TEST_F(UsbSession, DevicePresentConnectsInsideStartNotifyDevice)
{
    TZivodUSB& U = MakeUsb();
    ASSERT_TRUE(U.DllLoaded());
    EXPECT_FALSE(U.Connected());
    U.StartNotifyDevice();
    EXPECT_TRUE(U.Connected());
    // No Try appears, because the device was found before polling was needed.
    EXPECT_EQ(Log.All(), "Before After ");
    EXPECT_EQ(StandIn.TraceWith("XP StartPnpNotice(sink) = 1").size(), 1u);
    EXPECT_EQ(StandIn.TraceWith("XP GetDeviceVidPid() = 1").size(), 1u);
    EXPECT_EQ(StandIn.TraceWith("XP GetDeviceVersion() = 1").size(), 1u);
    EXPECT_TRUE(StandIn.TraceWith("TryDeviceOpen").empty());
    EXPECT_TRUE(U.DirectoryExists("#:\\ProgramFiles"));
    try {
        U.StartNotifyDevice();
        ADD_FAILURE() << "started twice";
    } catch (const EPvrError& E) {
        EXPECT_EQ(E.ErrorCode, 0xF00002);
        EXPECT_STREQ(E.what(), "Device notification is already started.");
    }
}

TEST_F(UsbSession, DeviceAbsentPollsEverySecond)
{
    StandIn.SetControl("present=0");
    TUsbSession& S = MakeSession();
    S.StartNotifyDevice();
    EXPECT_FALSE(S.Connected());
    EXPECT_TRUE(S.PollingTimerRunning());
    EXPECT_EQ(Log.All(), "Before Try ");
    QElapsedTimer Clock;
    Clock.start();
    PumpUntil([&] { return StandIn.TraceWith("TryDeviceOpen() = 0").size() >= 2; }, 4000);
    // Two ticks take about 2000 ms. The lower limit is 1500 because the timer was already running
    // when the clock started.
    EXPECT_GE(Clock.elapsed(), 1500);  // two ticks of about a second each
    EXPECT_FALSE(S.Connected());
    EXPECT_EQ(S.GetTaskPercent(), 0);
    EXPECT_TRUE(StandIn.TraceWith("UsbTaskGetPercent").empty());
}

TEST_F(UsbSession, ArrivalByNotice)
{
    StandIn.SetControl("present=0");
    TZivodUSB& U = MakeUsb();
    U.StartNotifyDevice();
    ASSERT_FALSE(U.Connected());
    StandIn.SetControl("present=1");
    ASSERT_TRUE(PumpUntil([&] { return U.Connected(); }));
    EXPECT_EQ(Log.All(), "Before Try After ");
    EXPECT_EQ(StandIn.TraceWith("post arrival").size(), 1u);
    // The device path from the notice is handed on to the library; an arrival found by polling has
    // no path and passes NULL.
    EXPECT_EQ(StandIn.TraceWith("DeviceArrival(\"\\\\?\\USB#VID_5A49&PID_0D01#XP#{zivod}\") = 1").size(), 1u);
}

TEST_F(UsbSession, ArrivalByPollingWithoutNotices)
{
    StandIn.SetControl("present=0\npnp=0");
    TUsbSession& S = MakeSession();
    S.StartNotifyDevice();
    // Each SetControl gives the whole text anew, so pnp=0 is repeated to keep the notices off.
    StandIn.SetControl("present=1\npnp=0");
    ASSERT_TRUE(PumpUntil([&] { return S.Connected(); }, 4000));
    EXPECT_FALSE(S.PollingTimerRunning());
    EXPECT_TRUE(StandIn.TraceWith("post").empty());
    EXPECT_EQ(StandIn.TraceWith("TryDeviceOpen() = 1").size(), 1u);
    EXPECT_EQ(StandIn.TraceWith("DeviceArrival(NULL) = 1").size(), 1u);
    EXPECT_EQ(Log.All(), "Before Try After ");
}

TEST_F(UsbSession, RemovalThenArrival)
{
    TUsbSession& S = MakeSession();
    S.StartNotifyDevice();
    ASSERT_TRUE(S.Connected());
    StandIn.SetControl("present=0");
    ASSERT_TRUE(PumpUntil([&] { return !S.Connected(); }));
    EXPECT_EQ(S.VendorId(), 0u);
    // After a removal the session polls again by itself. Neither Before nor Try is told a second
    // time, which the log at the end shows.
    EXPECT_TRUE(S.PollingTimerRunning());
    EXPECT_EQ(StandIn.TraceWith("DeviceRemoval(").size(), 1u);
    StandIn.SetControl("present=1");
    ASSERT_TRUE(PumpUntil([&] { return S.Connected(); }));
    EXPECT_EQ(S.VendorId(), 0x5A49u);
    EXPECT_EQ(S.Version(), 0x0100);
    EXPECT_EQ(Log.All(), "Before After Removed After ");
}

TEST_F(UsbSession, DeviceThatCannotBeIdentified)
{
    // The two calls run in order and each is tried up to four times. With idfail the version is
    // not reached; with verfail one call gets the ids and four fail on the version.
    const struct {
        const char* Control;
        size_t VidPidCalls;
        size_t VersionCalls;
    } Cases[] = {{"idfail=1", 4, 0}, {"verfail=1", 1, 4}};
    for (const auto& C : Cases) {
        StandIn.SetControl(C.Control);
        StandIn.ClearTrace();
        Errors.clear();
        Log.Names.clear();
        TUsbSession& S = MakeSession();
        S.StartNotifyDevice();  // the error goes to the message box, not to the caller
        EXPECT_FALSE(S.Connected()) << C.Control;
        EXPECT_EQ(S.VendorId(), 0u) << C.Control;
        // The session gives up instead of polling on for a device that is there but cannot be
        // identified.
        EXPECT_FALSE(S.PollingTimerRunning()) << C.Control;
        EXPECT_EQ(Errors, std::vector<std::string>{"Can not connect to Receiver."}) << C.Control;
        EXPECT_EQ(StandIn.TraceWith("GetDeviceVidPid()").size(), C.VidPidCalls) << C.Control;
        EXPECT_EQ(StandIn.TraceWith("GetDeviceVersion()").size(), C.VersionCalls) << C.Control;
        EXPECT_EQ(Log.All(), "Before ") << C.Control;
    }
}

TEST_F(UsbSession, LibraryThatDidNotLoad)
{
    // The working folder holds no XP.DLL, so the object exists but loads nothing.
    Session = std::make_unique<TUsbSession>(std::make_shared<TZivodDll>(QString::fromStdString(StandIn.WorkPath("")),
                                                                        QStringLiteral("XP.DLL")),
                                            Log.Events());
    EXPECT_FALSE(Session->DllLoaded());
    try {
        Session->StartNotifyDevice();
        ADD_FAILURE() << "started without a library";
    } catch (const EPvrError& E) {
        EXPECT_EQ(E.ErrorCode, 0xF00004);
        EXPECT_STREQ(E.what(), "USB driver DLL not found.");
    }
    // The missing library is noticed before the first event is told. The copy and folder calls
    // below return false and do not throw.
    EXPECT_TRUE(Log.Names.empty());
    EXPECT_FALSE(Session->CopyFile("#:\\a", "/tmp/a"));
    EXPECT_FALSE(Session->DirectoryExists("#:\\ProgramFiles"));
}

TEST_F(UsbSession, BlindBuildNeverSeesTheDevice)
{
    StandIn.SetControl("blind=XP");
    // Both sessions are local and end with the test body, before TearDown unloads the libraries.
    TUsbSession Xp(ZivodDll::LoadDriverDll(0), TUsbSession::TEvents{});
    Xp.StartNotifyDevice();
    EXPECT_FALSE(Xp.Connected());
    EXPECT_TRUE(Xp.PollingTimerRunning());
    // The other build, loaded beside it, has its own state and finds it.
    TUsbSession Vista(ZivodDll::LoadDriverDll(1), TUsbSession::TEvents{});
    Vista.StartNotifyDevice();
    EXPECT_TRUE(Vista.Connected());
    EXPECT_TRUE(Vista.DirectoryExists("#:\\ProgramFiles"));
    // Waits for a tick of the XP timer while Vista holds the device, so the check after it covers
    // a poll that found nothing.
    PumpUntil([&] { return StandIn.TraceWith("XP TryDeviceOpen() = 0").size() >= 1; }, 2000);
    EXPECT_FALSE(Xp.Connected());
    EXPECT_EQ(StandIn.TraceWith("XP StartPnpNotice(sink) = 0").size(), 1u);
    EXPECT_EQ(StandIn.TraceWith("Vista StartPnpNotice(sink) = 1").size(), 1u);
}

TEST_F(UsbSession, CopyBothWaysWithRisingPercentages)
{
    StandIn.SetControl("rate=1048576");
    TZivodUSB& U = MakeUsb();
    U.StartNotifyDevice();
    const std::string Src = PcFile("Big.tap", 600000);
    ASSERT_TRUE(U.CopyFile(Src, "#:\\ProgramFiles\\Big.tap"));
    std::vector<int> Percents;
    // Ends on failure as well, so a broken copy does not hang here.
    while (!Log.Has("Copied") && !Log.Has("CopyFailed")) {
        Pump::HandleMessagesWaiting(20);
        Percents.push_back(U.GetTaskPercent());
    }
    Percents.push_back(U.GetTaskPercent());
    EXPECT_EQ(Log.All(), "Before After BeforeCopy Copied ");
    EXPECT_TRUE(std::is_sorted(Percents.begin(), Percents.end()));
    // At least one value strictly between 0 and 100 is needed; a jump from 0 to 100 would also
    // count as sorted.
    EXPECT_TRUE(std::any_of(Percents.begin(), Percents.end(), [](int P) { return P > 0 && P < 100; }));
    EXPECT_EQ(Percents.back(), 100);
    EXPECT_EQ(TestSupport::ReadFile(StandIn.DiskPath("ProgramFiles/Big.tap")), TestSupport::ReadFile(Src));
    // Big.tap alone means no partial or temporary file is left beside it.
    EXPECT_EQ(DiskNames(), std::vector<std::string>{"Big.tap"});

    const std::string Back = StandIn.WorkPath("Back.tap");
    ASSERT_TRUE(U.CopyFile("#:\\ProgramFiles\\Big.tap", Back));
    ASSERT_TRUE(PumpUntil([&] { return Log.Count("Copied") == 2; }));
    EXPECT_EQ(TestSupport::ReadFile(Back), TestSupport::ReadFile(Src));
    // The target comes first and the receiver path loses its "#:". Receiving uses the number 4001,
    // while a send completes with 4000.
    EXPECT_EQ(StandIn.TraceWith("UsbTaskFileReceive(\"" + Back + "\", \"\\ProgramFiles\\Big.tap\", sink, 4001) = 1").size(), 1u);
}

TEST_F(UsbSession, EmptyFileIsAtOnceComplete)
{
    TZivodUSB& U = MakeUsb();
    U.StartNotifyDevice();
    ASSERT_TRUE(U.CopyFile(PcFile("Empty.ini", 0), "#:\\ProgramFiles\\Empty.ini"));
    ASSERT_TRUE(PumpUntil([&] { return Log.Has("Copied"); }));
    EXPECT_EQ(U.GetTaskPercent(), 100);
    EXPECT_EQ(fs::file_size(StandIn.DiskPath("ProgramFiles/Empty.ini")), 0u);
}

TEST_F(UsbSession, CopiesThatDoNotStart)
{
    const std::string Pc = PcFile("a.tap", 10);
    TUsbSession& S = MakeSession();
    EXPECT_FALSE(S.CopyFile(Pc, "#:\\ProgramFiles\\a.tap"));  // not connected
    S.StartNotifyDevice();
    Log.Names.clear();
    // The first two pairs are turned down before BeforeCopy, since exactly one side must be a
    // receiver path. The other three pass that test and fail in the library, which accounts for
    // the three BeforeCopy.
    const std::pair<std::string, std::string> Refused[] = {
        {Pc, StandIn.WorkPath("b.tap")},                     // two PC paths
        {"#:\\ProgramFiles\\a.tap", "#:\\ProgramFiles\\b"},  // two receiver paths
        {Pc, "#:\\Missing\\a.tap"},                          // no such receiver folder
        {StandIn.WorkPath("none.tap"), "#:\\ProgramFiles\\a.tap"},
        {Pc, "#:\\Program/Files\\a.tap"},                // "/" is no separator
    };
    for (const auto& [Src, Dst] : Refused) {
        EXPECT_FALSE(S.CopyFile(Src, Dst)) << Src << " to " << Dst;
        EXPECT_FALSE(S.Copying());
    }
    // The library refused the last three: no end of a transfer is told.
    EXPECT_EQ(Log.All(), "BeforeCopy BeforeCopy BeforeCopy ");
    // Nothing is held: a transfer starts afterwards.
    ASSERT_TRUE(S.CopyFile(Pc, "#:\\ProgramFiles\\a.tap"));
    ASSERT_TRUE(PumpUntil([&] { return Log.Has("Copied"); }));
}

TEST_F(UsbSession, TransferFailsHalfWay)
{
    StandIn.SetControl("xferfail=2");
    TUsbSession& S = MakeSession();
    S.StartNotifyDevice();
    const std::string Pc = PcFile("x.tap", 300000);
    ASSERT_TRUE(S.CopyFile(Pc, "#:\\ProgramFiles\\first.tap"));
    // Waits on Copying and not on an event, so either end lets the test go on to its counts.
    ASSERT_TRUE(PumpUntil([&] { return !S.Copying(); }));
    ASSERT_TRUE(S.CopyFile(Pc, "#:\\ProgramFiles\\second.tap"));
    ASSERT_TRUE(PumpUntil([&] { return !S.Copying(); }));
    EXPECT_EQ(Log.Count("Copied"), 1u);
    EXPECT_EQ(Log.Count("CopyFailed"), 1u);
    EXPECT_EQ(DiskNames(), std::vector<std::string>{"first.tap"});
}

TEST_F(UsbSession, RemovalDuringTransfer)
{
    StandIn.SetControl("rate=262144");
    TZivodUSB& U = MakeUsb();
    U.StartNotifyDevice();
    const std::string Pc = PcFile("Big.tap", 1 << 20);
    ASSERT_TRUE(U.CopyFile(Pc, "#:\\ProgramFiles\\Big.tap"));
    // Makes sure that part of the file has gone over before the device is taken away.
    ASSERT_TRUE(PumpUntil([&] { return U.GetTaskPercent() > 5; }));
    StandIn.SetControl("present=0\nrate=262144");
    ASSERT_TRUE(PumpUntil([&] { return Log.Has("CopyFailed"); }));
    EXPECT_FALSE(U.Connected());
    // The library also posts its own failure for the interrupted transfer. Waiting for it and then
    // pumping gives it the chance to be told as a second end, which the log below rules out.
    PumpUntil([&] { return StandIn.TraceWith("post done 4000 0").size() == 1; });
    Pump::HandleMessages();
    // One end for the transfer, and no partial file on the disk.
    EXPECT_EQ(Log.All(), "Before After BeforeCopy CopyFailed Removed ");
    EXPECT_TRUE(DiskNames().empty());

    StandIn.SetControl("present=1\nrate=0");
    ASSERT_TRUE(PumpUntil([&] { return U.Connected(); }));
    // The removal leaves nothing behind that would block a new copy to the same name.
    ASSERT_TRUE(U.CopyFile(Pc, "#:\\ProgramFiles\\Big.tap"));
    ASSERT_TRUE(PumpUntil([&] { return Log.Has("Copied"); }));
    EXPECT_EQ(TestSupport::ReadFile(StandIn.DiskPath("ProgramFiles/Big.tap")), TestSupport::ReadFile(Pc));
}

TEST_F(UsbSession, OnlyTheRunningTransfersCompletionCounts)
{
    StandIn.SetControl("rate=262144");
    TUsbSession& S = MakeSession();
    S.StartNotifyDevice();
    const std::string Pc = PcFile("Big.tap", 400000);
    ASSERT_TRUE(S.CopyFile(Pc, "#:\\ProgramFiles\\one.tap"));
    // The sink is copied while the first transfer runs, so the test can post in its name later.
    const ZivodSink First = S.TransferSink();
    // A completion with a second parameter other than 1 is a failure.
    First.Post(First.Context, ZIVOD_WM_COMMAND, 4000, 2);
    ASSERT_TRUE(PumpUntil([&] { return Log.Has("CopyFailed"); }));
    EXPECT_FALSE(S.Copying());
    // The library's own completion of that transfer comes later and is dropped.
    ASSERT_TRUE(PumpUntil([&] { return StandIn.TraceWith("post done 4000 1").size() == 1; }));
    // The first transfer's own completion was posted with 4000 and 1 as well, so for the late post
    // below only the sink can tell the two transfers apart.
    ASSERT_TRUE(S.CopyFile(Pc, "#:\\ProgramFiles\\two.tap"));
    // A late success for the first transfer does not end the second.
    First.Post(First.Context, ZIVOD_WM_COMMAND, 4000, 1);
    // Pumping for 50 ms delivers the late post; the limited rate keeps the second transfer running
    // past that.
    Pump::HandleMessagesWaiting(50);
    EXPECT_TRUE(S.Copying());
    EXPECT_EQ(Log.Count("Copied"), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Log.Has("Copied"); }));
    EXPECT_EQ(Log.Count("Copied"), 1u);
    EXPECT_EQ(Log.Count("CopyFailed"), 1u);
}

TEST_F(UsbSession, DestroyedWhileTransferring)
{
    StandIn.SetControl("rate=262144");
    const std::string Pc = PcFile("Big.tap", 1 << 20);
    {
        TUsbSession& S = MakeSession();
        S.StartNotifyDevice();
        ASSERT_TRUE(S.CopyFile(Pc, "#:\\ProgramFiles\\Big.tap"));
        // The transfer has to be under way for the destructor to have something to cancel.
        ASSERT_TRUE(PumpUntil([&] { return S.GetTaskPercent() > 0; }));
        // S refers to nothing after this, hence the inner block. Destroying the session cancels
        // the transfer, and the partial file goes with it.
        Session.reset();
    }
    EXPECT_EQ(StandIn.TraceWith("UsbTaskCancel() = 1").size(), 1u);
    EXPECT_TRUE(DiskNames().empty());
    Pump::HandleMessagesWaiting(50);
    // BeforeCopy does not contain the text Copied, so the search finds only a completion.
    EXPECT_TRUE(Log.All().find("Copied") == std::string::npos);

    // The library is unloaded with its threads ended, and loads again.
    UnloadDriverDll();
    StandIn.SetControl("");
    TUsbSession& Next = MakeSession();
    Next.StartNotifyDevice();
    ASSERT_TRUE(Next.CopyFile(Pc, "#:\\ProgramFiles\\Big.tap"));
    ASSERT_TRUE(PumpUntil([&] { return !Next.Copying(); }));
    // Copying also ends on failure, so it is this comparison that proves the copy.
    EXPECT_EQ(TestSupport::ReadFile(StandIn.DiskPath("ProgramFiles/Big.tap")), TestSupport::ReadFile(Pc));
}
