// The stand-in for the receiver's USB driver library: the 25 entry points of
// the real one, behind which a receiver with a host folder for its disk is
// emulated. Built twice, as XP.dll and Vista.dll; each build has its own
// state, and unloading it ends every thread it started.
#include "ZivodDriverAbi.h"

#include "StandInControl.h"
#include "StandInDisk.h"
#include "StandInWire.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZIVOD_BUILD_ID
#error "ZIVOD_BUILD_ID names the build (XP or Vista)"
#endif

// C linkage keeps each entry point's plain name in the symbol table, and default visibility
// exports it even in a build that hides its symbols. Such a name carries no parameter types.
#define ZIVOD_EXPORT extern "C" __attribute__((visibility("default")))

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Tells the two builds apart in trace lines, in the device interface name, in temporary file names
// and in the comparison with Control.Blind.
constexpr const char* BuildId = ZIVOD_BUILD_ID;

// The receiver's own copy of the command numbers, kept apart from the
// program's on purpose: a wrong number on either side then shows in the tests.
constexpr uint32_t rcSuccess = 0x0002;
constexpr uint32_t rcFail = 0x0003;
constexpr uint32_t rcReset = 0x0101;
constexpr uint32_t rcTurbo = 0x0102;
// A listing runs as a dialogue: rcListDir brings the first rcDirData, each rcSuccess from the
// program asks for the next packet, and rcDirEnd closes it.
constexpr uint32_t rcListDir = 0x1002;
constexpr uint32_t rcDirData = 0x1003;
constexpr uint32_t rcDirEnd = 0x1004;
constexpr uint32_t rcDelete = 0x1005;
constexpr uint32_t rcMakeDir = 0x1007;

// DeviceInterfaceName spells this number and the product's as text, so a change here needs the
// same change there.
constexpr uint32_t VendorIdValue = 0x5A49;
constexpr uint32_t ProductIdValue = 0x0D01;
constexpr uint16_t VersionValue = 0x0100;

// Read waits this long before it returns 0, so a caller that polls for a reply does not spin.
constexpr auto ReadTimeout = 20ms;
constexpr auto ControlPeriod = 250ms;

// DeviceArrival compares the whole string, so a build accepts its own name and turns down the
// other build's.
std::string DeviceInterfaceName() { return std::string("\\\\?\\USB#VID_5A49&PID_0D01#") + BuildId + "#{zivod}"; }

// A null pointer gives NULL without quotes, while an empty string gives two quotes, so the trace
// tells them apart.
std::string Quoted(const char* S) { return S ? "\"" + std::string(S) + "\"" : std::string("NULL"); }

std::string Hex(const void* P, size_t Length)
{
    return P ? StandInWire::Hex(static_cast<const uint8_t*>(P), Length) : std::string("NULL");
}

// A file that cannot be opened gives an empty text, the same as an empty file. To PollControl, a
// control file that vanishes is therefore a change to the empty text.
std::string ReadWholeFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

// One line per entry-point call, appended to ZIVOD_STANDIN_TRACE. A line's
// text is made only while tracing: Line takes what makes it.
class TTrace {
public:
    // Closes any earlier file first, so a second InitDevice can turn tracing on, off or to another
    // path. Append mode keeps the lines already in the file.
    void Open(const char* Path)
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Close();
        if (!Path || !*Path)
            return;
        File = std::fopen(Path, "ab");
        if (File)
            std::setvbuf(File, nullptr, _IOFBF, 1 << 16);
        // Set last, once File is ready, because Line reads it without the lock.
        Enabled = File != nullptr;
    }
    // Takes no lock itself: Open and the destructor call it with Lock held, and locking the mutex
    // a second time on the same thread would be an error.
    void Close()
    {
        Enabled = false;
        if (File)
            std::fclose(File);
        File = nullptr;
    }
    bool On() const { return Enabled; }
    template <typename TMake>
    void Line(TMake&& Text)
    {
        if (!Enabled)
            return;
        // The text is made before Lock is taken, so the caller's lambda runs without the trace
        // lock.
        const std::string L = std::string(BuildId) + " " + Text() + "\n";
        std::lock_guard<std::mutex> Guard(Lock);
        // Looked at again under the lock, as Close may have run since Enabled was read.
        if (!File)
            return;
        std::fwrite(L.data(), 1, L.size(), File);
        // Hands the line to the system at once, so the lines before a crash of the process are in
        // the file.
        std::fflush(File);
    }
    ~TTrace()
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Close();
    }

private:
    std::mutex Lock;
    std::FILE* File = nullptr;
    std::atomic<bool> Enabled{false};
};

// One file copy, in either direction: both paths are host paths by now. The worker thread gets its
// own copy, so it reads these fields without a lock.
struct TTransfer {
    fs::path Source;
    fs::path Target;
    ZivodSink Sink{};
    uint32_t MessageId = 0;
    // Filled in by StartTransfer from the control settings, as is Rate; the callers pass
    // placeholders.
    bool FailHalfway = false;
    // Bytes per second; 0 copies without pacing.
    uint64_t Rate = 0;
};

// Holds the whole state of the emulated receiver. A command goes through CommandSend to Handle,
// which queues reply frames that Read later takes out one at a time. A monitor thread polls the
// control text and plugs or unplugs the device; a worker thread runs one file copy at a time. Lock
// guards what these threads share, apart from the atomics. Private methods that touch that state
// expect Lock to be held, while PollControl, Post, RunTransfer and Copy are entered without it.
class TStandIn {
public:
    // The threads must be joined before their members go: destroying a std::thread that is still
    // joinable ends the program.
    ~TStandIn() { Shutdown(); }

