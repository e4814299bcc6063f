#pragma once
// A receiver folder listing: the 114-byte directory records of the listing
// packets, the walk for the next entry that matches the search masks, and the
// DOS packed date and time of a found entry. Plain C++; numbers and dates are
// read through the driver library's helpers (TWireOps).

#include "WireOps.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The conversion error of an impossible date or time.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The details of one entry: what a search hands back of a match, and what
// GetFileInfo tells of a file. Time is the DOS packed date and time.
struct TZivodFileInfo {
    std::string Name;
    int64_t Size = 0;
    int32_t Attr = 0;
    int32_t Time = 0;
    int32_t DayOfWeek = 0;
};

namespace UsbListing {

constexpr size_t RecordSize = 114;
constexpr size_t NameOffset = 14;
constexpr size_t NameMax = 94;
constexpr size_t AttrOffset = 110;

// DOS attribute bits.
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faVolumeId = 0x08;
constexpr int32_t faDirectory = 0x10;

using TRecord = std::array<uint8_t, RecordSize>;

struct TFileSearchInfo {
    std::string FileMask;
    std::string DirMask;
    int32_t ExcludeAttr = 0;
};

// One listing, in the order the receiver sent its records.
struct TListing {
    TFileSearchInfo Info;
    std::vector<TRecord> Records;
};

// Appends the whole records of one listing packet's payload. A payload that
// is not a whole number of records is damaged: its partial record is
// dropped and the answer is false.
bool AppendRecords(TListing& Listing, const uint8_t* Payload, uint32_t Length);

// The name field up to its first NUL, at most 94 bytes.
std::string RecordName(const TRecord& Raw);

// The first entry at or after From that matches the listing's masks and is
// not excluded. Code: 0 found, 2 no match, 0xF00001 the mask test failed.
// Raises EConvertError for a match whose date or time cannot be encoded.
bool NextMatch(const TWireOps& Wire, const TListing& Listing, size_t From, size_t& MatchIndex, TZivodFileInfo& Entry,
               int32_t& Code);

// The DOS packed form (0 for years outside 1980..2107); raises EConvertError
// with "Invalid argument to date encode" or "Invalid argument to time encode".
uint32_t EncodeDosDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second);
uint32_t DosDateTimeNow();

}  // namespace UsbListing
