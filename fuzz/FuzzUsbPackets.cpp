// The USB packet and directory-record decoder: a search path, then the
// replies of a folder listing as the driver library hands them over (each
// here a 16-bit count and that many bytes), checked, gathered into records
// and searched as find-first and find-next do. The packet helpers are the
// stand-in driver library's, loaded as the program loads it.

#include "FuzzInput.h"
#include "UsbListing.h"
#include "UsbMasks.h"
#include "UsbPackets.h"
#include "ZivodDll.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace UsbPackets;

namespace {

const TWireOps& Wire()
{
    static const TZivodDll Dll(QStringLiteral(QUILLON_BIN_DIR), QStringLiteral("XP.dll"));
    static const TWireOps Ops = [] {
        if (!Dll.Loaded()) {
            std::fprintf(stderr, "the stand-in XP.dll is not in %s\n", QUILLON_BIN_DIR);
            std::abort();
        }
        return Dll.Wire();
    }();
    return Ops;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TWireOps& W = Wire();
    TFuzzCursor In(Data, Size);
    const int32_t Attr = In.TakeByte();
    const std::string Path = UsbMasks::ToReceiverPath(In.TakeUntil('\n'), "\\");
    std::vector<uint8_t> Request;
    MakeDirPayload(W, Path, Request);
    const std::string Mask = UsbMasks::ExtractName(Path);

    UsbListing::TListing Listing;
    Listing.Info = {Mask, UsbMasks::DirMaskOf(Mask), ~Attr & 0x1E};
    bool Complete = false;
    while (!In.AtEnd() && !Complete) {
        const size_t Count = std::min<size_t>(In.TakeU16(), In.Left());
        // Exactly the bytes received, so a read past them is seen.
        const uint8_t* At = In.Take(Count);
        const std::vector<uint8_t> Buffer(At, At + Count);
        TPacket Packet;
        if (!ParsePacket(W, Buffer.data(), static_cast<uint32_t>(Count), Packet)) {
            ProtocolErrorCode(Packet.PacketError);
            break;
        }
        if (Packet.Command == TReceiverCommand::rcDirEnd)
            Complete = true;
        else if (Packet.Command != TReceiverCommand::rcDirData ||
                 !UsbListing::AppendRecords(Listing, Packet.Payload, Packet.PayloadLength))
            break;
    }
    if (!Complete)
        return 0;

    size_t From = 0, Match = 0;
    TZivodFileInfo Entry;
    int32_t Code = 0;
    try {
        while (UsbListing::NextMatch(W, Listing, From, Match, Entry, Code)) {
            if (Match < From || Match >= Listing.Records.size())
                std::abort();
            From = Match + 1;
        }
    } catch (const EConvertError&) {
        // A record whose date cannot be told: the search ends with the error.
    }
    return 0;
}