    TTrace Trace;

    int32_t Init();
    void Shutdown();

    int32_t StartPnpNotice(const ZivodSink* Window);
    int32_t TryDeviceOpen();
    int32_t DeviceArrival(const char* Name);
    int32_t DeviceRemoval();
    int32_t GetDeviceVidPid(uint32_t* VendorId, uint32_t* ProductId);
    int32_t GetDeviceVersion(uint16_t* Version);
    int32_t CommandSend(uint32_t Command, const uint8_t* Payload, uint32_t Length);
    int32_t FrameWrite(const uint8_t* Frame, uint32_t Length);
    int32_t Read(uint8_t* Buffer, uint32_t MaxLength, std::string& Data);
    int32_t StartSend(const char* ReceiverPath, const char* PcPath, const ZivodSink* Window, uint32_t MessageId);
    int32_t StartReceive(const char* PcPath, const char* ReceiverPath, const ZivodSink* Window, uint32_t MessageId);
    int32_t Percent() const { return TransferPercent.load(); }
    int32_t Cancel();

private:
    // Needs Lock. A build that Control.Blind names sees no device, while the other build still
    // can, so the program's choice between the two can be exercised.
    bool SeesDevice() const
    {
        return Disk && Disk->Valid() && Control.Present && Control.Blind != BuildId;
    }
    void MonitorLoop();
    void PollControl();
    void ApplyControl(const std::string& Text);
    void Post(const ZivodSink& Sink, uint32_t Message, uintptr_t WParam, intptr_t LParam,
              const std::function<std::string()>& What);
    void Handle(uint32_t Command, const uint8_t* Payload, uint32_t Length);
    void QueueReply(uint32_t Command, const uint8_t* Payload, size_t Length);
    void Refuse(uint32_t Reason);
    void QueueListingPacket();
    int32_t StartTransfer(TTransfer Job);
    void RunTransfer(TTransfer Job);
    bool Copy(const TTransfer& Job);

    std::mutex Lock;
    std::unique_ptr<StandIn::TDisk> Disk;
    std::string ControlPath;
    // The text applied last. PollControl compares the file with it, so an unchanged file does not
    // refill the fault counters that Read has used up.
    std::string ControlText;
    StandIn::TControl Control;
    // Attached says the device is plugged in, Open that the program has opened it. Open is set
    // only while Attached holds, and Attached needs a Disk, so code that has checked Open may use
    // Disk.
    bool Attached = false;
    bool Open = false;
    bool HasSink = false;
    ZivodSink Sink{};
    // Whole frames in the order they were made, waiting for Read.
    std::deque<std::vector<uint8_t>> Replies;
    bool Listing = false;
    std::vector<StandIn::TRecord> ListRecords;
    size_t ListNext = 0;
    // Counts the transfers started since the control text last changed; Control.XferFail picks one
    // of them by this number.
    int TransfersSinceControl = 0;
    bool Turbo = false;

    std::thread Monitor;
    bool StopMonitor = false;
    std::condition_variable MonitorWake;

    // Stays joinable after its copy has ended, until the next StartTransfer or Shutdown joins it.
    std::thread Worker;
    // True from StartTransfer until the copy has ended; it keeps a second transfer from starting.
    bool Busy = false;
    // Atomic because the copy loop reads it without Lock. It is still set under Lock, so that a
    // paced wait cannot miss the wake-up.
    std::atomic<bool> AbortTransfer{false};
    std::atomic<int32_t> TransferPercent{0};
    std::condition_variable TransferWake;
    // Used only in Copy, and Busy lets one copy run at a time, so it needs no lock.
    unsigned TempCounter = 0;
};

TStandIn& Self()
{
    // Destroyed when the library unloads, which joins its threads.
    static TStandIn S;
    return S;
}

int32_t TStandIn::Init()
{
    // Must come before Lock is taken, since Shutdown and Cancel lock it themselves. It also stops
    // the old monitor, so the fields below are set up afresh with no thread of this object at
    // work.
    Shutdown();
    // Opened before ApplyControl, so the first control line is traced too.
    Trace.Open(std::getenv("ZIVOD_STANDIN_TRACE"));
    std::lock_guard<std::mutex> Guard(Lock);
    const char* DiskEnv = std::getenv("ZIVOD_STANDIN_DISK");
    // Without a folder Disk stays null; SeesDevice is then false and the device never attaches.
    Disk = DiskEnv && *DiskEnv ? std::make_unique<StandIn::TDisk>(DiskEnv) : nullptr;
    const char* ControlEnv = std::getenv("ZIVOD_STANDIN_CONTROL");
    ControlPath = ControlEnv ? ControlEnv : "";
    ApplyControl(ControlPath.empty() ? std::string() : ReadWholeFile(ControlPath));
    // Settled here, so a device present from the start causes no arrival message at the first
    // poll.
    Attached = SeesDevice();
    Open = false;
    HasSink = false;
    Replies.clear();
    Listing = false;
    Turbo = false;
    // Cleared before the thread starts, or the monitor would leave its loop at once.
    StopMonitor = false;
    Monitor = std::thread(&TStandIn::MonitorLoop, this);
    // Success even when no device is there; TryDeviceOpen and StartPnpNotice tell that.
    return 1;
}

