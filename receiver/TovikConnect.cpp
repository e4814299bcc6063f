// Opening, proving and closing the link to the receiver, and its keep-alive.
#include "Tovik.h"

#include "ApplicationError.h"
#include "KofUtil.h"
#include "LinkState.h"
#include "MessagePump.h"
#include "WinInetFtpClient.h"
#include "ZivodFTP.h"
#include "ZivodUSB.h"

#include <QCoreApplication>
#include <QTimer>

#include <climits>

using Link::State;

namespace {

// Brings up the link to the receiver, proves it by asking for a known folder, keeps an FTP session
// alive and closes the link again. Connect runs the steps in order: CreateDrivers builds the
// transport for the mode, OpenConnection opens it and CheckCommunication tests it. A USB link that
// fails to open or to answer gets one more round with the other DLL. The steps share the state
// from State(), where Connected marks an open link and Transport carries the receiver operations.
const char* const TestFolder = "#:\\TProgramFiles";
constexpr qint64 UsbOpenWaitMs = 3000;

}  // namespace

// The mode goes into the shared state first because the inner steps read it from there, not from a
// parameter. Demo mode passes every step without a transport, so it returns true while Connected
// stays false.
bool TTovik::Connect(TConnectionMode Mode, bool TestMode, const std::string& Server, const std::string& User,
                     const std::string& Password, int Port, bool UseVista, int KeepAliveSecs)
{
    Link::TLinkState& L = State();
    L.Connected = false;
    L.ConnectionMode = Mode;
    L.LinkTestMode = TestMode;
    L.ConnectCalled = true;

    if (!CreateDrivers(UseVista)) {
        ReportStatus(2, "Error: Drivers failed to initialise correctly");
        return false;
    }
    ReportStatus(4, "Drivers initialised correctly");

    Pump::HandleMessages();
    bool Ok = OpenConnection(Server, User, Password, Port);
    Pump::HandleMessages();
    if (Ok)
        Ok = CheckCommunication();

    // One retry only, with the DLL flipped: a call with UseVista true tries the Vista DLL first,
    // then the XP one. Drivers that could not be created in the first round have already returned
    // above and get no second round.
    if (!Ok && L.ConnectionMode == TConnectionMode::Usb) {
        ReportStatus(2, UseVista ? "Failed to establish USB connection with Vista DLL - will try the XP DLL"
                                 : "Failed to establish USB connection with XP DLL - will try the Vista DLL");
        // Matters when the device was opened but failed the check: this releases the transport and
        // clears Connected. After a failed opening Connected is already false and the call returns
        // at once.
        CloseConnection();
        UseVista = !UseVista;
        Ok = CreateDrivers(UseVista);
        if (Ok)
            Ok = OpenConnection(Server, User, Password, Port);
        if (Ok)
            Ok = CheckCommunication();
    }
    if (!Ok && L.ConnectionMode == TConnectionMode::Usb) {
        ReportStatus(2, "Error: Unable to find Zivod - check Zivod is on, USB cable connected, and VERIDE has been "
                        "closed");
        SetHelpText("If you correct the problem installation will proceed");
    }
    Pump::HandleMessages();

    if (Ok && L.LinkTestMode && !DirectoryExists(TestFolder))
        CreateDir(TestFolder);
    if (Ok && L.ConnectionMode == TConnectionMode::Ftp) {
        // Clamped so that the product in milliseconds fits an int: with a 32-bit int the limit is
        // 2147483 seconds, giving 2147483000. A value of 30 gives 30000, and -5 becomes 0, which
        // stops the timer.
        const int Secs = KeepAliveSecs < 0 ? 0 : (KeepAliveSecs > INT_MAX / 1000 ? INT_MAX / 1000 : KeepAliveSecs);
        KeepAliveTimer->setInterval(Secs * 1000);
        // A zero interval means no keep-alive here, not one at every turn.
        if (Secs > 0)
            KeepAliveTimer->start();
        else
            KeepAliveTimer->stop();
    }
    return Ok;
}

