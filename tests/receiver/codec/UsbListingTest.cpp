// Directory records and their dates, the wildcard masks and the receiver path
// rules. Records are written here byte by byte, as the receiver sends them;
// dates go through the stand-in's own Modified Julian Day helpers.
#include "UsbListing.h"
#include "UsbMasks.h"
#include "UsbPackets.h"
#include "UsbStandIn.h"
#include "ZivodDll.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace UsbListing;
using namespace UsbMasks;

namespace {

// The library is loaded on the first call and then shared by the tests in this file.
const TZivodDll& Driver()
{
    static TZivodDll Dll(QString::fromStdString(TestSupport::BinDir()), QStringLiteral("XP.dll"));
    return Dll;
}

// The defaults describe a plain file of 29 February 2000, 13:45:58, so a test sets just the fields
// it is about. Type 1 marks a folder, type 2 a file.
struct TRecordFields {
    uint16_t Mjd = 51603;
    uint8_t Hour = 13, Minute = 45, Second = 58;
    uint8_t Type = 2;
    uint64_t Size = 0;
    std::string Name;
    uint8_t Attr = 0x20;
};

// Numbers go in high byte first: day 51603 is 0xC993, so R[0] is 0xC9 and R[1] is 0x93.
TRecord MakeRecord(const TRecordFields& S)
{
    // Zero filling also ends a short name, since the copy below writes no terminator.
    TRecord R{};
    R[0] = static_cast<uint8_t>(S.Mjd >> 8);
    R[1] = static_cast<uint8_t>(S.Mjd);
    R[2] = S.Hour;
    R[3] = S.Minute;
    R[4] = S.Second;
    R[5] = S.Type;
    // Size 0x123456789 becomes the bytes 00 00 00 01 23 45 67 89.
    for (int K = 0; K < 8; ++K)
        R[6 + K] = static_cast<uint8_t>(S.Size >> (56 - 8 * K));
    // The name is copied without a length check, so it must stay short of the attribute byte at
    // 110.
    std::copy(S.Name.begin(), S.Name.end(), R.begin() + 14);
    R[110] = S.Attr;
    return R;
}

TListing MakeListing(const std::vector<TRecordFields>& Records, const std::string& Mask, int32_t ExcludeAttr)
{
    TListing L;
    // The mask is reduced as well as kept: "*.*" is stored together with "*". A set bit in
    // ExcludeAttr drops the entries that carry it.
    L.Info = TFileSearchInfo{Mask, DirMaskOf(Mask), ExcludeAttr};
    for (const auto& S : Records)
        L.Records.push_back(MakeRecord(S));
    return L;
}

// Every match of the listing, in order.
std::vector<TZivodFileInfo> Matches(const TListing& L)
{
    std::vector<TZivodFileInfo> Found;
    size_t At = 0;
    TZivodFileInfo E;
    int32_t Code = 0;
    // NextMatch leaves the index of its hit in At, so the next search starts one past it;
    // otherwise the same record would be found forever.
    for (size_t From = 0; NextMatch(Driver().Wire(), L, From, At, E, Code); From = At + 1)
        Found.push_back(E);
    // The search must have ended for lack of matches and not through some other error.
    EXPECT_EQ(Code, UsbPackets::ecNoMatch);
    return Found;
}

}  // namespace

TEST(UsbDates, ModifiedJulianDayBothWays)
{
    ASSERT_TRUE(Driver().Loaded());
    const auto& S = Driver().Slots();
    // Day 0 is the start of the count and 65535 the last day that the record's two-byte field can
    // hold. The pairs around February show that 1900 has no leap day (15078 is followed by 1
    // March) while 2000 has one.
    const struct {
        uint32_t Mjd;
        int Year, Month, Day, WeekDay;  // weekday 0 is Sunday
    } Cases[] = {
        {0, 1858, 11, 17, 3},      {15078, 1900, 2, 28, 3}, {15079, 1900, 3, 1, 4},
        {40587, 1970, 1, 1, 4},    {51603, 2000, 2, 29, 2}, {51604, 2000, 3, 1, 3},
        {60369, 2024, 2, 29, 4},   {65535, 2038, 4, 22, 4},
    };
    for (const auto& C : Cases) {
        uint16_t Year = 0;
        uint8_t Month = 0, Day = 0, WeekDay = 0;
        ASSERT_NE(S.ExtractMjd(C.Mjd, &Year, &Month, &Day, &WeekDay), 0);
        EXPECT_EQ(Year, C.Year) << C.Mjd;
        EXPECT_EQ(Month, C.Month) << C.Mjd;
        EXPECT_EQ(Day, C.Day) << C.Mjd;
        EXPECT_EQ(WeekDay, C.WeekDay) << C.Mjd;
        // The same row is converted back, so both directions must agree on each date.
        EXPECT_EQ(S.MakeMjd(static_cast<uint16_t>(C.Year), static_cast<uint8_t>(C.Month),
                            static_cast<uint8_t>(C.Day)),
                  C.Mjd);
    }
}