// Ends both threads and may be called when neither runs, as the first Init does. Lock must not be
// held by the caller.
void TStandIn::Shutdown()
{
    {
        std::lock_guard<std::mutex> Guard(Lock);
        // Set under Lock, so the monitor cannot check the flag, find it false and then sleep
        // through the notification.
        StopMonitor = true;
    }
    MonitorWake.notify_all();
    if (Monitor.joinable())
        Monitor.join();
    Cancel();
    // Cancel joins only a copy still marked Busy; a worker that has finished its copy is joined
    // here.
    if (Worker.joinable())
        Worker.join();
}

// Needs Lock. Control is replaced as a whole, so the fault counters start again from the values in
// the new text.
void TStandIn::ApplyControl(const std::string& Text)
{
    ControlText = Text;
    Control = StandIn::ParseControl(Text);
    TransfersSinceControl = 0;
    Trace.Line([&Text] {
        std::string OneLine = Text;
        for (char& C : OneLine)
            if (C == '\n' || C == '\r')
                C = ' ';
        return "control " + OneLine;
    });
}

void TStandIn::MonitorLoop()
{
    std::unique_lock<std::mutex> Guard(Lock);
    while (!StopMonitor) {
        // Wakes after the period, or at once when Shutdown sets StopMonitor, so unloading does not
        // wait out the 250 ms.
        MonitorWake.wait_for(Guard, ControlPeriod, [this] { return StopMonitor; });
        if (StopMonitor)
            break;
        // PollControl takes Lock itself, and the entry points are not held up while it reads the
        // file.
        Guard.unlock();
        PollControl();
        Guard.lock();
    }
}

void TStandIn::PollControl()
{
    // Read without Lock: ControlPath changes only in Init, when no monitor runs.
    const std::string Text = ControlPath.empty() ? std::string() : ReadWholeFile(ControlPath);
    ZivodSink Target{};
    bool Notify = false;
    bool Arrived = false;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        if (Text != ControlText)
            ApplyControl(Text);
        // Worked out at every poll, not only after a new text, as the state of the disk counts
        // too.
        const bool Now = SeesDevice();
        if (Now == Attached)
            return;
        Attached = Now;
        Arrived = Now;
        if (!Now) {
            // An unplugged device is closed and its running copy is stopped. An arrival does not
            // set Open: the program has to answer with DeviceArrival or StartPnpNotice.
            Open = false;
            AbortTransfer = true;
            TransferWake.notify_all();
        }
        Notify = Control.Pnp && HasSink;
        // Copied under Lock and used after it is released, so the program's handler can call an
        // entry point such as DeviceArrival, which needs Lock.
        Target = Sink;
    }
    if (!Notify)
        return;
    const std::string Name = DeviceInterfaceName();
    // Record and the name it points to live on this stack, so the pointer in the message is good
    // only until Post returns.
    ZivodDeviceInterface Record{sizeof(ZivodDeviceInterface), ZIVOD_DBT_DEVTYP_DEVICEINTERFACE, Name.c_str()};
    const uintptr_t Event = Arrived ? ZIVOD_DBT_DEVICEARRIVAL : ZIVOD_DBT_DEVICEREMOVECOMPLETE;
    Post(Target, ZIVOD_WM_DEVICECHANGE, Event, reinterpret_cast<intptr_t>(&Record),
         [&] { return (Arrived ? "arrival " : "removal ") + Quoted(Name.c_str()); });
}

void TStandIn::Post(const ZivodSink& Target, uint32_t Message, uintptr_t WParam, intptr_t LParam,
                    const std::function<std::string()>& What)
{
    if (!Target.Post)
        return;
    // Traced before the delivery, so this line stands ahead of those from calls the handler makes.
    Trace.Line([&] { return "post " + What(); });
    Target.Post(Target.Context, Message, WParam, LParam);
}

// Keeps the sink even when no device is attached, so a later arrival can be announced. A null
// Window drops the sink but still opens an attached device.
int32_t TStandIn::StartPnpNotice(const ZivodSink* Window)
{
    std::lock_guard<std::mutex> Guard(Lock);
    HasSink = Window != nullptr;
    Sink = Window ? *Window : ZivodSink{};
    Open = Attached;
    return Open ? 1 : 0;
}

// Only reports whether a device is attached; it does not set Open.
int32_t TStandIn::TryDeviceOpen()
{
    std::lock_guard<std::mutex> Guard(Lock);
    return Attached ? 1 : 0;
}

int32_t TStandIn::DeviceArrival(const char* Name)
{
    std::lock_guard<std::mutex> Guard(Lock);
    // A null Name stands for whichever device is attached; any other name must match exactly.
    if (!Attached || (Name && DeviceInterfaceName() != Name))
        return 0;
    Open = true;
    return 1;
}

int32_t TStandIn::DeviceRemoval()
{
    std::lock_guard<std::mutex> Guard(Lock);
    // Attached is left alone, so DeviceArrival can open the same device again.
    Open = false;
    return 1;
}

int32_t TStandIn::GetDeviceVidPid(uint32_t* VendorId, uint32_t* ProductId)
{
    std::lock_guard<std::mutex> Guard(Lock);
    // On failure neither output is written.
    if (!Open || Control.IdFail || !VendorId || !ProductId)
        return 0;
    *VendorId = VendorIdValue;
    *ProductId = ProductIdValue;
    return 1;
}

int32_t TStandIn::GetDeviceVersion(uint16_t* Version)
{
    std::lock_guard<std::mutex> Guard(Lock);
    if (!Open || Control.VerFail || !Version)
        return 0;
    *Version = VersionValue;
    return 1;
}

