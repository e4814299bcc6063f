/*
 * Converts between plain values and their byte forms: big-endian integers, checksummed frames,
 * Modified Julian Day numbers and hex text. MakeFrame builds on the Put functions and Crc16. The
 * only state is the CRC table, built on first use.
 */
#include "StandInWire.h"

namespace StandInWire {

uint32_t Get16(const uint8_t* P) { return uint32_t{P[0]} << 8 | P[1]; }
uint32_t Get24(const uint8_t* P) { return uint32_t{P[0]} << 16 | uint32_t{P[1]} << 8 | P[2]; }
uint32_t Get32(const uint8_t* P) { return uint32_t{P[0]} << 24 | Get24(P + 1); }

void Put16(uint8_t* P, uint32_t V)
{
    P[0] = static_cast<uint8_t>(V >> 8);
    // Higher bits are cut off, which lets Put24 and Put32 pass their whole value down.
    P[1] = static_cast<uint8_t>(V);
}

void Put24(uint8_t* P, uint32_t V)
{
    P[0] = static_cast<uint8_t>(V >> 16);
    Put16(P + 1, V);
}

void Put32(uint8_t* P, uint32_t V)
{
    P[0] = static_cast<uint8_t>(V >> 24);
    Put24(P + 1, V);
}

namespace {

// One step of eight bits for each byte value: listings and transfers take
// the CRC of every packet, both sides of the link.
struct TCrcTable {
    uint16_t Step[256];
    TCrcTable()
    {
        // Bits are taken lowest first, hence the right shifts; entry 1 comes out as 0xC0C1.
        for (unsigned V = 0; V < 256; ++V) {
            uint16_t Crc = static_cast<uint16_t>(V);
            for (int Bit = 0; Bit < 8; ++Bit)
                Crc = (Crc & 1) ? static_cast<uint16_t>((Crc >> 1) ^ 0xA001) : static_cast<uint16_t>(Crc >> 1);
            Step[V] = Crc;
        }
    }
};

}  // namespace

uint16_t Crc16(const uint8_t* P, size_t Length)
{
    static const TCrcTable Table;
    uint16_t Crc = 0;
    for (size_t K = 0; K < Length; ++K)
        Crc = static_cast<uint16_t>((Crc >> 8) ^ Table.Step[(Crc ^ P[K]) & 0xFF]);
    return Crc;
}

// Days between 1970-01-01 and the civil date (proleptic Gregorian calendar).
static long DaysFromCivil(long Y, long M, long D)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last: March 1 is day 0, February 29 day 365.
    Y -= M <= 2;
    const long Era = (Y >= 0 ? Y : Y - 399) / 400;
    const long YearOfEra = Y - Era * 400;
    const long DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const long DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    return Era * 146097 + DayOfEra - 719468;
}

constexpr long MjdOf1970 = 40587;

uint32_t MakeMjd(int Year, int Month, int Day)
{
    const long Mjd = DaysFromCivil(Year, Month, Day) + MjdOf1970;
    // Days before 1858-11-17, day 0, are held to 0.
    return Mjd < 0 ? 0 : static_cast<uint32_t>(Mjd);
}

void ExtractMjd(uint32_t Mjd, int& Year, int& Month, int& Day, int& WeekDay)
{
    // Reverses DaysFromCivil: 40587 gives 719468 here and ends as 1970-01-01, with weekday 4, a
    // Thursday counted from Sunday as 0.
    const long Z = static_cast<long>(Mjd) - MjdOf1970 + 719468;
    const long Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const long DayOfEra = Z - Era * 146097;
    const long YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const long DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const long MonthIndex = (5 * DayOfYear + 2) / 153;
    Day = static_cast<int>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
    // Index 0 is March; 10 and 11 are January and February, which fall in the next civil year, so
    // the line below adds one.
    Month = static_cast<int>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
    Year = static_cast<int>(YearOfEra + Era * 400 + (Month <= 2));
    // 1858-11-17 was a Wednesday.
    WeekDay = static_cast<int>((Mjd + 3) % 7);
}

bool MakeFrame(uint32_t Command, const uint8_t* Payload, size_t Length, std::vector<uint8_t>& Frame)
{
    // The frame's total size must fit the 16-bit length field, so a payload may have at most 65527
    // bytes.
    if (Length > 0xFFFF - 8)
        return false;
    Frame.assign(8, 0);
    Frame.insert(Frame.end(), Payload, Payload + Length);
    Put16(Frame.data(), static_cast<uint32_t>(Frame.size()));
    Put32(Frame.data() + 4, Command);
    // The checksum covers the command and payload from byte 4 on, so both must be in place first;
    // the length field is not covered.
    Put16(Frame.data() + 2, Crc16(Frame.data() + 4, Frame.size() - 4));
    return true;
}

std::string Hex(const uint8_t* P, size_t Length)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string S;
    S.reserve(Length * 2);
    for (size_t K = 0; K < Length; ++K) {
        S.push_back(Digits[P[K] >> 4]);
        S.push_back(Digits[P[K] & 15]);
    }
    return S;
}

}  // namespace StandInWire
