#pragma once
// The stand-in's fault and device switches, from the control file's
// "key=value" lines. Keys the file does not name keep their defaults, so a
// file that changes is read whole again.

#include <cstdint>
#include <string>

namespace StandIn {

struct TControl {
    bool Present = true;
    bool Pnp = true;
    std::string Blind;           // "XP" or "Vista": that build never sees the device
    bool IdFail = false;
    bool VerFail = false;
    uint64_t Rate = 8 << 20;     // bytes per second; 0: as fast as the disk goes
    int XferFail = 0;            // the k-th transfer from now fails half-way
    int CrcBad = 0;              // the next N replies get a wrong CRC
    int Short = 0;               // the next N replies lose their last byte
    int NoReply = 0;             // the next N replies are never handed over
    int RecsPerPacket = 8;
};

TControl ParseControl(const std::string& Text);

}  // namespace StandIn
