#pragma once
// The link window over the real USB transport, against the stand-in driver
// library (XP.dll and Vista.dll beside the test): the stand-in's disk with a
// receiver's folders, the window as the report target of the link's
// routines, and the message boxes of the transport recorded.

#include "Tovik.h"
#include "UsbStandIn.h"

#include <string>
#include <vector>

namespace UsbLinkFixture {

class TUsbLink {
public:
    // Control: the stand-in's first control text. The disk gets
    // "ProgramFiles" and "DataFiles" unless Folders is False.
    explicit TUsbLink(const std::string& Control = "", bool Folders = true);
    // Releases the transport and unloads the library before the stand-in's
    // folders go.
    ~TUsbLink();
    TUsbLink(const TUsbLink&) = delete;
    TUsbLink& operator=(const TUsbLink&) = delete;

    bool Connect(bool TestMode = false, bool UseVista = false);
    // The transport of the open link reports the device connected.
    bool DeviceConnected() const;

    TestSupport::TUsbStandIn StandIn;
    TTovik Tovik;
    std::vector<std::string> Errors;
};

// Bytes that differ from position to position, so a shifted copy shows.
std::string Pattern(size_t Size);

}  // namespace UsbLinkFixture
