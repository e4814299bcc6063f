// A driver library with only some of the entry points, whose receiver sends
// listing packets that pass their check but cannot be trusted: one and a half
// records, or a read count above what was asked for. FakeMode picks which.
#include "ZivodDriverAbi.h"

#include <cstring>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Set by FakeMode and not reset by InitDevice, so a mode chosen before the library is initialised
// stays in force.
int Mode = 0;
int Listings = 0;
std::vector<uint8_t> Reply;

void Put(uint8_t* P, uint32_t V, int Bytes)
{
    // Big-endian, as Get16bit and Get32bit read it: 0x1003 in four bytes becomes 00 00 10 03.
    for (int K = 0; K < Bytes; ++K)
        P[K] = static_cast<uint8_t>(V >> (8 * (Bytes - 1 - K)));
}

uint32_t Sum(const uint8_t* P, uint32_t Length)
{
    uint32_t S = 0;
    for (uint32_t K = 0; K < Length; ++K)
        S += P[K];
    return S & 0xFFFF;
}

void MakeReply(uint32_t Command, size_t PayloadLength)
{
    Reply.assign(8 + PayloadLength, 0);
    Put(Reply.data(), static_cast<uint32_t>(Reply.size()), 2);
    Put(Reply.data() + 4, Command, 4);
    if (PayloadLength >= 14 + 5)
        std::memcpy(Reply.data() + 8 + 14, "a.tap", 5);
    // The sum covers everything from byte 4 on, so it has to come after the command and the name
    // are in place. The listing packet gives 0x10 + 0x03 + 468 for the characters of a.tap, which
    // is 487 or 0x01E7.
    Put(Reply.data() + 2, Sum(Reply.data() + 4, static_cast<uint32_t>(Reply.size() - 4)), 2);
}

}  // namespace

FAKE_EXPORT void FakeMode(int M) { Mode = M; }
FAKE_EXPORT int FakeListings(void) { return Listings; }

FAKE_EXPORT int32_t InitDevice(void)
{
    Listings = 0;
    return 1;
}
FAKE_EXPORT int32_t StartPnpNotice(const ZivodSink*) { return 1; }
FAKE_EXPORT int32_t GetDeviceVidPid(uint32_t* V, uint32_t* P)
{
    *V = 1;
    *P = 2;
    return 1;
}
FAKE_EXPORT int32_t GetDeviceVersion(uint16_t* V)
{
    *V = 3;
    return 1;
}
FAKE_EXPORT int32_t UsbCommandSend(uint32_t Command, const void*, uint32_t)
{
    if (Command == 0x1002) {
        ++Listings;
        MakeReply(0x1003, 114 + 57);
    } else {
        MakeReply(0x0002, 0);
    }
    return 1;
}
FAKE_EXPORT int32_t UsbRead(void* Buffer, uint32_t MaxLength)
{
    const size_t Count = Reply.size() < MaxLength ? Reply.size() : MaxLength;
    // Reply is not used up, so a further read without a new command returns the same packet.
    std::memcpy(Buffer, Reply.data(), Count);
    // Mode 1 only inflates the returned count: for a MaxLength of 512 it claims 612, while the
    // copy above stays within the buffer.
    return Mode == 1 ? static_cast<int32_t>(MaxLength + 100) : static_cast<int32_t>(Count);
}
FAKE_EXPORT uint32_t GetCrc16(const void* Data, uint32_t Length)
{
    return Sum(static_cast<const uint8_t*>(Data), Length);
}
FAKE_EXPORT uint32_t Get16bit(const void* A)
{
    const auto* P = static_cast<const uint8_t*>(A);
    return uint32_t{P[0]} << 8 | P[1];
}
FAKE_EXPORT uint32_t Get32bit(const void* A)
{
    const auto* P = static_cast<const uint8_t*>(A);
    return uint32_t{P[0]} << 24 | uint32_t{P[1]} << 16 | uint32_t{P[2]} << 8 | P[3];
}
