#pragma once
// The FTP client's listing: the server's LIST lines (Unix "ls -l" or DOS
// style) turned into "D: name" / "F: name" lines.

#include <string>
#include <vector>

namespace FtpListing {

struct TEntry {
    std::string Name;
    bool IsFolder = false;
    // The size the line gives, -1 when it gives none.
    long long Size = -1;
};

// One LIST line; false for lines that name no entry ("total 12", blank or
// unknown lines). A Unix line is taken with English, ISO or other-language
// dates alike: its first character tells a folder from a file.
bool ParseLine(const std::string& Line, TEntry& Entry);

// The whole LIST reply as listing lines: folders whose name begins with "."
// left out, names cut to 260 characters, sorted ascending ignoring letter
// case, so every "D: " line comes before every "F: " line.
std::vector<std::string> ListingLines(const std::string& ListText);
// The entries of a LIST reply in the server's order, nothing left out.
std::vector<TEntry> ListingEntries(const std::string& ListText);
// An entry's name as its listing line gives it (cut to 260 characters).
std::string ListedName(const TEntry& Entry);

// Text comparison ignoring the letter case of A-Z: <0, 0 or >0.
int CompareText(const std::string& A, const std::string& B);
bool SameText(const std::string& A, const std::string& B);

}  // namespace FtpListing
