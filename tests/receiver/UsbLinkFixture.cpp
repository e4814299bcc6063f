#include "UsbLinkFixture.h"

#include "ApplicationError.h"
#include "LinkState.h"
#include "ZivodUSB.h"

#include <filesystem>

namespace UsbLinkFixture {

TUsbLink::TUsbLink(const std::string& Control, bool Folders) : StandIn(Control)
{
    Link::ResetState();
    TTovik::SetInstance(&Tovik);
    AppError::SetHandler([this](const std::string& Text) { Errors.push_back(Text); });
    if (Folders) {
        std::filesystem::create_directories(StandIn.DiskPath("ProgramFiles"));
        std::filesystem::create_directories(StandIn.DiskPath("DataFiles"));
    }
}

TUsbLink::~TUsbLink()
{
    Link::ResetState();
    UnloadDriverDll();
    // The recorder captures this object, so it must not stay registered.
    AppError::SetHandler(nullptr);
}

bool TUsbLink::Connect(bool TestMode, bool UseVista)
{
    return Tovik.Connect(TConnectionMode::Usb, TestMode, "", "", "", 21, UseVista, 60);
}

bool TUsbLink::DeviceConnected() const
{
    const TZivodUSB* Usb = Link::State().UsbReceiver.get();
    return Usb && Usb->Connected();
}

std::string Pattern(size_t Size)
{
    std::string Bytes(Size, '\0');
    // K * 7 alone would repeat every 256 bytes; K / 251 makes position 256 give 1, not 0.
    for (size_t K = 0; K < Size; ++K)
        Bytes[K] = static_cast<char>(K * 7 + K / 251);
    return Bytes;
}

}  // namespace UsbLinkFixture