// Needs Lock. A frame too long for its length field is not queued, and the program's read then
// runs into the timeout.
void TStandIn::QueueReply(uint32_t Command, const uint8_t* Payload, size_t Length)
{
    std::vector<uint8_t> Frame;
    if (StandInWire::MakeFrame(Command, Payload, Length, Frame))
        Replies.push_back(std::move(Frame));
}

// The reason travels as four big-endian bytes: reason 5 becomes 00 00 00 05, in a frame of 12
// bytes with its 8-byte header.
void TStandIn::Refuse(uint32_t Reason)
{
    uint8_t Payload[4];
    StandInWire::Put32(Payload, Reason);
    QueueReply(rcFail, Payload, sizeof Payload);
}

// Sends the next part of the listing. With five records and RecsPerPacket 2, the packets hold 2, 2
// and 1 records, and the acknowledgement after the third brings rcDirEnd. An empty folder gets
// rcDirEnd straight away.
void TStandIn::QueueListingPacket()
{
    if (ListNext >= ListRecords.size()) {
        Listing = false;
        QueueReply(rcDirEnd, nullptr, 0);
        return;
    }
    const size_t Count = std::min(ListRecords.size() - ListNext, static_cast<size_t>(Control.RecsPerPacket));
    std::vector<uint8_t> Payload;
    for (size_t K = 0; K < Count; ++K)
        Payload.insert(Payload.end(), ListRecords[ListNext + K].begin(), ListRecords[ListNext + K].end());
    ListNext += Count;
    QueueReply(rcDirData, Payload.data(), Payload.size());
}

// A path payload: the path's bytes and one NUL that ends them.
std::optional<std::string> PathOf(const uint8_t* Payload, uint32_t Length)
{
    // The length is tested first, since with 0 the index Length - 1 would wrap around.
    if (Length == 0 || Payload[Length - 1] != 0)
        return std::nullopt;
    const std::string Path(reinterpret_cast<const char*>(Payload), Length - 1);
    // A NUL inside the path is refused rather than taken as an early end, which would act on a
    // shorter path than the one sent.
    if (Path.find('\0') != std::string::npos)
        return std::nullopt;
    return Path;
}

// Needs Lock and an open device. Refusals go out as rcFail frames, not as a return value.
void TStandIn::Handle(uint32_t Command, const uint8_t* Payload, uint32_t Length)
{
    // A new command ends a listing in progress, except the acknowledgement
    // that asks for its next packet.
    if (Command == rcSuccess) {
        // An acknowledgement outside a listing gets no reply.
        if (Listing)
            QueueListingPacket();
        return;
    }
    Listing = false;
    switch (Command) {
    case rcListDir: {
        const auto Path = PathOf(Payload, Length);
        if (!Path)
            return Refuse(StandIn::rfBadPayload);
        const StandIn::TRefusal R = Disk->List(*Path, ListRecords);
        if (R != StandIn::rfNone)
            return Refuse(R);
        // Set only after List has succeeded, so an acknowledgement after a refusal does not send
        // old records.
        Listing = true;
        ListNext = 0;
        return QueueListingPacket();
    }
    case rcDelete: {
        const auto Path = PathOf(Payload, Length);
        if (!Path)
            return Refuse(StandIn::rfBadPayload);
        const StandIn::TRefusal R = Disk->Delete(*Path);
        return R == StandIn::rfNone ? QueueReply(rcSuccess, nullptr, 0) : Refuse(R);
    }
    case rcMakeDir: {
        // Here the path has a 16-bit length in front that counts its NUL: /a is sent as 00 03 2F
        // 61 00, so Length is 5 and the prefix is 3. The test for 3 keeps Length - 2 from wrapping
        // and leaves room for at least the NUL.
        if (Length < 3 || StandInWire::Get16(Payload) != Length - 2)
            return Refuse(StandIn::rfBadPayload);
        const auto Path = PathOf(Payload + 2, Length - 2);
        if (!Path)
            return Refuse(StandIn::rfBadPayload);
        const StandIn::TRefusal R = Disk->MakeDir(*Path);
        return R == StandIn::rfNone ? QueueReply(rcSuccess, nullptr, 0) : Refuse(R);
    }
    case rcTurbo:
        // The exact length keeps Payload[3] inside the payload.
        if (Length != 4)
            return Refuse(StandIn::rfBadPayload);
        Turbo = Payload[3] != 0;
        return QueueReply(rcSuccess, nullptr, 0);
    // Gets no reply; the waiting replies and any listing have been dropped by this point.
    case rcReset:
        Trace.Line([] { return "reset"; });
        return;
    default:
        return Refuse(StandIn::rfUnknownCommand);
    }
}

// Returns 1 when the device has taken the command, even if it refuses it: the refusal is read
// later as a frame.
int32_t TStandIn::CommandSend(uint32_t Command, const uint8_t* Payload, uint32_t Length)
{
    std::lock_guard<std::mutex> Guard(Lock);
    // The frame header takes 8 bytes, so 65527 payload bytes are the most that the 16-bit length
    // can count.
    if (!Open || (Length > 0 && !Payload) || Length > 0xFFFF - 8)
        return 0;
    // Replies the program did not fetch are dropped, so its next read belongs to this command.
    Replies.clear();
    Handle(Command, Payload, Length);
    return 1;
}

// Takes one whole frame: bytes 0-1 hold the total length, 2-3 the CRC, 4-7 the command and the
// rest the payload. A 4-byte payload gives length 12, with the CRC taken over the last 8 bytes.
int32_t TStandIn::FrameWrite(const uint8_t* Frame, uint32_t Length)
{
    // The length test comes before the header is read, as a shorter buffer does not hold all its
    // fields.
    if (!Frame || Length < 8 || StandInWire::Get16(Frame) != Length ||
        StandInWire::Get16(Frame + 2) != StandInWire::Crc16(Frame + 4, Length - 4))
        return 0;
    return CommandSend(StandInWire::Get32(Frame + 4), Frame + 8, Length - 8);
}

