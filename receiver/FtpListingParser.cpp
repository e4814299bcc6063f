/*
 * Turns the text of an FTP LIST reply into sorted "D: name" and "F: name" lines. ListingLines cuts
 * the reply at newlines and hands each line to ParseLine, which splits it into tokens and tries
 * the Unix layout, then the DOS one; a line that fits neither is dropped. Tokens carry their end
 * offsets so that a name can be cut from the raw line with its inner blanks intact. Nothing is
 * kept between calls.
 */
#include "FtpListingParser.h"

#include "TextRoutines.h"

#include <algorithm>
#include <cctype>

namespace FtpListing {

namespace {

constexpr std::size_t MaxNameLength = 260;

struct TToken {
    std::string Text;
    std::size_t End = 0;   // index just past the token in the line
};

std::vector<TToken> Tokens(const std::string& Line)
{
    std::vector<TToken> Found;
    std::size_t I = 0;
    while (I < Line.size()) {
        while (I < Line.size() && (Line[I] == ' ' || Line[I] == '\t'))
            ++I;
        const std::size_t Start = I;
        while (I < Line.size() && Line[I] != ' ' && Line[I] != '\t')
            ++I;
        if (I > Start)
            Found.push_back({Line.substr(Start, I - Start), I});
    }
    return Found;
}

bool AllDigits(const std::string& S, std::size_t Min, std::size_t Max)
{
    return S.size() >= Min && S.size() <= Max
        && std::all_of(S.begin(), S.end(), [](unsigned char C) { return std::isdigit(C) != 0; });
}

bool IsMonth(const std::string& S)
{
    static const char* const Months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string L = Text::LowerCase(S);
    return std::any_of(std::begin(Months), std::end(Months), [&](const char* M) { return L == M; });
}

// "12:05" or "2023".
bool IsTimeOrYear(const std::string& S)
{
    const std::size_t Colon = S.find(':');
    if (Colon == std::string::npos)
        return AllDigits(S, 4, 4);
    // "9:05" and "12:05" pass; "12:05:33" does not, since "05:33" is not two digits.
    return AllDigits(S.substr(0, Colon), 1, 2) && AllDigits(S.substr(Colon + 1), 2, 2);
}

// "drwxr-xr-x  2 owner group  4096 Mar  4 10:20 name": the name follows the
// time (or year) field after one blank, so names may hold blanks.
bool ParseUnix(const std::string& Line, const std::vector<TToken>& T, TEntry& Entry)
{
    // A non-empty token list means Line[0] exists. A line with a leading blank is refused here, as
    // a blank is not among the type letters.
    if (T.empty() || T[0].Text.size() < 10 || std::string("-dlbcps").find(Line[0]) == std::string::npos)
        return false;
    // The first month, day and time in a row win, so an owner called "may" is passed over unless a
    // day and a time follow it. In the example above, M stops at 5. The bound is written as M + 2
    // because T.size() - 2 would wrap for a single token.
    for (std::size_t M = 2; M + 2 < T.size(); ++M) {
        if (!IsMonth(T[M].Text) || !AllDigits(T[M + 1].Text, 1, 2) || !IsTimeOrYear(T[M + 2].Text))
            continue;
        const std::size_t NameStart = T[M + 2].End + 1;
        if (NameStart >= Line.size())
            return false;
        std::string Name = Line.substr(NameStart);
        if (Line[0] == 'l') {
            // A link "a -> b" is listed under its own name "a", and as a file, since only 'd'
            // makes a folder.
            const std::size_t Arrow = Name.find(" -> ");
            if (Arrow != std::string::npos)
                Name.erase(Arrow);
        }
        Entry.Name = Name;
        Entry.IsFolder = Line[0] == 'd';
        return !Name.empty();
    }
    return false;
}

bool IsDosDate(const std::string& S)
{
    // 01-02-23, 01-02-2023 (also with "/")
    if (S.size() != 8 && S.size() != 10)
        return false;
    for (std::size_t I = 0; I < S.size(); ++I) {
        const bool Separator = I == 2 || I == 5;
        if (Separator ? (S[I] != '-' && S[I] != '/') : !std::isdigit(static_cast<unsigned char>(S[I])))
            return false;
    }
    return true;
}

// "01-02-23  10:20AM       <DIR>          name" or "... 1234 name".
bool ParseDos(const std::string& Line, const std::vector<TToken>& T, TEntry& Entry)
{
    if (T.size() < 4 || !IsDosDate(T[0].Text) || T[1].Text.find(':') == std::string::npos)
        return false;
    const bool Folder = Text::UpperCase(T[2].Text) == "<DIR>";
    // The size is only checked for digits and never converted, so a huge one cannot overflow.
    if (!Folder && !AllDigits(T[2].Text, 1, 20))
        return false;
    // Here the whole run of blanks is skipped, as the columns are padded; the fourth token,
    // required above, ensures that a name follows.
    std::size_t NameStart = T[2].End;
    while (NameStart < Line.size() && (Line[NameStart] == ' ' || Line[NameStart] == '\t'))
        ++NameStart;
    Entry.Name = Line.substr(NameStart);
    Entry.IsFolder = Folder;
    return !Entry.Name.empty();
}

}  // namespace

bool ParseLine(const std::string& Line, TEntry& Entry)
{
    const std::vector<TToken> T = Tokens(Line);
    if (T.empty())
        return false;
    // A line cannot fit both layouts, as a DOS date starts with a digit and no Unix type letter is
    // one. Entry may be changed even on False, so read it only after True.
    return ParseUnix(Line, T, Entry) || ParseDos(Line, T, Entry);
}

std::vector<std::string> ListingLines(const std::string& ListText)
{
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    while (Start < ListText.size()) {
        std::size_t End = ListText.find('\n', Start);
        if (End == std::string::npos)
            End = ListText.size();
        std::string Line = ListText.substr(Start, End - Start);
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        Start = End + 1;

        TEntry Entry;
        if (!ParseLine(Line, Entry))
            continue;
        // ParseLine answers True only with a non-empty name, so Name[0] exists. This drops ".",
        // ".." and other dot folders, while dot files stay.
        if (Entry.IsFolder && Entry.Name[0] == '.')
            continue;
        if (Entry.Name.size() > MaxNameLength)
            Entry.Name.resize(MaxNameLength);
        Lines.push_back((Entry.IsFolder ? "D: " : "F: ") + Entry.Name);
    }
    // The prefix takes part in the comparison, and "d: " sorts before "f: ", so folders come first
    // and each group runs by name without regard to case. Names that differ only in case keep the
    // server's order.
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
    return Lines;
}

int CompareText(const std::string& A, const std::string& B) { return Text::LowerCase(A).compare(Text::LowerCase(B)); }

bool SameText(const std::string& A, const std::string& B) { return CompareText(A, B) == 0; }

}  // namespace FtpListing
