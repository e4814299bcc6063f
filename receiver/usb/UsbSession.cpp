// The device session: the hidden window, device detection and polling, the
// connect sequence and the asynchronous transfers.
#include "UsbSession.h"

#include "ApplicationError.h"
#include "AnsiText.h"
#include "MessagePump.h"
#include "UsbMasks.h"
#include "UsbPackets.h"
#include "ZivodUSB.h"

#include <QObject>
#include <QTimerEvent>

using namespace UsbPackets;

namespace {

constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t cmDeviceConnected = 3000;
constexpr uint32_t cmDeviceRemoved = 3001;
constexpr uint32_t cmSendDone = 4000;
constexpr uint32_t cmReceiveDone = 4001;
constexpr uintptr_t PollTimerIdentifier = 1;

}  // namespace

// The hidden message window: the target of the library's queued calls and of
// the polling timer, living on the window thread.
class THiddenWindow : public QObject {
public:
    explicit THiddenWindow(TUsbSession* Owner) : Session(Owner) {}

protected:
    void timerEvent(QTimerEvent* Event) override
    {
        TWindowMessage M;
        M.Msg = WM_TIMER;
        M.WParam = Event->timerId() == Session->QtTimerId ? PollTimerIdentifier : 0;
        Session->MainWndProc(M);
    }

private:
    TUsbSession* Session;
};

TUsbSession::TUsbSession(std::shared_ptr<TZivodDll> Library, TEvents TheEvents)
    : Dll(std::move(Library)), Events(std::move(TheEvents))
{
    if (!Dll)
        Dll = std::make_shared<TZivodDll>(QString(), QString());
    Wire = Dll->Wire();
    Pump::HandleMessages();
    FDllLoaded = Dll->Loaded();
    FHandle = std::make_unique<THiddenWindow>(this);
    FWindowSink = WindowSink::Register(FHandle.get(), [this](TWindowMessage& M) { MainWndProc(M); });
    if (FDllLoaded)
        Dll->InitDevice();
}

TUsbSession::~TUsbSession()
{
    // A transfer that still runs is stopped before its locks go away; the
    // library answers once its worker has ended.
    if (FCopying) {
        Dll->UsbTaskCancel();
        FCopying = false;
        WindowSink::Unregister(FTransferSink);
        ReleaseTransferLocks();
    }
    StopPollingTimer();
    WindowSink::Unregister(FWindowSink);
    FHandle.reset();
}

void TUsbSession::Fire(const std::function<void()>& Event)
{
    if (Event)
        Event();
}

void TUsbSession::MainWndProc(TWindowMessage& Message)
{
    try {
        WndProc(Message);
    } catch (const std::exception& E) {
        AppError::Show(E.what());
    } catch (...) {
        AppError::Show("Unknown error");
    }
}

void TUsbSession::WndProc(TWindowMessage& Message)
{
    switch (Message.Msg) {
    case ZIVOD_WM_DEVICECHANGE:
        WMDeviceChange(Message);
        break;
    case ZIVOD_WM_COMMAND:
        WMCommand(Message);
        break;
    case WM_TIMER:
        WMTimer(Message);
        break;
    default:
        break;  // nothing else reaches this window
    }
}

void TUsbSession::SendCommandToWindow(uint32_t Id)
{
    TWindowMessage M;
    M.Msg = ZIVOD_WM_COMMAND;
    M.WParam = Id;
    MainWndProc(M);
}

void TUsbSession::StartNotifyDevice()
{
    if (!FDllLoaded)
        throw EPvrError(ecNoDll, TextDllNotFound);
    if (!FHandle)
        throw EPvrError(ecNoHandle, TextNoHandle);
    if (FNotifyStarted)
        throw EPvrError(ecNotifyStarted, TextNotifyStarted);
    Fire(Events.BeforeNotifyDevice);
    if (Dll->StartPnpNotice(&FWindowSink) != 0) {
        FNotifyStarted = true;
        SendCommandToWindow(cmDeviceConnected);
        return;
    }
    FNotifyStarted = true;
    Fire(Events.TryNotifyDevice);
    StartPollingTimer();
}

void TUsbSession::StartPollingTimer()
{
    if (FTimerId != 0)
        return;
    FTimerId = 1;
    QtTimerId = FHandle->startTimer(FPollInterval);
    if (QtTimerId == 0) {
        FTimerId = 0;
        throw EOutOfResources("Not enough timers available");
    }
}

void TUsbSession::StopPollingTimer()
{
    if (FTimerId == 0)
        return;
    if (FHandle && QtTimerId != 0)
        FHandle->killTimer(QtTimerId);
    QtTimerId = 0;
    FTimerId = 0;
}

void TUsbSession::WMDeviceChange(TWindowMessage& Message)
{
    if (!Message.HasDeviceInterface || Message.DeviceType != ZIVOD_DBT_DEVTYP_DEVICEINTERFACE)
        return;
    if (Message.WParam == ZIVOD_DBT_DEVICEARRIVAL) {
        if (Dll->DeviceArrival(Message.DeviceName.c_str()) != 0)
            SendCommandToWindow(cmDeviceConnected);
    } else if (Message.WParam == ZIVOD_DBT_DEVICEREMOVECOMPLETE) {
        SendCommandToWindow(cmDeviceRemoved);
        Dll->DeviceRemoval(Message.DeviceName.c_str());
    }
}

