/*
 * Turns control text into a TControl, line by line. Each call starts from a default struct, so
 * nothing carries over from an earlier one. Lines without "=" and unknown keys are skipped
 * silently, and a key given twice takes its last value.
 */
#include "StandInControl.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace StandIn {

namespace {

std::string Trimmed(const std::string& S)
{
    const size_t First = S.find_first_not_of(" \t\r\n");
    if (First == std::string::npos)
        return std::string();
    return S.substr(First, S.find_last_not_of(" \t\r\n") - First + 1);
}

// Reading stops at the first character that is no digit: "12x" gives 12, while "yes" gives 0 and
// so turns a switch off.
long long Number(const std::string& S) { return std::strtoll(S.c_str(), nullptr, 10); }

// Clamped while still 64 bits wide, so the cast cannot overflow: "-5" gives 0.
int Count(const std::string& S) { return static_cast<int>(std::clamp<long long>(Number(S), 0, 1000000)); }

}  // namespace

TControl ParseControl(const std::string& Text)
{
    TControl C;
    std::istringstream In(Text);
    std::string Line;
    while (std::getline(In, Line)) {
        const size_t Eq = Line.find('=');
        if (Eq == std::string::npos)
            continue;
        const std::string Key = Trimmed(Line.substr(0, Eq));
        const std::string Value = Trimmed(Line.substr(Eq + 1));
        // The limit of recs_per_pkt is (65535 - 8) / 114 = 574, the most whole records that fit a
        // frame with its eight-byte header and 16-bit length.
        if (Key == "present")
            C.Present = Number(Value) != 0;
        else if (Key == "pnp")
            C.Pnp = Number(Value) != 0;
        else if (Key == "blind")
            C.Blind = Value;
        else if (Key == "idfail")
            C.IdFail = Number(Value) != 0;
        else if (Key == "verfail")
            C.VerFail = Number(Value) != 0;
        else if (Key == "rate")
            C.Rate = static_cast<uint64_t>(std::max<long long>(Number(Value), 0));
        else if (Key == "xferfail")
            C.XferFail = Count(Value);
        else if (Key == "crcbad")
            C.CrcBad = Count(Value);
        else if (Key == "short")
            C.Short = Count(Value);
        else if (Key == "noreply")
            C.NoReply = Count(Value);
        else if (Key == "recs_per_pkt")
            C.RecsPerPacket = static_cast<int>(std::clamp<long long>(Number(Value), 1, (0xFFFF - 8) / 114));
    }
    return C;
}

}  // namespace StandIn
