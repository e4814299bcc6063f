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
    return AllDigits(S.substr(0, Colon), 1, 2) && AllDigits(S.substr(Colon + 1), 2, 2);
}

// "04", "4" or "4." (a day as languages write it).
bool IsDay(const std::string& S)
{
    return AllDigits(!S.empty() && S.back() == '.' ? S.substr(0, S.size() - 1) : S, 1, 2);
}

// "2024-03-04".
bool IsIsoDate(const std::string& S)
{
    return S.size() == 10 && S[4] == '-' && S[7] == '-' && AllDigits(S.substr(0, 4), 4, 4) &&
           AllDigits(S.substr(5, 2), 2, 2) && AllDigits(S.substr(8, 2), 2, 2);
}

// "10:20", "10:20:05" or "10:20:05.123456789".
bool IsIsoTime(const std::string& S)
{
    const std::string Clock = S.substr(0, S.find('.'));
    return (Clock.size() == 5 || Clock.size() == 8) && AllDigits(Clock.substr(0, 2), 2, 2) && Clock[2] == ':' &&
           AllDigits(Clock.substr(3, 2), 2, 2) && (Clock.size() == 5 || (Clock[5] == ':' && AllDigits(Clock.substr(6), 2, 2)));
}

// "+0100" after a full ISO time.
bool IsZone(const std::string& S) { return S.size() == 5 && (S[0] == '+' || S[0] == '-') && AllDigits(S.substr(1), 4, 4); }

// The date fields of a Unix line, searched from the owner on: the indexes of
// their first and last token (Last 0 when none is found). English month
// names come first, as most servers write them; then ISO dates and month
// names of other languages (month first or day first), which need the size
// before them.
struct TDateFields {
    std::size_t First = 0, Last = 0;
};

TDateFields FindDate(const std::vector<TToken>& T)
{
    for (std::size_t M = 2; M + 2 < T.size(); ++M)
        if (IsMonth(T[M].Text) && AllDigits(T[M + 1].Text, 1, 2) && IsTimeOrYear(T[M + 2].Text))
            return {M, M + 2};
    for (std::size_t M = 3; M + 1 < T.size(); ++M) {
        if (!AllDigits(T[M - 1].Text, 1, 20))
            continue;
        if (IsIsoDate(T[M].Text) && IsIsoTime(T[M + 1].Text))
            return {M, M + 2 < T.size() && IsZone(T[M + 2].Text) ? M + 2 : M + 1};
        if (M + 2 >= T.size() || !IsTimeOrYear(T[M + 2].Text))
            continue;
        const bool MonthFirst = !AllDigits(T[M].Text, 1, 20) && IsDay(T[M + 1].Text);
        const bool DayFirst = IsDay(T[M].Text) && !AllDigits(T[M + 1].Text, 1, 20) && !IsDay(T[M + 1].Text);
        if (MonthFirst || DayFirst)
            return {M, M + 2};
    }
    return {};
}

// "drwxr-xr-x  2 owner group  4096 Mar  4 10:20 name": the name follows the
// last date field after one blank, so names may hold blanks.
bool ParseUnix(const std::string& Line, const std::vector<TToken>& T, TEntry& Entry)
{
    if (T.empty() || T[0].Text.size() < 10 || std::string("-dlbcps").find(Line[0]) == std::string::npos)
        return false;
    const TDateFields Date = FindDate(T);
    if (Date.Last == 0)
        return false;
    const std::size_t NameStart = T[Date.Last].End + 1;
    if (NameStart >= Line.size())
        return false;
    std::string Name = Line.substr(NameStart);
    if (Line[0] == 'l') {
        const std::size_t Arrow = Name.find(" -> ");
        if (Arrow != std::string::npos)
            Name.erase(Arrow);
    }
    Entry.Name = Name;
    Entry.IsFolder = Line[0] == 'd';
    const std::string& SizeText = T[Date.First - 1].Text;
    Entry.Size = AllDigits(SizeText, 1, 18) ? std::stoll(SizeText) : -1;
    return !Name.empty();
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
    if (!Folder && !AllDigits(T[2].Text, 1, 20))
        return false;
    std::size_t NameStart = T[2].End;
    while (NameStart < Line.size() && (Line[NameStart] == ' ' || Line[NameStart] == '\t'))
        ++NameStart;
    Entry.Name = Line.substr(NameStart);
    Entry.IsFolder = Folder;
    Entry.Size = !Folder && AllDigits(T[2].Text, 1, 18) ? std::stoll(T[2].Text) : -1;
    return !Entry.Name.empty();
}

}  // namespace

bool ParseLine(const std::string& Line, TEntry& Entry)
{
    const std::vector<TToken> T = Tokens(Line);
    if (T.empty())
        return false;
    return ParseUnix(Line, T, Entry) || ParseDos(Line, T, Entry);
}

std::vector<TEntry> ListingEntries(const std::string& ListText)
{
    std::vector<TEntry> Entries;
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
        if (ParseLine(Line, Entry))
            Entries.push_back(Entry);
    }
    return Entries;
}

std::string ListedName(const TEntry& Entry) { return Entry.Name.substr(0, MaxNameLength); }

std::vector<std::string> ListingLines(const std::string& ListText)
{
    std::vector<std::string> Lines;
    for (const TEntry& Entry : ListingEntries(ListText)) {
        if (Entry.IsFolder && Entry.Name[0] == '.')
            continue;
        Lines.push_back((Entry.IsFolder ? "D: " : "F: ") + ListedName(Entry));
    }
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
    return Lines;
}

int CompareText(const std::string& A, const std::string& B)
{
    // As LowerCase(A).compare(LowerCase(B)), without making the two texts:
    // a listing's sort compares its names many times.
    const auto Lower = [](char C) {
        return static_cast<unsigned char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
    };
    const std::size_t N = std::min(A.size(), B.size());
    for (std::size_t I = 0; I < N; ++I) {
        const unsigned char X = Lower(A[I]), Y = Lower(B[I]);
        if (X != Y)
            return X < Y ? -1 : 1;
    }
    return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

bool SameText(const std::string& A, const std::string& B) { return CompareText(A, B) == 0; }

}  // namespace FtpListing
