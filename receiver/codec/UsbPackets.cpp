#include "UsbPackets.h"

#include <algorithm>

namespace UsbPackets {

const char* const TextCanNotConnect = "Can not connect to Receiver.";
const char* const TextNotifyStarted = "Device notification is already started.";
const char* const TextCanNotCreateDir = "Can not create directory.";
const char* const TextCanNotRemoveDir = "Can not remove directory.";
const char* const TextDllNotFound = "USB driver DLL not found.";
const char* const TextNoHandle = "Handle is not assigned.";

bool ParsePacket(const TWireOps& Wire, const uint8_t* Buffer, uint32_t Count, TPacket& Packet)
{
    Packet = TPacket();
    if (!Buffer || Count == 0)
        return false;
    Packet.PacketError = peNone;
    // Fewer bytes than a header can hold no length field of 8 or more.
    if (Count < HeaderSize) {
        Packet.PacketError = peLength;
        return false;
    }
    const uint32_t Length = Wire.Get16bit(Buffer) & 0xFFFF;
    if (Length > Count || Length < HeaderSize) {
        Packet.PacketError = peLength;
        return false;
    }
    if ((Wire.Get16bit(Buffer + 2) & 0xFFFF) != (Wire.GetCrc16(Buffer + 4, Length - 4) & 0xFFFF)) {
        Packet.PacketError = peCrc;
        return false;
    }
    Packet.Command = Wire.Get32bit(Buffer + 4);
    Packet.Payload = Buffer + HeaderSize;
    Packet.PayloadLength = Length - HeaderSize;
    return true;
}

int32_t ProtocolErrorCode(int PacketError)
{
    return PacketError == peNone ? ecSuccess : ecProtocolBase + PacketError;
}

std::vector<uint8_t> PathPayload(const std::string& Path)
{
    std::vector<uint8_t> Payload(Path.begin(), Path.end());
    Payload.push_back(0);
    return Payload;
}

bool MakeDirPayload(const TWireOps& Wire, const std::string& Path, std::vector<uint8_t>& Payload)
{
    Payload.clear();
    if (Path.size() > 65534)
        return false;
    Payload.assign(Path.size() + 3, 0);
    Wire.Put16bit(Payload.data(), static_cast<uint32_t>(Path.size() + 1));
    std::copy(Path.begin(), Path.end(), Payload.begin() + 2);
    return true;
}

std::array<uint8_t, 4> TurboPayload(bool On) { return {0, 0, 0, static_cast<uint8_t>(On ? 1 : 0)}; }
std::array<uint8_t, 4> ResetPayload() { return {0, 0, 0, 0}; }

}  // namespace UsbPackets
