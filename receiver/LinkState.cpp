/*
 * Holds the program's one link state and takes its transports down, whether the application ends,
 * the FTP client's owner goes or the state is reset.
 */
#include "LinkState.h"

#include "WinInetFtpClient.h"
#include "ZivodFTP.h"
#include "ZivodUSB.h"

#include <QCoreApplication>

namespace Link {

TLinkState& State()
{
    static TLinkState Instance;
    return Instance;
}

void ReleaseTransports()
{
    TLinkState& L = State();
    if (L.Transport) {
        // A session left logged on would refuse the next log-on on a device
        // that allows only one.
        try {
            L.Transport->Close();
        } catch (...) {
        }
        // The adapter goes before the transports because it holds plain pointers to them.
        L.Transport.reset();
    }
    L.FtpTransport.reset();
    L.FtpClient.reset();
    L.FtpClientOwner = nullptr;
    L.UsbReceiver.reset();
    L.UsbEventHandler.reset();
}

void ReleaseTransportsWithTheApplication()
{
    static bool Registered = false;
    if (!Registered && QCoreApplication::instance()) {
        qAddPostRoutine(ReleaseTransports);
        Registered = true;
    }
}

void ReleaseTransportsOwnedBy(const QObject* Owner)
{
    if (State().FtpClient && State().FtpClientOwner == Owner)
        ReleaseTransports();
}

void ResetState()
{
    // This must precede the assignment below, which would destroy the transports without closing
    // the session.
    ReleaseTransports();
    ResetFtpSearch();
    State() = TLinkState();
}

}  // namespace Link