TEST(UsbDates, DosPackedDateAndTime)
{
    // The date fills the high half: (2000 - 1980) << 9 | 2 << 5 | 29 is 0x285D. The time fills the
    // low half: 13 << 11 | 45 << 5 | 58 / 2 is 0x6DBD.
    EXPECT_EQ(EncodeDosDateTime(2000, 2, 29, 13, 45, 58), 0x285D6DBDu);
    EXPECT_EQ(EncodeDosDateTime(2000, 2, 29, 13, 45, 59), 0x285D6DBDu);  // two-second steps
    EXPECT_EQ(EncodeDosDateTime(1980, 1, 1, 0, 0, 0), 0x00210000u);
    // Seven bits hold the year, so 1980 + 127 = 2107 is the last one. Valid dates outside that
    // span give 0 instead of an exception.
    EXPECT_EQ(EncodeDosDateTime(2107, 12, 31, 23, 59, 59), 0xFF9FBF7Du);
    EXPECT_EQ(EncodeDosDateTime(1979, 12, 31, 23, 59, 59), 0u);
    EXPECT_EQ(EncodeDosDateTime(2108, 1, 1, 0, 0, 0), 0u);

    // Impossible dates and times throw. The 1970 row shows that the time is checked even where the
    // year has no packed form and would otherwise give 0.
    const struct {
        int Y, M, D, H, Mi, S;
        const char* Error;
    } Bad[] = {
        {2001, 2, 29, 0, 0, 0, "Invalid argument to date encode"},
        {1900, 2, 29, 0, 0, 0, "Invalid argument to date encode"},
        {2000, 13, 1, 0, 0, 0, "Invalid argument to date encode"},
        {2000, 4, 31, 0, 0, 0, "Invalid argument to date encode"},
        {1970, 1, 1, 24, 0, 0, "Invalid argument to time encode"},
        {2000, 1, 1, 0, 60, 0, "Invalid argument to time encode"},
        {2000, 1, 1, 0, 0, 60, "Invalid argument to time encode"},
    };
    for (const auto& B : Bad) {
        try {
            EncodeDosDateTime(B.Y, B.M, B.D, B.H, B.Mi, B.S);
            // Reached only when the call above did not throw.
            ADD_FAILURE() << B.Y << "-" << B.M << "-" << B.D << " " << B.H << ":" << B.Mi << ":" << B.S;
        } catch (const EConvertError& E) {
            EXPECT_STREQ(E.what(), B.Error);
        }
    }
}

TEST(UsbRecords, FileAndFolderRecords)
{
    TRecordFields File;
    File.Name = "Tool.tap";
    // Larger than 32 bits, so a reader that dropped the upper half of the size would be caught.
    File.Size = 0x123456789ull;
    File.Attr = 0x21;
    TRecordFields Folder;
    Folder.Name = "ProgramFiles";
    Folder.Type = 1;
    Folder.Attr = 0x00;  // a folder by its type even without the folder bit
    Folder.Mjd = 40587;
    Folder.Hour = 0;
    Folder.Minute = 0;
    Folder.Second = 0;

    // "ProgramFiles" has no dot and still matches "*.*".
    const auto Found = Matches(MakeListing({File, Folder}, "*.*", 0));
    ASSERT_EQ(Found.size(), 2u);
    EXPECT_EQ(Found[0].Name, "Tool.tap");
    EXPECT_EQ(Found[0].Attr, 0x21);
    EXPECT_EQ(Found[0].Size, 0x123456789ll);
    EXPECT_EQ(static_cast<uint32_t>(Found[0].Time), 0x285D6DBDu);
    EXPECT_EQ(Found[0].DayOfWeek, 3);  // Tuesday, weekday 2, plus one
    EXPECT_EQ(Found[1].Name, "ProgramFiles");
    // The folder bit comes from the record type, as the record's own attribute was 0.
    EXPECT_EQ(Found[1].Attr, 0x10);
    EXPECT_EQ(Found[1].Size, 0);
    EXPECT_EQ(Found[1].Time, 0);  // 1970 has no DOS date
    // 1 January 1970 was a Thursday, weekday 4, plus one. The weekday is filled in even though the
    // packed time is 0.
    EXPECT_EQ(Found[1].DayOfWeek, 5);
}