int32_t TStandIn::Read(uint8_t* Buffer, uint32_t MaxLength, std::string& Data)
{
    std::vector<uint8_t> Frame;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        if (!Replies.empty()) {
            Frame = std::move(Replies.front());
            Replies.pop_front();
            // Each reply uses up one fault at most, in this order: with NoReply 1 and CrcBad 1,
            // the first reply is lost and the second arrives with a wrong CRC.
            if (Control.NoReply > 0) {
                --Control.NoReply;
                Frame.clear();
            } else if (Control.CrcBad > 0) {
                --Control.CrcBad;
                // Flips one bit in the low byte of the CRC field, so the check fails though the
                // payload is intact.
                Frame[3] ^= 0x01;
            } else if (Control.Short > 0) {
                --Control.Short;
                // The length field keeps its value, so the frame is one byte shorter than it says.
                Frame.pop_back();
            }
        }
    }
    // A reply lost on purpose looks just like none at all. The sleep is outside Lock, so other
    // calls go on meanwhile.
    if (Frame.empty() || !Buffer) {
        std::this_thread::sleep_for(ReadTimeout);
        return 0;
    }
    // A frame longer than MaxLength is cut, and the rest is not kept for the next read.
    const size_t Count = std::min<size_t>(Frame.size(), MaxLength);
    std::memcpy(Buffer, Frame.data(), Count);
    if (Trace.On())
        Data = StandInWire::Hex(Frame.data(), Count);
    return static_cast<int32_t>(Count);
}

// Lock is held from the Busy test until StartTransfer sets Busy, so two callers cannot both start
// a copy. A 1 means started; the outcome comes as a message.
int32_t TStandIn::StartSend(const char* ReceiverPath, const char* PcPath, const ZivodSink* Window,
                            uint32_t MessageId)
{
    std::lock_guard<std::mutex> Guard(Lock);
    if (!Open || Busy || !Window || !ReceiverPath || !PcPath)
        return 0;
    std::error_code Ec;
    const fs::path Source(PcPath);
    // Opening the file shows that it can be read, so an unreadable one is refused now and not by
    // the end message.
    if (!fs::is_regular_file(Source, Ec) || !std::ifstream(Source, std::ios::binary))
        return 0;
    const auto Target = Disk->Resolve(ReceiverPath, false);
    // The folder must exist already and the target must not be a folder; an existing file is
    // accepted and will be replaced.
    if (!Target || Disk->IsRoot(*Target) || !fs::is_directory(Target->parent_path(), Ec) ||
        fs::is_directory(*Target, Ec))
        return 0;
    return StartTransfer(TTransfer{Source, *Target, *Window, MessageId, false, 0});
}

int32_t TStandIn::StartReceive(const char* PcPath, const char* ReceiverPath, const ZivodSink* Window,
                               uint32_t MessageId)
{
    std::lock_guard<std::mutex> Guard(Lock);
    if (!Open || Busy || !Window || !ReceiverPath || !PcPath || !*PcPath)
        return 0;
    std::error_code Ec;
    const auto Source = Disk->Resolve(ReceiverPath, false);
    if (!Source || !fs::is_regular_file(*Source, Ec))
        return 0;
    // A bare name such as a.ts has an empty parent path, which would fail the folder test; the
    // absolute path has a real one.
    const fs::path Target = fs::absolute(fs::path(PcPath), Ec);
    if (Ec || !fs::is_directory(Target.parent_path(), Ec) || fs::is_directory(Target, Ec))
        return 0;
    // A read-only file is not replaced, as the PC's own file access refuses it.
    const fs::file_status Existing = fs::status(Target, Ec);
    // The final rename needs write access to the folder, not to the file, so the file's own bits
    // are tested here: mode 0444 has none of them and is refused, 0644 has one and passes.
    constexpr fs::perms AnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_regular_file(Existing) && (Existing.permissions() & AnyWrite) == fs::perms::none)
        return 0;
    return StartTransfer(TTransfer{*Source, Target, *Window, MessageId, false, 0});
}

// Needs Lock, with Busy false.
int32_t TStandIn::StartTransfer(TTransfer Job)
{
    if (Worker.joinable())
        Worker.join();  // the last transfer has posted its end already
    ++TransfersSinceControl;
    // The count starts at 1, so XferFail 2 fails the second transfer after a control change and 0
    // fails none.
    Job.FailHalfway = Control.XferFail == TransfersSinceControl;
    Job.Rate = Control.Rate;
    Busy = true;
    // An unplugging while no copy ran may have left this set, which would stop the new copy at its
    // first chunk.
    AbortTransfer = false;
    TransferPercent = 0;
    Worker = std::thread(&TStandIn::RunTransfer, this, Job);
    return 1;
}

void TStandIn::RunTransfer(TTransfer Job)
{
    const bool Ok = Copy(Job);
    {
        std::lock_guard<std::mutex> Guard(Lock);
        // Cleared before the end message, so a handler that calls Cancel gets 0 and does not try
        // to join the thread it runs on.
        Busy = false;
    }
    // The message goes out for failed and cancelled copies as well, with 0 as its last value.
    Post(Job.Sink, ZIVOD_WM_COMMAND, Job.MessageId, Ok ? 1 : 0,
         [&] { return "done " + std::to_string(Job.MessageId) + (Ok ? " 1" : " 0"); });
}

