// The listing lines of the FTP client from the two kinds of LIST reply that
// FTP servers give.
#include "FtpListingParser.h"

#include <gtest/gtest.h>

namespace {

using FtpListing::ListingLines;

// A Unix-style reply ("ls -l"), with the lines that name no entry or that the
// listing leaves out.
const char* const UnixListing =
    "total 20\r\n"
    "drwxr-xr-x   2 root     root         4096 Mar 04 10:20 .\r\n"
    "drwxr-xr-x   5 root     root         4096 Mar 04 10:20 ..\r\n"
    "drwxr-xr-x   2 root     root         4096 Mar 04 10:20 b\r\n"
    "drwxr-xr-x   2 root     root         4096 Jan 12  2021 .cfg\r\n"
    "-rw-r--r--   1 root     root         1234 Mar 04 10:20 a.tap\r\n"
    "-rw-r--r--   1 root     root            7 Dec 31  1999 .x\r\n"
    "-rw-r--r--   1 root     root           99 Mar 04 10:20 B.txt\r\n";

// The same folder as a DOS-style server reports it.
const char* const DosListing =
    "03-04-23  10:20AM       <DIR>          b\r\n"
    "01-12-21  09:00PM       <DIR>          .cfg\r\n"
    "03-04-23  10:20AM                 1234 a.tap\r\n"
    "12-31-99  12:00AM                    7 .x\r\n"
    "03-04-2023  10:20AM                 99 B.txt\r\n";

TEST(FtpListingParser, BothStylesGiveTheLinesInOrder)
{
    const std::vector<std::string> Expected = {"D: b", "F: .x", "F: a.tap", "F: B.txt"};
    EXPECT_EQ(ListingLines(UnixListing), Expected);
    EXPECT_EQ(ListingLines(DosListing), Expected);
}

TEST(FtpListingParser, FoldersComeBeforeFilesAndCaseIsIgnored)
{
    const std::string Listing =
        "-rw-r--r--   1 u g 1 Mar 04 10:20 Zeta.tap\n"
        "drwxr-xr-x   2 u g 0 Mar 04 10:20 zoo\n"
        "-rw-r--r--   1 u g 1 Mar 04 10:20 alpha.tap\n"
        "drwxr-xr-x   2 u g 0 Mar 04 10:20 Apps\n"
        "-rw-r--r--   1 u g 1 Mar 04 10:20 BETA.tap\n";
    EXPECT_EQ(ListingLines(Listing),
              (std::vector<std::string>{"D: Apps", "D: zoo", "F: alpha.tap", "F: BETA.tap", "F: Zeta.tap"}));
}

struct TLineCase {
    const char* Line;
    bool Parsed;
    const char* Name;
    bool IsFolder;
};

class FtpListingLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(FtpListingLine, NameAndKind)
{
    const TLineCase& C = GetParam();
    FtpListing::TEntry Entry;
    ASSERT_EQ(FtpListing::ParseLine(C.Line, Entry), C.Parsed) << C.Line;
    if (C.Parsed) {
        EXPECT_EQ(Entry.Name, C.Name);
        EXPECT_EQ(Entry.IsFolder, C.IsFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FtpListingLine,
    ::testing::Values(
        TLineCase{"drwxr-xr-x   2 root root 4096 Mar 04 10:20 Auto Start", true, "Auto Start", true},
        TLineCase{"-rw-r--r--   1 root root 1234 Mar  4  2020  lead blank.tap", true, " lead blank.tap", false},
        // Servers that leave out the group column.
        TLineCase{"-rw-r--r--   1 owner 1234 Feb 29 23:59 x.tap", true, "x.tap", false},
        // A link is not a folder; its name stops before the target.
        TLineCase{"lrwxrwxrwx   1 root root 7 Mar 04 10:20 Latest -> Old/dir", true, "Latest", false},
        // A name that looks like a date is still the name.
        TLineCase{"-rw-r--r--   1 root root 12 Mar 04 10:20 Mar 04 10:20", true, "Mar 04 10:20", false},
        TLineCase{"-rw-r--r--   1 root root 12 Mar 04 10:20 a#b?c%d.tap", true, "a#b?c%d.tap", false},
        TLineCase{"03-04-23  10:20AM       <DIR>          Program Files", true, "Program Files", true},
        TLineCase{"03-04-23  22:20                 1234 x.tap", true, "x.tap", false},
        // Dates as servers in other settings write them: ISO, and month names
        // of other languages, month or day first.
        TLineCase{"drwxr-xr-x   2 root root 4096 2024-03-04 10:20 Auto Start", true, "Auto Start", true},
        TLineCase{"-rw-r--r--   1 root root 1234 2024-03-04 10:20:05.123456789 +0100 x.tap", true, "x.tap", false},
        TLineCase{"drwxr-xr-x   2 root root 4096 m\xC3\xA4" "r  4 10:20 ProgramFiles", true, "ProgramFiles", true},
        TLineCase{"drwxr-xr-x   2 root root 4096 4. M\xC3\xA4" "r 2023 DataFiles", true, "DataFiles", true},
        TLineCase{"-rw-r--r--   1 root root   12  4 mars  10:20 le plug.tap", true, "le plug.tap", false},
        TLineCase{"-rw-r--r--   1 root root   12 d\xC3\xA9" "c.  31  2022 fin.tap", true, "fin.tap", false},
        TLineCase{"total 12", false, "", false},
        TLineCase{"", false, "", false},
        TLineCase{"226 Transfer complete.", false, "", false},
        TLineCase{"-rw-r--r--   1 root root 12 Mar 04 10:20", false, "", false}));

TEST(FtpListingParser, EntriesKeepTheirSizes)
{
    const auto Entries = FtpListing::ListingEntries(
        "-rw-r--r--   1 root root 1234 Mar 04 10:20 a.tap\r\n"
        "-rw-r--r--   1 root root 77 2024-03-04 10:20 b c.tap\r\n"
        "drwxr-xr-x   2 root root 4096 Mar 04 10:20 Sub\r\n"
        "03-04-23  10:20AM                 99 d.tap\r\n"
        "03-04-23  10:20AM       <DIR>          Old\r\n");
    ASSERT_EQ(Entries.size(), 5u);
    const long long Sizes[] = {1234, 77, 4096, 99, -1};
    for (size_t I = 0; I < Entries.size(); ++I)
        EXPECT_EQ(Entries[I].Size, Sizes[I]) << Entries[I].Name;
}

TEST(FtpListingParser, LongNamesAreCutTo260Characters)
{
    const std::string Long(300, 'n');
    const auto Lines = ListingLines("-rw-r--r--   1 root root 12 Mar 04 10:20 " + Long + "\r\n");
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0], "F: " + std::string(260, 'n'));
}

}  // namespace

// The listing's order: letter case of A to Z aside, bytes as unsigned values,
// a shorter text before a longer one it begins.
TEST(FtpListingParser, CompareTextIgnoresOnlyTheCaseOfAToZ)
{
    const struct {
        const char* A;
        const char* B;
        int Sign;
    } Cases[] = {
        {"abc", "ABC", 0}, {"ab", "abc", -1}, {"abd", "ABC", 1}, {"", "", 0},
        {"z", "\xE9", -1},  // an 8-bit letter after every ASCII one
        {"\xC9", "\xE9", -1},  // outside A to Z letter case counts
        {"_", "a", -1}, {"_", "A", -1},
    };
    for (const auto& C : Cases) {
        const int R = FtpListing::CompareText(C.A, C.B);
        EXPECT_EQ((R > 0) - (R < 0), C.Sign) << C.A << " / " << C.B;
        EXPECT_EQ(FtpListing::SameText(C.A, C.B), C.Sign == 0) << C.A << " / " << C.B;
    }
}