TEST(UsbRecords, DotDotIsAFolderOfNow)
{
    TRecordFields Up;
    Up.Name = "..";
    Up.Type = 1;
    // These bits include hidden and system, which the mask 0x0E below excludes. The entry is still
    // found, so ".." is judged by its fixed attribute 0x10 and not by the record's.
    Up.Attr = 0x37;
    Up.Size = 999;
    Up.Hour = 77;  // never decoded
    const std::time_t Before = std::time(nullptr);
    const auto Found = Matches(MakeListing({Up}, "*", 0x0E));
    ASSERT_EQ(Found.size(), 1u);
    EXPECT_EQ(Found[0].Attr, 0x10);
    EXPECT_EQ(Found[0].Size, 0);
    // A fixed value, whatever day it is today.
    EXPECT_EQ(Found[0].DayOfWeek, 1);
    const std::tm* Now = std::localtime(&Before);
    // Only the date half is compared, because the clock moves on between the two readings.
    EXPECT_EQ(static_cast<uint32_t>(Found[0].Time) >> 16, EncodeDosDateTime(Now->tm_year + 1900, Now->tm_mon + 1, Now->tm_mday, 0, 0, 0) >> 16);
}

TEST(UsbRecords, ExcludedAttributes)
{
    const auto Fields = [](const std::string& Name, uint8_t Type, uint8_t Attr) {
        TRecordFields S;
        S.Name = Name;
        S.Type = Type;
        S.Attr = Attr;
        return S;
    };
    const std::vector<TRecordFields> Entries = {Fields("..", 1, 0x10),        Fields("dir", 1, 0x10),
                                                Fields("plain.tap", 2, 0x20), Fields("ro.tap", 2, 0x21),
                                                Fields(".hidden", 2, 0x22),   Fields("sys.bin", 2, 0x24),
                                                Fields("label", 2, 0x08)};
    const auto Names = [&](int32_t Attr) {
        std::string All;
        // Turns wanted attributes into excluded ones. Asking for 0x10 gives ~0x10 & 0x1E = 0x0E:
        // folders pass while hidden, system and label entries drop out. Read-only (0x01) and
        // archive (0x20) lie outside 0x1E, so they never exclude an entry.
        for (const auto& E : Matches(MakeListing(Entries, "*", ~Attr & 0x1E)))
            All += E.Name + " ";
        return All;
    };
    EXPECT_EQ(Names(0), "plain.tap ro.tap ");
    EXPECT_EQ(Names(0x10), ".. dir plain.tap ro.tap ");
    EXPECT_EQ(Names(0x3F), ".. dir plain.tap ro.tap .hidden sys.bin label ");
}

TEST(UsbRecords, NameFieldAndBadTime)
{
    TRecordFields Long;
    Long.Name = std::string(94, 'n');
    TRecord Raw = MakeRecord(Long);
    // The name starts at 14, so its 94 bytes end at 107 and 108 is the first one past them.
    Raw[108] = 'x';  // beyond the 94 bytes that are read
    TListing L = MakeListing({}, "*", 0);
    L.Records.push_back(Raw);
    const auto Found = Matches(L);
    ASSERT_EQ(Found.size(), 1u);
    EXPECT_EQ(Found[0].Name, std::string(94, 'n'));

    TRecordFields BadHour;
    BadHour.Name = "late.tap";
    BadHour.Hour = 24;
    size_t At = 0;
    TZivodFileInfo E;
    int32_t Code = 0;
    // A bad hour in a matching record surfaces as an exception from the search; the record is not
    // skipped.
    EXPECT_THROW(NextMatch(Driver().Wire(), MakeListing({BadHour}, "*", 0), 0, At, E, Code), EConvertError);
}

TEST(UsbRecords, PartialRecordIsDropped)
{
    TListing L;
    // Two whole records and 50 bytes of a third. The whole ones are kept, and False reports the
    // remainder.
    std::vector<uint8_t> Payload(2 * RecordSize + 50, 'a');
    EXPECT_FALSE(AppendRecords(L, Payload.data(), static_cast<uint32_t>(Payload.size())));
    EXPECT_EQ(L.Records.size(), 2u);
    EXPECT_TRUE(AppendRecords(L, Payload.data(), static_cast<uint32_t>(RecordSize)));
    EXPECT_EQ(L.Records.size(), 3u);
    // An empty payload counts as whole and adds nothing.
    EXPECT_TRUE(AppendRecords(L, Payload.data(), 0));
}

