#include "UsbListing.h"

#include "UsbMasks.h"
#include "UsbPackets.h"

#include <algorithm>
#include <ctime>

namespace UsbListing {

namespace {

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInMonth(int Year, int Month)
{
    static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

}  // namespace

bool AppendRecords(TListing& Listing, const uint8_t* Payload, uint32_t Length)
{
    const size_t Whole = Length / RecordSize;
    for (size_t K = 0; K < Whole; ++K) {
        TRecord Raw;
        std::copy(Payload + K * RecordSize, Payload + (K + 1) * RecordSize, Raw.begin());
        Listing.Records.push_back(Raw);
    }
    return Length % RecordSize == 0;
}

std::string RecordName(const TRecord& Raw)
{
    const auto First = Raw.begin() + NameOffset;
    return std::string(First, std::find(First, First + NameMax, 0));
}

bool NextMatch(const TWireOps& Wire, const TListing& Listing, size_t From, size_t& MatchIndex, TZivodFileInfo& Entry,
               int32_t& Code)
{
    for (size_t K = From; K < Listing.Records.size(); ++K) {
        const TRecord& Raw = Listing.Records[K];
        const std::string Name = RecordName(Raw);
        int32_t A = static_cast<int32_t>(Wire.Get32bit(Raw.data() + AttrOffset) >> 24);
        std::string Mask = Listing.Info.FileMask;
        if (Raw[5] == 1) {
            A |= faDirectory;
            Mask = Listing.Info.DirMask;
        }
        const bool DotDot = Name == "..";
        if (DotDot) {
            A = faDirectory;
            Mask = Listing.Info.DirMask;
        }
        bool Matched = false;
        try {
            Matched = UsbMasks::MatchesMask(Name, Mask);
        } catch (...) {
            Code = UsbPackets::ecMaskFailed;
            return false;
        }
        if (!Matched || (Listing.Info.ExcludeAttr & A) != 0)
            continue;

        Entry = TZivodFileInfo();
        Entry.Name = Name;
        Entry.Attr = A;
        if (DotDot) {
            Entry.Time = static_cast<int32_t>(DosDateTimeNow());
            Entry.DayOfWeek = 1;
        } else {
            uint16_t Year = 0;
            uint8_t Month = 0, Day = 0, WeekDay = 0;
            Wire.ExtractMjd(Wire.Get16bit(Raw.data()) & 0xFFFF, &Year, &Month, &Day, &WeekDay);
            Entry.Time = static_cast<int32_t>(EncodeDosDateTime(Year, Month, Day, Raw[2], Raw[3], Raw[4]));
            Entry.DayOfWeek = WeekDay + 1;
            Entry.Size = static_cast<int64_t>((static_cast<uint64_t>(Wire.Get32bit(Raw.data() + 6)) << 32) |
                                              Wire.Get32bit(Raw.data() + 10));
        }
        MatchIndex = K;
        Code = UsbPackets::ecSuccess;
        return true;
    }
    Code = UsbPackets::ecNoMatch;
    return false;
}

uint32_t EncodeDosDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
        throw EConvertError("Invalid argument to date encode");
    if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59)
        throw EConvertError("Invalid argument to time encode");
    if (Year < 1980 || Year > 2107)
        return 0;
    const auto U = [](int V) { return static_cast<uint32_t>(V); };
    return U(Year - 1980) << 25 | U(Month) << 21 | U(Day) << 16 | U(Hour) << 11 | U(Minute) << 5 | U(Second / 2);
}

uint32_t DosDateTimeNow()
{
    const std::time_t Now = std::time(nullptr);
    const std::tm* Local = std::localtime(&Now);
    if (!Local)
        return 0;
    return EncodeDosDateTime(Local->tm_year + 1900, Local->tm_mon + 1, Local->tm_mday, Local->tm_hour,
                             Local->tm_min, std::min(Local->tm_sec, 59));
}

}  // namespace UsbListing
