// The FTP listing-line parser: a LIST reply of any bytes, line by line and
// whole, with what the listing promises its readers checked.

#include "FtpListingParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Broken(const char* What, const std::string& Line)
{
    std::fprintf(stderr, "listing: %s: \"%s\"\n", What, Line.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Reply(reinterpret_cast<const char*>(Data), Size);

    size_t Start = 0;
    // The test is <= so that an empty reply, or one that ends in a newline, still gives the parser
    // an empty last line: for "a\n" the second pass has Start 2, equal to the size.
    while (Start <= Reply.size()) {
        size_t End = Reply.find('\n', Start);
        if (End == std::string::npos)
            End = Reply.size();
        // Unlike ListingLines, this keeps a carriage return at the line's end, so ParseLine meets
        // it too.
        const std::string Line = Reply.substr(Start, End - Start);
        Start = End + 1;
        FtpListing::TEntry Entry;
        if (FtpListing::ParseLine(Line, Entry) && (Entry.Name.empty() || Line.find(Entry.Name) == std::string::npos))
            Broken("a name that is not part of its line", Line);
    }

    bool FileSeen = false;
    for (const std::string& L : FtpListing::ListingLines(Reply)) {
        const bool Folder = L.rfind("D: ", 0) == 0;
        if (!Folder && L.rfind("F: ", 0) != 0)
            Broken("neither a folder nor a file", L);
        // The 3 is the length of the "D: " or "F: " prefix; the 260 must match MaxNameLength in
        // the parser.
        if (L.size() == 3 || L.size() > 3 + 260)
            Broken("a name that is empty or too long", L);
        if (Folder && FileSeen)
            Broken("a folder after a file", L);
        FileSeen = FileSeen || !Folder;
    }
    return 0;
}