void TUsbSession::WMTimer(TWindowMessage& Message)
{
    if (Message.WParam != PollTimerIdentifier)
        return;
    if (Dll->TryDeviceOpen() != 0 && Dll->DeviceArrival(nullptr) != 0)
        SendCommandToWindow(cmDeviceConnected);
}

void TUsbSession::WMCommand(TWindowMessage& Message)
{
    switch (Message.WParam & 0xFFFF) {
    case cmDeviceConnected:
        ConnectSequence();
        break;
    case cmDeviceRemoved:
        FConnected = false;
        FVendorId = FProductId = 0;
        FVersion = 0;
        if (FCopying)
            EndTransfer(false);
        Fire(Events.DeviceRemoved);
        StartPollingTimer();
        break;
    case cmSendDone:
    case cmReceiveDone:
        // Only the running transfer's own completion counts; a late one for
        // a transfer that already ended is dropped.
        if (FCopying && Message.TransferId != 0 && Message.TransferId == FTransferId)
            EndTransfer(Message.LParam == 1);
        break;
    default:
        break;
    }
}

void TUsbSession::ConnectSequence()
{
    FConnected = true;
    StopPollingTimer();
    bool Ok = ReadVidPid(FVendorId, FProductId);
    if (Ok)
        Ok = ReadVersion(FVersion);
    if (Ok) {
        SetTurboMode(FTurboMode);
        Fire(Events.AfterNotifyDevice);
        return;
    }
    DeviceGone();
    throw EPvrError(ecNotConnected, TextCanNotConnect);
}

void TUsbSession::DeviceGone()
{
    FConnected = false;
    FVendorId = FProductId = 0;
    FVersion = 0;
    if (FCopying)
        EndTransfer(false);
}

bool TUsbSession::ReadVidPid(uint32_t& VendorId, uint32_t& ProductId)
{
    VendorId = ProductId = 0;
    if (!FConnected)
        return false;
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    for (int Tries = FAttemptRetry + 1; FConnected && Tries > 0; --Tries) {
        uint32_t V = 0, P = 0;
        if (Dll->GetDeviceVidPid(&V, &P) != 0) {
            VendorId = V;
            ProductId = P;
            return true;
        }
    }
    return false;
}

bool TUsbSession::ReadVersion(uint16_t& Version)
{
    Version = 0;
    if (!FConnected)
        return false;
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    for (int Tries = FAttemptRetry + 1; FConnected && Tries > 0; --Tries) {
        uint16_t V = 0;
        if (Dll->GetDeviceVersion(&V) != 0) {
            Version = V;
            return true;
        }
    }
    return false;
}

std::string TUsbSession::ToReceiverPath(const std::string& Path) const
{
    return UsbMasks::ToReceiverPath(Path, FCurrentDir);
}

bool TUsbSession::CopyFile(const std::string& Src, const std::string& Dst)
{
    if (!FConnected)
        return false;
    const auto IsReceiver = [this](const std::string& P) { return !P.empty() && P[0] == FDriveChar; };
    const bool Receive = IsReceiver(Src);
    if (Receive == IsReceiver(Dst))
        return false;
    const std::string ReceiverPath = ToReceiverPath(Receive ? Src : Dst);
    const std::string PcPath = Ansi::ToHostPath(Receive ? Dst : Src).string();

    CommandLock.lock();
    DeleteLock.lock();
    CurrentDirLock.lock();
    CopyLock.lock();
    FCopying = true;
    FTransferId = ++LastTransferId;
    FTransferSink = WindowSink::Register(
        FHandle.get(), [this](TWindowMessage& M) { MainWndProc(M); }, FTransferId);
    Fire(Events.BeforeCopyFile);
    // The event's handler may have let a removal end the transfer already.
    if (!FCopying)
        return false;
    const int32_t Started =
        Receive ? Dll->UsbTaskFileReceive(PcPath.c_str(), ReceiverPath.c_str(), &FTransferSink, cmReceiveDone)
                : Dll->UsbTaskFileSend(ReceiverPath.c_str(), PcPath.c_str(), &FTransferSink, cmSendDone);
    if (Started != 0)
        return true;
    FCopying = false;
    WindowSink::Unregister(FTransferSink);
    ReleaseTransferLocks();
    return false;
}

void TUsbSession::ReleaseTransferLocks()
{
    CopyLock.unlock();
    CurrentDirLock.unlock();
    DeleteLock.unlock();
    CommandLock.unlock();
}

void TUsbSession::EndTransfer(bool Success)
{
    FCopying = false;
    WindowSink::Unregister(FTransferSink);
    ReleaseTransferLocks();
    Fire(Success ? Events.AfterCopyFile : Events.CopyFileFailed);
}

int TUsbSession::GetTaskPercent() { return FConnected ? Dll->UsbTaskGetPercent() : 0; }

void TUsbSession::SetAttemptRetry(uint8_t Value)
{
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    FAttemptRetry = Value;
}