// Needs ConnectionMode set beforehand. For USB and FTP, true means that Transport is ready to be
// opened, not that the receiver has been reached; on failure whatever was built is released again.
bool TTovik::CreateDrivers(bool UseVista)
{
    Link::TLinkState& L = State();
    // Whatever an earlier attempt left goes first: a transport still polling
    // for the device or a session still logged on would stand in the way.
    Link::ReleaseTransports();

    if (L.ConnectionMode == TConnectionMode::Usb) {
        try {
            // The DLL is chosen before the driver object is created; DllLoaded below then tells
            // whether that choice was found.
            SelectDriverDll(UseVista);
            L.UsbEventHandler = std::make_unique<Link::TEventHandler>();
            Link::ReleaseTransportsWithTheApplication();
            L.UsbReceiver = std::make_unique<TZivodUSB>();
            TZivodUSB* Usb = L.UsbReceiver.get();
            Link::TEventHandler* Handler = L.UsbEventHandler.get();
            // Connected before OpenUsb starts looking for the device, so no arrival is missed. The
            // last two signals carry the end of a transfer, which TransferFile waits for.
            connect(Usb, &TZivodUSB::OnBeforeNotifyDevice, Handler, &Link::TEventHandler::DetectingDevice);
            connect(Usb, &TZivodUSB::OnTryNotifyDevice, Handler, &Link::TEventHandler::WaitingForDevice);
            connect(Usb, &TZivodUSB::OnAfterNotifyDevice, Handler, &Link::TEventHandler::DeviceFound);
            connect(Usb, &TZivodUSB::OnAfterCopyFile, Handler, &Link::TEventHandler::CopyDone);
            connect(Usb, &TZivodUSB::OnCopyFileFailed, Handler, &Link::TEventHandler::CopyFailed);
        } catch (...) {
            Link::ReleaseTransports();
            ReportStatus(2, "Error: USB Create exception failure");
            return false;
        }
        if (!L.UsbReceiver->DllLoaded()) {
            Link::ReleaseTransports();
            ReportStatus(2, "Error: Cannot find chosen DLL file");
            return false;
        }
        // Made last, since it takes a plain pointer to the driver object, which stays owned by the
        // link state.
        L.Transport = Link::MakeUsbTransport(L.UsbReceiver.get());
        return true;
    }
    if (L.ConnectionMode == TConnectionMode::Ftp) {
        try {
            Link::ReleaseTransportsWithTheApplication();
            L.FtpClient = std::make_unique<TALWinInetFTPClient>();
            // Records which window the client belongs to; the window's destructor releases
            // transports by owner.
            L.FtpClientOwner = this;
            // The order matters: the FTP layer is built on the client, and the transport on both,
            // through plain pointers.
            L.FtpTransport = std::make_unique<TZivodFTP>(L.FtpClient.get());
            L.Transport = Link::MakeFtpTransport(L.FtpTransport.get(), L.FtpClient.get());
        } catch (...) {
            Link::ReleaseTransports();
            ReportStatus(2, "Error: FTP Create exception failure");
            return false;
        }
        return true;
    }
    return true;
}

bool TTovik::OpenConnection(const std::string& Server, const std::string& User, const std::string& Password,
                            int Port)
{
    Pump::HandleMessages();
    switch (State().ConnectionMode) {
    case TConnectionMode::Usb: return OpenUsb();
    case TConnectionMode::Ftp: return OpenFtp(Server, User, Password, Port);
    case TConnectionMode::Demo: break;
    }
    return true;
}

// Sets Connected only once the driver reports the device. A timeout releases the transports, so
// another attempt has to start from CreateDrivers.
bool TTovik::OpenUsb()
{
    Link::TLinkState& L = State();
    ReportStatus(3, "Trying to open direct USB connection to Zivod");
    KofUtil::Delay(true, 1.0);
    try {
        // The transport can be gone if the link was closed during the delay.
        auto IsConnected = [&L] { return L.UsbReceiver && L.UsbReceiver->Connected(); };
        if (!L.UsbReceiver)
            throw std::runtime_error("USB transport released");
        L.UsbReceiver->StartNotifyDevice();
        // The device's arrival comes as a window message (the driver's
        // notice or the polling timer's find).
        if (!IsConnected())
            Pump::WaitUntil(IsConnected, UsbOpenWaitMs);
        // Asked afresh, so it covers both a wait that ran out and a driver object released while
        // messages were being handled.
        if (!IsConnected()) {
            Link::ReleaseTransports();
            ReportStatus(2, "Error: Unable to connect to receiver. Timeout reached.");
            return false;
        }
        L.Connected = true;
        return true;
    } catch (...) {
        ReportStatus(2, "Error: Open Connection exception failure");
        L.Connected = false;
        return false;
    }
}

