/*
 * String helpers that translate 1-based positions to the 0-based ones of std::string and check
 * ranges first, so that substr and erase do not throw. The searching and cutting functions build
 * on PosFrom and Copy. Case changes and number parsing compare character codes directly and so do
 * not depend on the locale.
 */
#include "TextRoutines.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace Text {

int Pos(const std::string& Sub, const std::string& S) { return PosFrom(Sub, S, 1); }

int PosFrom(const std::string& Sub, const std::string& S, int From)
{
    // A start past the end finds nothing. PosFrom("l", "hello", 4) searches from offset 3 and
    // returns 4.
    if (Sub.empty() || From < 1 || static_cast<size_t>(From) > S.size())
        return 0;
    const auto at = S.find(Sub, static_cast<size_t>(From - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(const std::string& S, int Index, int Count)
{
    // Raising Index does not shorten Count: Copy("hello", -2, 3) gives "hel".
    if (Index < 1)
        Index = 1;
    if (Count <= 0 || static_cast<size_t>(Index) > S.size())
        return {};
    // substr cuts a Count that is too large: Copy("hello", 4, 10) gives "lo".
    return S.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
}

std::string CopyFrom(const std::string& S, int Index)
{
    return Copy(S, Index, INT_MAX);
}

std::string Delete(const std::string& S, int Index, int Count)
{
    // Unlike Copy, an Index below 1 is not raised to 1; the text comes back unchanged.
    if (Index < 1 || Count <= 0 || static_cast<size_t>(Index) > S.size())
        return S;
    std::string R = S;
    R.erase(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
    return R;
}

// The cast matters where char is signed: codes from 128 up would be negative and count as blanks.
static bool IsTrimmed(char C) { return static_cast<unsigned char>(C) <= 32; }

std::string TrimLeft(const std::string& S)
{
    size_t B = 0;
    while (B < S.size() && IsTrimmed(S[B]))
        ++B;
    return S.substr(B);
}

std::string TrimRight(const std::string& S)
{
    size_t E = S.size();
    while (E > 0 && IsTrimmed(S[E - 1]))
        --E;
    return S.substr(0, E);
}

std::string Trim(const std::string& S) { return TrimLeft(TrimRight(S)); }

std::string LowerCase(const std::string& S)
{
    std::string R = S;
    for (char& C : R)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return R;
}

std::string UpperCase(const std::string& S)
{
    std::string R = S;
    for (char& C : R)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return R;
}

bool StartsWith(const std::string& S, const std::string& Prefix)
{
    return S.size() >= Prefix.size() && S.compare(0, Prefix.size(), Prefix) == 0;
}

bool EndsWith(const std::string& S, const std::string& Suffix)
{
    return S.size() >= Suffix.size() &&
           S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// An empty Sub is never contained, whereas an empty prefix or suffix matches every text in
// StartsWith and EndsWith.
bool Contains(const std::string& S, const std::string& Sub)
{
    return !Sub.empty() && S.find(Sub) != std::string::npos;
}

std::string ReplaceAll(std::string S, const std::string& From, const std::string& To)
{
    if (From.empty())
        return S;
    size_t At = 0;
    while ((At = S.find(From, At)) != std::string::npos) {
        S.replace(At, From.size(), To);
        // Skips the inserted text, so a To that contains From cannot loop forever: "a" to "aa"
        // turns "aba" into "aabaa".
        At += To.size();
    }
    return S;
}

std::optional<int32_t> ToInt32(const std::string& S)
{
    size_t I = 0;
    bool Negative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }
    // An empty text or a sign alone is no number.
    if (I == S.size())
        return std::nullopt;
    long long V = 0;
    for (; I < S.size(); ++I) {
        if (S[I] < '0' || S[I] > '9')
            return std::nullopt;
        V = V * 10 + (S[I] - '0');
        // 2147483648 itself may pass, since with a minus it is the smallest 32-bit value; without
        // one the range check below refuses it. Stopping here also keeps V from overflowing on
        // long digit strings.
        if (V > 2147483648LL)
            return std::nullopt;
    }
    if (Negative)
        V = -V;
    if (V > INT32_MAX || V < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(V);
}

std::string IntToStr(long long Value) { return std::to_string(Value); }

}  // namespace Text
