/*
 * Passes device detection on to the current link window, if there is one, and records a transfer's
 * end in the shared link state.
 */
#include "LinkEventHandler.h"

#include "LinkState.h"
#include "Tovik.h"

namespace Link {

void TEventHandler::DetectingDevice()
{
    if (TTovik* Tovik = TTovik::CurrentTovik())
        Tovik->ReportStatus(4, "Trying to detect Zivod device...");
}

void TEventHandler::WaitingForDevice()
{
    if (TTovik* Tovik = TTovik::CurrentTovik())
        Tovik->ReportStatus(4, "Waiting for Zivod device...");
}

void TEventHandler::DeviceFound()
{
    if (TTovik* Tovik = TTovik::CurrentTovik()) {
        Tovik->ReportStatus(4, "Zivod device found. Ready to proceed.");
        Tovik->SignalUsbConnected();
    }
}

void TEventHandler::CopyDone() { State().CopyFinished = true; }

// CopyDone leaves CopyFailure as it is, so the flag must be clear before a transfer starts.
void TEventHandler::CopyFailed()
{
    State().CopyFinished = true;
    State().CopyFailure = true;
}

}  // namespace Link