// Copies into a temporary file and renames it at the end, so the target holds either its old
// content or the complete new one.
bool TStandIn::Copy(const TTransfer& Job)
{
    std::error_code Ec;
    // The size is fixed here: bytes added to the source later are not copied, and a source that
    // shrinks ends in a short read and a failure.
    const uint64_t Size = fs::file_size(Job.Source, Ec);
    std::FILE* In = Ec ? nullptr : std::fopen(Job.Source.c_str(), "rb");
    if (!In)
        return false;
    // A name of our own beside the target, so a file of the user is never
    // taken for the temporary one.
    fs::path Temp;
    int Fd = -1;
    // O_EXCL refuses a name already in use, and the next try has a new counter. The limit ends the
    // loop when the folder takes no new file at all.
    for (int Try = 0; Fd < 0 && Try < 100; ++Try) {
        Temp = Job.Target.parent_path() / (".zivod-" + std::string(BuildId) + "-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(++TempCounter) + ".part");
        Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    }
    // Once this succeeds, closing Out closes Fd as well.
    std::FILE* Out = Fd >= 0 ? ::fdopen(Fd, "wb") : nullptr;
    if (!Out) {
        if (Fd >= 0)
            ::close(Fd);
        std::fclose(In);
        return false;
    }
    if (Size == 0)
        TransferPercent = 100;

    // A paced copy moves about a twentieth of a second's bytes at a time: at 1000000 bytes per
    // second that is 50000. The lower limit of 4096 applies below 81920 bytes per second.
    size_t Chunk = Job.Rate == 0 ? (1u << 20) : std::clamp<size_t>(Job.Rate / 20, 4096, 1u << 20);
    // Chunks of at most half the file let the loop stop near the middle: 10 bytes go in chunks of
    // 5, and the copy fails after the first. The minimum of 1 keeps a one-byte file from a chunk
    // of 0, with which Done would never move.
    if (Job.FailHalfway)
        Chunk = std::min<size_t>(Chunk, std::max<uint64_t>(Size / 2, 1));
    std::vector<char> Buffer(Chunk);
    const auto Start = std::chrono::steady_clock::now();
    uint64_t Done = 0;
    bool Ok = true;
    // An empty source skips the loop, so the division by Size below never meets 0.
    while (Ok && Done < Size) {
        const size_t Want = static_cast<size_t>(std::min<uint64_t>(Chunk, Size - Done));
        const size_t Got = std::fread(Buffer.data(), 1, Want, In);
        Ok = Got == Want && std::fwrite(Buffer.data(), 1, Got, Out) == Got;
        Done += Got;
        // Held at 99 even when the last byte is written, as the file is not in place before the
        // rename.
        TransferPercent = static_cast<int32_t>(std::min<uint64_t>(Done * 100 / Size, 99));
        if (Job.FailHalfway && Done * 2 >= Size)
            Ok = false;
        if (Job.Rate != 0 && Ok) {
            // Counted from Start and not from the last chunk, so delays do not add up: at 1000000
            // bytes per second, 50000 bytes are due at 50 ms and 100000 at 100 ms.
            const auto Due = Start + std::chrono::microseconds(Done * 1000000 / Job.Rate);
            std::unique_lock<std::mutex> Guard(Lock);
            // Lock is released during the wait, and an abort ends the wait early.
            TransferWake.wait_until(Guard, Due, [this] { return AbortTransfer.load(); });
        }
        if (AbortTransfer)
            Ok = false;
    }
    // The fclose stands first so that it runs even after a failure. It also writes out what is
    // still buffered, so a full disk may show only here.
    Ok = std::fclose(Out) == 0 && Ok;
    std::fclose(In);
    if (Ok) {
        // Both names are in one folder, so this replaces an existing target in one step with no
        // second copy.
        fs::rename(Temp, Job.Target, Ec);
        Ok = !Ec;
    }
    if (!Ok) {
        fs::remove(Temp, Ec);
        return false;
    }
    TransferPercent = 100;
    return true;
}

// Returns 1 when a copy was running, not when it was stopped: one that was just finishing may
// still report success. The end message has been posted by the time this returns.
int32_t TStandIn::Cancel()
{
    std::thread Running;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        if (!Busy)
            return 0;
        AbortTransfer = true;
        // Taken out under Lock but joined after its release, because the worker needs Lock to
        // clear Busy and would otherwise never end.
        Running = std::move(Worker);
    }
    TransferWake.notify_all();
    Running.join();
    return 1;
}

template <typename T>
std::string Num(T V)
{
    return std::to_string(V);
}

std::string CommandName(uint32_t C)
{
    char S[16];
    std::snprintf(S, sizeof S, "0x%04X", static_cast<unsigned>(C));
    return S;
}

}  // namespace

// The entry points; each leaves one trace line.

