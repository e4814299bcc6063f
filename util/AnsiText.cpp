#include "AnsiText.h"

#include <QList>

namespace {

// Code page 1252 in the range 0x80..0x9F; 0 marks the five unassigned codes,
// which map to the C1 control of the same value.
const char16_t HighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Host text: the escape byte, then six hex digits.
constexpr unsigned char EscapeByte = 0x81;
constexpr size_t EscapeSize = 7;
constexpr char32_t RawByteBase = 0x110000;

char16_t Decode(unsigned char C)
{
    if (C >= 0x80 && C <= 0x9F && HighTable[C - 0x80] != 0)
        return HighTable[C - 0x80];
    return C;
}

// The code page's byte for U, or -1 when it has none.
int EncodeByte(char32_t U)
{
    if (U < 0x80 || (U >= 0xA0 && U <= 0xFF))
        return static_cast<int>(U);
    for (int I = 0; I < 32; ++I)
        if (HighTable[I] == U)
            return 0x80 + I;
    if (U >= 0x80 && U <= 0x9F)
        return static_cast<int>(U);
    return -1;
}

int HexValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

bool IsCharacter(char32_t V) { return V <= 0x10FFFF && !(V >= 0xD800 && V <= 0xDFFF); }

// The value of the escape at S[I], or -1 where none stands.
long EscapeAt(const std::string& S, size_t I)
{
    if (static_cast<unsigned char>(S[I]) != EscapeByte || S.size() - I < EscapeSize)
        return -1;
    long V = 0;
    for (size_t K = 1; K < EscapeSize; ++K) {
        const int H = HexValue(S[I + K]);
        if (H < 0)
            return -1;
        V = V * 16 + H;
    }
    const auto C = static_cast<char32_t>(V);
    return IsCharacter(C) || (C >= RawByteBase && C <= RawByteBase + 0xFF) ? V : -1;
}

void AppendEscape(std::string& Out, char32_t V)
{
    static const char Digits[] = "0123456789ABCDEF";
    Out.push_back(static_cast<char>(EscapeByte));
    for (int Shift = 20; Shift >= 0; Shift -= 4)
        Out.push_back(Digits[(V >> Shift) & 0xF]);
}

// One character of host text: the code page's byte where it has one (never
// the escape byte itself, which would read as the start of an escape).
void AppendHostChar(std::string& Out, char32_t U)
{
    const int B = EncodeByte(U);
    if (B >= 0 && B != EscapeByte)
        Out.push_back(static_cast<char>(B));
    else
        AppendEscape(Out, U);
}

void AppendUtf8(std::string& Out, char32_t U)
{
    if (U < 0x80) {
        Out.push_back(static_cast<char>(U));
    } else if (U < 0x800) {
        Out.push_back(static_cast<char>(0xC0 | (U >> 6)));
        Out.push_back(static_cast<char>(0x80 | (U & 0x3F)));
    } else if (U < 0x10000) {
        Out.push_back(static_cast<char>(0xE0 | (U >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((U >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (U & 0x3F)));
    } else {
        Out.push_back(static_cast<char>(0xF0 | (U >> 18)));
        Out.push_back(static_cast<char>(0x80 | ((U >> 12) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | ((U >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (U & 0x3F)));
    }
}

// The UTF-8 sequence at S[I]: its character and length, or length 0 for a
// byte that begins no valid sequence (overlong forms and surrogates are none).
size_t Utf8At(const std::string& S, size_t I, char32_t& U)
{
    const auto B0 = static_cast<unsigned char>(S[I]);
    size_t Len = 0;
    char32_t Min = 0;
    if (B0 < 0x80) {
        U = B0;
        return 1;
    }
    if ((B0 & 0xE0) == 0xC0) {
        Len = 2;
        U = B0 & 0x1F;
        Min = 0x80;
    } else if ((B0 & 0xF0) == 0xE0) {
        Len = 3;
        U = B0 & 0x0F;
        Min = 0x800;
    } else if ((B0 & 0xF8) == 0xF0) {
        Len = 4;
        U = B0 & 0x07;
        Min = 0x10000;
    } else {
        return 0;
    }
    if (S.size() - I < Len)
        return 0;
    for (size_t K = 1; K < Len; ++K) {
        const auto B = static_cast<unsigned char>(S[I + K]);
        if ((B & 0xC0) != 0x80)
            return 0;
        U = (U << 6) | (B & 0x3F);
    }
    return U >= Min && IsCharacter(U) ? Len : 0;
}

}  // namespace

namespace Ansi {

QString ToQString(const std::string& S)
{
    QString R;
    R.reserve(static_cast<qsizetype>(S.size()));
    for (size_t I = 0; I < S.size(); ++I) {
        const long V = EscapeAt(S, I);
        if (V < 0) {
            R.append(QChar(Decode(static_cast<unsigned char>(S[I]))));
            continue;
        }
        const auto C = static_cast<char32_t>(V);
        if (IsCharacter(C))
            R.append(QString::fromUcs4(&C, 1));
        else
            R.append(QChar(QChar::ReplacementCharacter));
        I += EscapeSize - 1;
    }
    return R;
}

std::string FromQString(const QString& S)
{
    std::string R;
    R.reserve(static_cast<size_t>(S.size()));
    for (const QChar C : S) {
        const int B = EncodeByte(C.unicode());
        R.push_back(B < 0 ? '?' : static_cast<char>(B));
    }
    return R;
}

std::string FromHostText(const QString& S)
{
    std::string R;
    R.reserve(static_cast<size_t>(S.size()));
    for (const uint U : S.toUcs4()) {
        const auto C = static_cast<char32_t>(U);
        AppendHostChar(R, IsCharacter(C) ? C : char32_t{QChar::ReplacementCharacter});
    }
    return R;
}

std::filesystem::path ToHostPath(const std::string& S)
{
    std::string Native;
    Native.reserve(S.size());
    for (size_t I = 0; I < S.size(); ++I) {
        const long V = EscapeAt(S, I);
        if (V < 0) {
            AppendUtf8(Native, Decode(static_cast<unsigned char>(S[I])));
            continue;
        }
        const auto C = static_cast<char32_t>(V);
        if (IsCharacter(C))
            AppendUtf8(Native, C);
        else
            Native.push_back(static_cast<char>(C - RawByteBase));
        I += EscapeSize - 1;
    }
    return std::filesystem::u8path(Native);
}

std::string FromHostPath(const std::filesystem::path& P)
{
    const std::string Native = P.u8string();
    std::string R;
    R.reserve(Native.size());
    for (size_t I = 0; I < Native.size();) {
        char32_t U = 0;
        const size_t Len = Utf8At(Native, I, U);
        if (Len == 0) {
            AppendEscape(R, RawByteBase + static_cast<unsigned char>(Native[I]));
            ++I;
        } else {
            AppendHostChar(R, U);
            I += Len;
        }
    }
    return R;
}

bool HasHostCharacters(const std::string& S)
{
    for (size_t I = 0; I < S.size(); ++I)
        if (EscapeAt(S, I) >= 0)
            return true;
    return false;
}

std::string ToUtf8(const std::string& S)
{
    const QByteArray Utf8 = ToQString(S).toUtf8();
    return std::string(Utf8.constData(), static_cast<size_t>(Utf8.size()));
}

int CharCount(const std::string& S)
{
    int N = 0;
    for (size_t I = 0; I < S.size(); I += EscapeAt(S, I) >= 0 ? EscapeSize : 1)
        ++N;
    return N;
}

std::string CopyChars(const std::string& S, int Index, int Count)
{
    if (Index < 1)
        Index = 1;
    std::string R;
    int Char = 1;
    for (size_t I = 0; I < S.size() && Count > 0 && Char - Index < Count; ++Char) {
        const size_t Len = EscapeAt(S, I) >= 0 ? EscapeSize : 1;
        if (Char >= Index)
            R.append(S, I, Len);
        I += Len;
    }
    return R;
}

}  // namespace Ansi
