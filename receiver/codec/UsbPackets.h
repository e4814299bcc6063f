#pragma once
// The receiver's command protocol over USB: command and reply numbers, the
// payloads the program sends, the check of a received packet, and the
// transport's error codes and texts. Plain C++: the packet fields are read
// and written through the driver library's helpers (TWireOps).

#include "WireOps.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// TReceiverCommand: the command and reply numbers.
namespace TReceiverCommand {
constexpr uint32_t rcSuccess = 0x0002;
constexpr uint32_t rcReset = 0x0101;
constexpr uint32_t rcTurbo = 0x0102;
constexpr uint32_t rcListDir = 0x1002;
constexpr uint32_t rcDirData = 0x1003;
constexpr uint32_t rcDirEnd = 0x1004;
constexpr uint32_t rcDelete = 0x1005;
constexpr uint32_t rcMakeDir = 0x1007;
}  // namespace TReceiverCommand

namespace UsbPackets {

// Packet errors, the result of checking one received packet (2 is unused).
constexpr int peNone = 0;
constexpr int peCrc = 1;
constexpr int peCommand = 3;
constexpr int peNothing = 4;
constexpr int peLength = 5;

// Transport error codes.
constexpr int32_t ecSuccess = 0;
constexpr int32_t ecNoMatch = 2;
constexpr int32_t ecNoFolder = 3;
constexpr int32_t ecNoHandle = 6;
constexpr int32_t ecProtocolBase = 0xF0000;
constexpr int32_t ecNotSent = 0xF0004;
constexpr int32_t ecMaskFailed = 0xF00001;
constexpr int32_t ecNotifyStarted = 0xF00002;
constexpr int32_t ecFolderFailed = 0xF00003;
constexpr int32_t ecNoDll = 0xF00004;
constexpr int32_t ecNotConnected = 0xFFFFFF;

// The texts of the transport's EPvrError.
extern const char* const TextCanNotConnect;
extern const char* const TextNotifyStarted;
extern const char* const TextCanNotCreateDir;
extern const char* const TextCanNotRemoveDir;
extern const char* const TextDllNotFound;
extern const char* const TextNoHandle;

constexpr uint32_t HeaderSize = 8;
constexpr uint32_t ShortReplyMax = 16;
constexpr uint32_t ListingReplyMax = 65535;
constexpr size_t ReceiveBufferSize = 69631;

struct TPacket {
    uint32_t Command = 0;
    int PacketError = peNothing;
    const uint8_t* Payload = nullptr;
    uint32_t PayloadLength = 0;
};

// Checks one received packet of Count bytes; Count is what UsbRead
// returned, already known to lie within the buffer.
bool ParsePacket(const TWireOps& Wire, const uint8_t* Buffer, uint32_t Count, TPacket& Packet);

// 0 for packet error 0, else 0xF0000 + the error.
int32_t ProtocolErrorCode(int PacketError);

// The path's bytes and a NUL (rcListDir, rcDelete).
std::vector<uint8_t> PathPayload(const std::string& Path);
// The length field (path length + 1), the path and a NUL (rcMakeDir); false
// for a path too long for the length field.
bool MakeDirPayload(const TWireOps& Wire, const std::string& Path, std::vector<uint8_t>& Payload);
std::array<uint8_t, 4> TurboPayload(bool On);
std::array<uint8_t, 4> ResetPayload();

}  // namespace UsbPackets