ZIVOD_EXPORT int32_t InitDevice(void)
{
    // The call comes before the trace line because Init is what opens the trace file.
    const int32_t R = Self().Init();
    Self().Trace.Line([&] { return "InitDevice() = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t DeviceArrival(const char* Name)
{
    const int32_t R = Self().DeviceArrival(Name);
    Self().Trace.Line([&] { return "DeviceArrival(" + Quoted(Name) + ") = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t DeviceRemoval(const char* Name)
{
    // The name is only traced; whichever device is open gets closed.
    const int32_t R = Self().DeviceRemoval();
    Self().Trace.Line([&] { return "DeviceRemoval(" + Quoted(Name) + ") = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t GetDeviceVidPid(uint32_t* VendorId, uint32_t* ProductId)
{
    const int32_t R = Self().GetDeviceVidPid(VendorId, ProductId);
    Self().Trace.Line([&] { return "GetDeviceVidPid() = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t StartPnpNotice(const ZivodSink* Window)
{
    const int32_t R = Self().StartPnpNotice(Window);
    Self().Trace.Line([&] { return std::string("StartPnpNotice(") + (Window ? "sink" : "NULL") + ") = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t TryDeviceOpen(void)
{
    const int32_t R = Self().TryDeviceOpen();
    Self().Trace.Line([&] { return "TryDeviceOpen() = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t GetDeviceVersion(uint16_t* Version)
{
    const int32_t R = Self().GetDeviceVersion(Version);
    Self().Trace.Line([&] { return "GetDeviceVersion() = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t UsbWrite(const void* Frame, uint32_t Length)
{
    const int32_t R = Self().FrameWrite(static_cast<const uint8_t*>(Frame), Length);
    Self().Trace.Line([&] { return "UsbWrite(" + Hex(Frame, Length) + ", " + Num(Length) + ") = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t UsbRead(void* Buffer, uint32_t MaxLength)
{
    // Filled only while tracing, and left empty when no frame was read.
    std::string Data;
    const int32_t R = Self().Read(static_cast<uint8_t*>(Buffer), MaxLength, Data);
    Self().Trace.Line([&] { return "UsbRead(" + Num(MaxLength) + ") = " + Num(R) + (Data.empty() ? "" : " " + Data); });
    return R;
}

ZIVOD_EXPORT int32_t UsbCommandSend(uint32_t Command, const void* Payload, uint32_t Length)
{
    const int32_t R = Self().CommandSend(Command, static_cast<const uint8_t*>(Payload), Length);
    Self().Trace.Line([&] {
        return "UsbCommandSend(" + CommandName(Command) + ", " + (Length ? Hex(Payload, Length) : "-") + ", " +
               Num(Length) + ") = " + Num(R);
    });
    return R;
}

ZIVOD_EXPORT uint32_t GetCrc16(const void* Data, uint32_t Length)
{
    // Null gives 0, which is also the CRC of no bytes, as the initial value is 0.
    const uint32_t R = Data ? StandInWire::Crc16(static_cast<const uint8_t*>(Data), Length) : 0;
    Self().Trace.Line([&] { return "GetCrc16(" + Hex(Data, Length) + ", " + Num(Length) + ") = " + Num(R); });
    return R;
}

// The byte helpers: one macro per width keeps the seven alike.
#define ZIVOD_GETTER(Name, Width, Fn)                                                     \
    ZIVOD_EXPORT uint32_t Name(const void* Address)                                       \
    {                                                                                     \
        const uint32_t R = Address ? Fn(static_cast<const uint8_t*>(Address)) : 0;       \
        Self().Trace.Line([&] { return #Name "(" + Hex(Address, Width) + ") = " + Num(R); }); \
        return R;                                                                         \
    }
// A null Address writes nothing, but the call is still traced.
#define ZIVOD_SETTER(Name, Fn)                                                            \
    ZIVOD_EXPORT void Name(void* Address, uint32_t Value)                                 \
    {                                                                                     \
        if (Address)                                                                      \
            Fn(static_cast<uint8_t*>(Address), Value);                                    \
        Self().Trace.Line([&] { return #Name "(" + Num(Value) + ")"; });                  \
    }

// The width is the number of bytes the trace shows and must match what the function reads.
// Get24bit on 01 02 03 returns 66051.
ZIVOD_GETTER(Get16bit, 2, StandInWire::Get16)
ZIVOD_GETTER(Get24bit, 3, StandInWire::Get24)
ZIVOD_GETTER(Get32bit, 4, StandInWire::Get32)
ZIVOD_SETTER(Put16bit, StandInWire::Put16)
ZIVOD_SETTER(Put24bit, StandInWire::Put24)
ZIVOD_SETTER(Put32bit, StandInWire::Put32)

ZIVOD_EXPORT int32_t ExtractMjd(uint32_t Mjd, uint16_t* Year, uint8_t* Month, uint8_t* Day, uint8_t* WeekDay)
{
    // All four outputs are needed; with one missing, none is written.
    if (!Year || !Month || !Day || !WeekDay)
        return 0;
    int Y = 0, M = 0, D = 0, W = 0;
    // Day 51544 gives 2000-01-01 and weekday 6, a Saturday.
    StandInWire::ExtractMjd(Mjd, Y, M, D, W);
    *Year = static_cast<uint16_t>(Y);
    *Month = static_cast<uint8_t>(M);
    *Day = static_cast<uint8_t>(D);
    *WeekDay = static_cast<uint8_t>(W);
    Self().Trace.Line(
        [&] { return "ExtractMjd(" + Num(Mjd) + ") = " + Num(Y) + "-" + Num(M) + "-" + Num(D) + " " + Num(W); });
    return 1;
}

ZIVOD_EXPORT uint32_t MakeMjd(uint16_t Year, uint8_t Month, uint8_t Day)
{
    const uint32_t R = StandInWire::MakeMjd(Year, Month, Day);
    Self().Trace.Line(
        [&] { return "MakeMjd(" + Num(Year) + ", " + Num(int{Month}) + ", " + Num(int{Day}) + ") = " + Num(R); });
    return R;
}

// The target comes first here and in UsbTaskFileReceive, so the two paths swap places between
// them.
ZIVOD_EXPORT int32_t UsbTaskFileSend(const char* ReceiverPath, const char* PcPath, const ZivodSink* Window,
                                     uint32_t MessageId)
{
    const int32_t R = Self().StartSend(ReceiverPath, PcPath, Window, MessageId);
    Self().Trace.Line([&] {
        return "UsbTaskFileSend(" + Quoted(ReceiverPath) + ", " + Quoted(PcPath) + ", " + (Window ? "sink" : "NULL") +
               ", " + Num(MessageId) + ") = " + Num(R);
    });
    return R;
}

ZIVOD_EXPORT int32_t UsbTaskFileReceive(const char* PcPath, const char* ReceiverPath, const ZivodSink* Window,
                                        uint32_t MessageId)
{
    const int32_t R = Self().StartReceive(PcPath, ReceiverPath, Window, MessageId);
    Self().Trace.Line([&] {
        return "UsbTaskFileReceive(" + Quoted(PcPath) + ", " + Quoted(ReceiverPath) + ", " +
               (Window ? "sink" : "NULL") + ", " + Num(MessageId) + ") = " + Num(R);
    });
    return R;
}

// Resuming a transfer at a position is not offered: always refused.
ZIVOD_EXPORT int32_t UsbTaskFileSendPosi(const char* ReceiverPath, const char* PcPath, const ZivodSink*,
                                         uint32_t MessageId, uint64_t Position)
{
    Self().Trace.Line([&] {
        return "UsbTaskFileSendPosi(" + Quoted(ReceiverPath) + ", " + Quoted(PcPath) + ", sink, " + Num(MessageId) +
               ", " + Num(Position) + ") = 0";
    });
    // No transfer starts, so no end message follows.
    return 0;
}

ZIVOD_EXPORT int32_t UsbTaskFileReceivePosi(const char* PcPath, const char* ReceiverPath, const ZivodSink*,
                                            uint32_t MessageId, uint64_t Position)
{
    Self().Trace.Line([&] {
        return "UsbTaskFileReceivePosi(" + Quoted(PcPath) + ", " + Quoted(ReceiverPath) + ", sink, " +
               Num(MessageId) + ", " + Num(Position) + ") = 0";
    });
    return 0;
}

ZIVOD_EXPORT int32_t UsbTaskGetPercent(void)
{
    // Read without Lock, so polling does not wait for other calls. The value stays after a
    // transfer has ended, until the next one starts.
    const int32_t R = Self().Percent();
    Self().Trace.Line([&] { return "UsbTaskGetPercent() = " + Num(R); });
    return R;
}

ZIVOD_EXPORT int32_t UsbTaskCancel(void)
{
    const int32_t R = Self().Cancel();
    Self().Trace.Line([&] { return "UsbTaskCancel() = " + Num(R); });
    return R;
}

// Every entry point has the type the program binds it with.
static_assert(std::is_same_v<decltype(&InitDevice), ZivodInitDeviceFn>);
// These compare whole signatures, so a changed parameter stops the build instead of showing up as
// a wrong call at run time.
static_assert(std::is_same_v<decltype(&DeviceArrival), ZivodDeviceArrivalFn>);
static_assert(std::is_same_v<decltype(&DeviceRemoval), ZivodDeviceRemovalFn>);
static_assert(std::is_same_v<decltype(&GetDeviceVidPid), ZivodGetDeviceVidPidFn>);
static_assert(std::is_same_v<decltype(&StartPnpNotice), ZivodStartPnpNoticeFn>);
static_assert(std::is_same_v<decltype(&TryDeviceOpen), ZivodTryDeviceOpenFn>);
static_assert(std::is_same_v<decltype(&GetDeviceVersion), ZivodGetDeviceVersionFn>);
static_assert(std::is_same_v<decltype(&UsbWrite), ZivodUsbWriteFn>);
static_assert(std::is_same_v<decltype(&UsbRead), ZivodUsbReadFn>);
static_assert(std::is_same_v<decltype(&UsbCommandSend), ZivodUsbCommandSendFn>);
static_assert(std::is_same_v<decltype(&GetCrc16), ZivodGetCrc16Fn>);
static_assert(std::is_same_v<decltype(&Get16bit), ZivodGet16bitFn>);
static_assert(std::is_same_v<decltype(&Put16bit), ZivodPut16bitFn>);
static_assert(std::is_same_v<decltype(&Get24bit), ZivodGet24bitFn>);
static_assert(std::is_same_v<decltype(&Put24bit), ZivodPut24bitFn>);
static_assert(std::is_same_v<decltype(&Get32bit), ZivodGet32bitFn>);
static_assert(std::is_same_v<decltype(&Put32bit), ZivodPut32bitFn>);
static_assert(std::is_same_v<decltype(&ExtractMjd), ZivodExtractMjdFn>);
static_assert(std::is_same_v<decltype(&MakeMjd), ZivodMakeMjdFn>);
static_assert(std::is_same_v<decltype(&UsbTaskFileSend), ZivodUsbTaskFileSendFn>);
static_assert(std::is_same_v<decltype(&UsbTaskFileSendPosi), ZivodUsbTaskFileSendPosiFn>);
static_assert(std::is_same_v<decltype(&UsbTaskGetPercent), ZivodUsbTaskGetPercentFn>);
static_assert(std::is_same_v<decltype(&UsbTaskCancel), ZivodUsbTaskCancelFn>);
static_assert(std::is_same_v<decltype(&UsbTaskFileReceive), ZivodUsbTaskFileReceiveFn>);
static_assert(std::is_same_v<decltype(&UsbTaskFileReceivePosi), ZivodUsbTaskFileReceivePosiFn>);