TEST(UsbMasks, WildMatchAndMasks)
{
    const struct {
        const char* Name;
        const char* Mask;
        bool Match;
    } Cases[] = {
        {"abc.tap", "*", true},       {"abc", "*.*", true},         {".profile", "*", true},
        {".profile", "*.*", true},    {"Settings", "Settings", true}, {"Settings.ini", "Settings", true},
        {"ABC.TAP", "*.tap", false},  {"abc.tap", "*.tap", true},   {"ab", "a*b", true},
        {"abcd", "a*c*d", true},      {"ba", "*a", true},           {"aba", "*a", false},
        {"xMy.tap", "*My.tap", true}, {"MyMy.tap", "*My.tap", false}, {"xay", "*a?", false},
        {"xa?", "*a?", true},         {"abc", "**c", false},        {"a", "a??", true},
        {"ab", "a??", true},          {"abc", "a??", true},         {"123", "????", true},
        {"12345", "????", false},     {"a.b.c", "*.c", true},       {"a.b.c", "a.*", false},
        {"Settings.ini", "settings", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(MatchesMask(C.Name, C.Mask), C.Match) << C.Name << " against " << C.Mask;
    // The star rule holds in WildMatch itself, without the handling of extensions around it.
    EXPECT_TRUE(WildMatch("ba", "*a"));
    EXPECT_FALSE(WildMatch("aba", "*a"));
}

TEST(UsbMasks, DirMaskOf)
{
    // An extension that is empty or made only of wildcards is cut off with its dot; one letter in
    // it, as in "a.b?", keeps the mask whole.
    const std::pair<const char*, const char*> Cases[] = {
        {"*.*", "*"}, {"a.??", "a"}, {"abc.", "abc"}, {"*.tap", "*.tap"}, {".*", ""}, {"*", "*"}, {"a.b?", "a.b?"}};
    for (const auto& [Mask, Dir] : Cases)
        EXPECT_EQ(DirMaskOf(Mask), Dir) << Mask;
}

TEST(UsbPaths, NormalizeAndReceiverForm)
{
    // Going up from the root stays at the root, and a relative path gains a leading backslash. A
    // final "." is left standing, "/" is no separator and "..." is an ordinary name.
    const std::pair<const char*, const char*> Normal[] = {
        {"ProgramFiles", "\\ProgramFiles"}, {".\\ProgramFiles", "\\ProgramFiles"}, {"\\a\\..\\b", "\\b"},
        {"\\a\\..\\..\\b", "\\b"},          {"\\..", "\\"},                        {"\\a\\.\\b", "\\a\\b"},
        {"\\a\\\\b", "\\a\\b"},             {"\\a\\b\\..\\", "\\a\\"},             {"\\a\\.", "\\a\\."},
        {"..\\x", "\\x"},                   {"", ""},                              {"\\a/b", "\\a/b"},
        {"\\a\\...\\b", "\\a\\...\\b"},
    };
    for (const auto& [In, Out] : Normal)
        EXPECT_EQ(NormalizePath(In, "\\"), Out) << In;

    // The drive prefix is removed before the root is added, so "#:x" becomes "\x", while a bare
    // "#:" stays empty.
    const std::pair<const char*, const char*> Receiver[] = {
        {"#:", ""}, {"#:\\", "\\"}, {"#:x", "\\x"}, {"#:\\ProgramFiles\\", "\\ProgramFiles\\"}, {"\\DataFiles", "\\DataFiles"}};
    for (const auto& [In, Out] : Receiver)
        EXPECT_EQ(ToReceiverPath(In, "\\"), Out) << In;
    EXPECT_EQ(ToDrivePath("\\ProgramFiles", '#'), "#:\\ProgramFiles");

    EXPECT_EQ(ExtractDir("\\a\\b.tap"), "\\a\\");
    EXPECT_EQ(ExtractName("\\a\\b.tap"), "b.tap");
    // A dot in a folder's name starts no extension.
    EXPECT_EQ(ExtractExt("\\a.b\\c"), "");
    EXPECT_EQ(ExtractExt("\\a\\c.tap"), ".tap");
}
