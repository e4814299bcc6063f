#include "LinkState.h"

#include "WinInetFtpClient.h"
#include "ZivodFTP.h"
#include "ZivodUSB.h"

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
        L.Transport.reset();
    }
    L.FtpTransport.reset();
    delete L.FtpClient.data();
    delete L.UsbReceiver.data();
    L.UsbEventHandler.reset();
}

void ReleaseTransportsOwnedBy(const QObject* Owner)
{
    if (State().FtpClient && State().FtpClient->parent() == Owner)
        ReleaseTransports();
}

void ResetState()
{
    ReleaseTransports();
    State() = TLinkState();
}

}  // namespace Link