bool TTovik::OpenFtp(const std::string& Server, const std::string& User, const std::string& Password, int Port)
{
    Link::TLinkState& L = State();
    // The password never reaches the log.
    ReportStatus(3, "Trying to open FTP connection to server: \"" + Server + "\", User: \"" + User +
                        "\", and port " + std::to_string(Port));
    SetHelpText("Attempts will continue for 15-20 seconds if necessary");
    try {
        // The throw lands in the handler below, so a missing transport is reported like any other
        // failure to open.
        if (!L.FtpTransport)
            throw EALFTPClientException("Not connected");
        if (L.FtpTransport->OpenComms(Server, User, Password, Port)) {
            L.Connected = true;
            ReportStatus(3, "Successfully logged onto server");
            return true;
        }
        L.Connected = false;
        ReportStatus(2, "Error: Failed to log onto server");
        return false;
    } catch (...) {
        ReportStatus(2, "Error: Open Connection exception failure");
        L.Connected = false;
        return false;
    }
}

// USB must show the ProgramFiles folder, while FTP is content with either ProgramFiles or
// DataFiles; demo mode passes without asking.
bool TTovik::CheckCommunication()
{
    Link::TLinkState& L = State();
    // The check proves the real "#:\ProgramFiles", also in test mode.
    struct TCheckScope {
        // The destructor clears the flag on every way out, an exception included, so the path
        // handling of the check cannot leak into later operations.
        bool& Flag;
        explicit TCheckScope(bool& F) : Flag(F) { Flag = true; }
        ~TCheckScope() { Flag = false; }
    } Scope(L.InCommsCheck);

    switch (L.ConnectionMode) {
    case TConnectionMode::Demo:
        ReportStatus(4, "Communicating with Zivod OK");
        return true;
    case TConnectionMode::Usb:
        ReportStatus(3, "Checking communication with the Zivod");
        if (!L.UsbReceiver || !L.UsbReceiver->DllLoaded()) {
            ReportStatus(2, "Error: Cannot find USB driver DLL.");
            return false;
        }
        ReportStatus(4, "Found USB driver DLL.");
        ReportStatus(2, "Checking communication with the Zivod");
        if (!DirectoryExists("#:\\ProgramFiles"))
            return false;
        ReportStatus(4, "Communicating with Zivod OK");
        return true;
    case TConnectionMode::Ftp:
        ReportStatus(3, "Checking communication with the Zivod");
        if (DirectoryExists("#:\\ProgramFiles") || DirectoryExists("#:\\DataFiles")) {
            ReportStatus(4, "Communicating with Zivod OK");
            return true;
        }
        ReportStatus(2, "Error: Unable to connect to Zivod - please check that Zivod is switched On and connected "
                        "to your server");
        return false;
    }
    return false;
}

// Also true when nothing was open. USB gives up its driver objects, while FTP only closes the
// session and keeps its objects until the next release. Clearing Connected also ends a transfer
// still waiting in TransferFile, which then counts as failed. After an exception Connected stays
// set.
bool TTovik::CloseConnection()
{
    Link::TLinkState& L = State();
    if (!L.Connected)
        return true;
    try {
        if (L.ConnectionMode == TConnectionMode::Usb)
            Link::ReleaseTransports();
        else if (L.ConnectionMode == TConnectionMode::Ftp && L.Transport)
            L.Transport->Close();
    } catch (...) {
        ReportStatus(2, "Error: Close connection exception failure");
        return false;
    }
    L.Connected = false;
    ReportStatus(1, "Closed Zivod Connection");
    return true;
}

void TTovik::DoKeepAlive()
{
    Link::TLinkState& L = State();
    // Both are tested because an FTP transport outlives its closed session; a tick that comes
    // after the close does nothing.
    if (!L.Connected || !L.Transport)
        return;
    // A timer tick: nothing may escape into the event loop.
    try {
        L.Transport->KeepAlive();
    } catch (const std::exception& E) {
        AppError::Show(E.what());
    } catch (...) {
        AppError::Show("Keep-alive failure");
    }
}
