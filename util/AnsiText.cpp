#include "AnsiText.h"

namespace {

// Code page 1252 in the range 0x80..0x9F; 0 marks the five unassigned codes,
// which map to the C1 control of the same value.
const char16_t HighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t Decode(unsigned char C)
{
    if (C >= 0x80 && C <= 0x9F && HighTable[C - 0x80] != 0)
        return HighTable[C - 0x80];
    return C;
}

char Encode(char16_t U)
{
    if (U < 0x80 || (U >= 0xA0 && U <= 0xFF))
        return static_cast<char>(U);
    for (int I = 0; I < 32; ++I)
        if (HighTable[I] == U)
            return static_cast<char>(0x80 + I);
    if (U >= 0x80 && U <= 0x9F)
        return static_cast<char>(U);
    return '?';
}

}  // namespace

namespace Ansi {

QString ToQString(const std::string& S)
{
    QString R;
    R.reserve(static_cast<qsizetype>(S.size()));
    for (char C : S)
        R.append(QChar(Decode(static_cast<unsigned char>(C))));
    return R;
}

std::string FromQString(const QString& S)
{
    std::string R;
    R.reserve(static_cast<size_t>(S.size()));
    for (const QChar C : S)
        R.push_back(Encode(C.unicode()));
    return R;
}

std::filesystem::path ToHostPath(const std::string& S)
{
    const QByteArray Utf8 = ToQString(S).toUtf8();
    return std::filesystem::u8path(Utf8.constData(), Utf8.constData() + Utf8.size());
}

std::string FromHostPath(const std::filesystem::path& P)
{
    const std::string Utf8 = P.u8string();
    return FromQString(QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())));
}

}  // namespace Ansi
