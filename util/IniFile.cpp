#include "IniFile.h"

#include "HostPaths.h"
#include "StoredFile.h"
#include "TextLines.h"
#include "TextRoutines.h"

#include <QString>


namespace {

std::string TrimBlanks(const std::string& S)
{
    const auto B = S.find_first_not_of(" \t");
    if (B == std::string::npos)
        return {};
    const auto E = S.find_last_not_of(" \t");
    return S.substr(B, E - B + 1);
}

bool SameName(const std::string& A, const std::string& B)
{
    return Text::LowerCase(TrimBlanks(A)) == Text::LowerCase(TrimBlanks(B));
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<std::string> HeaderName(const std::string& Line)
{
    const std::string T = TrimBlanks(Line);
    if (T.empty() || T[0] != '[')
        return std::nullopt;
    const auto Close = T.find(']');
    return T.substr(1, Close == std::string::npos ? std::string::npos : Close - 1);
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string> KeyName(const std::string& Line)
{
    if (HeaderName(Line))
        return std::nullopt;
    const auto Eq = Line.find('=');
    if (Eq == std::string::npos)
        return std::nullopt;
    return Line.substr(0, Eq);
}

std::string WithoutLineBreaks(const std::string& S)
{
    std::string R;
    for (char C : S)
        if (C != '\r' && C != '\n')
            R.push_back(C);
    return R;
}

}  // namespace

TIniFile::TLoadResult TIniFile::Load(const std::string& FileName)
{
    Lines.clear();
    std::string Bytes;
    switch (HostPaths::ReadWholeFile(FileName, Bytes, MaxFileBytes)) {
    case HostPaths::TReadResult::NotFound: return TLoadResult::Missing;
    case HostPaths::TReadResult::Failed:
    case HostPaths::TReadResult::TooLarge: return TLoadResult::Failed;
    case HostPaths::TReadResult::Ok: break;
    }
    Lines = SplitLines(Bytes);
    return TLoadResult::Loaded;
}

int TIniFile::FindSection(const std::string& Section) const
{
    for (size_t I = 0; I < Lines.size(); ++I) {
        const auto Name = HeaderName(Lines[I]);
        if (Name && SameName(*Name, Section))
            return static_cast<int>(I);
    }
    return -1;
}

int TIniFile::SectionEnd(int Header) const
{
    size_t I = static_cast<size_t>(Header) + 1;
    while (I < Lines.size() && !HeaderName(Lines[I]))
        ++I;
    return static_cast<int>(I);
}

int TIniFile::FindKey(int Header, const std::string& Key) const
{
    const int End = SectionEnd(Header);
    for (int I = Header + 1; I < End; ++I) {
        const auto Name = KeyName(Lines[static_cast<size_t>(I)]);
        if (Name && SameName(*Name, Key))
            return I;
    }
    return -1;
}

std::optional<std::string> TIniFile::Value(const std::string& Section, const std::string& Key) const
{
    const int Header = FindSection(Section);
    if (Header < 0)
        return std::nullopt;
    const int At = FindKey(Header, Key);
    if (At < 0)
        return std::nullopt;
    const std::string& Line = Lines[static_cast<size_t>(At)];
    return TrimBlanks(Line.substr(Line.find('=') + 1));
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Key,
                                 const std::string& Default) const
{
    return Value(Section, Key).value_or(Default);
}

void TIniFile::WriteString(const std::string& Section, const std::string& Key, const std::string& Value)
{
    const std::string Clean = WithoutLineBreaks(Value);
    int Header = FindSection(Section);
    if (Header < 0) {
        if (!Lines.empty() && !TrimBlanks(Lines.back()).empty())
            Lines.emplace_back();
        Lines.push_back("[" + Section + "]");
        Lines.push_back(Key + "=" + Clean);
        return;
    }
    const int At = FindKey(Header, Key);
    if (At >= 0) {
        std::string& Line = Lines[static_cast<size_t>(At)];
        Line = Line.substr(0, Line.find('=') + 1) + Clean;
        return;
    }
    // After the section's last line that is not blank, so the blank line
    // before the next section stays where it is.
    int Insert = SectionEnd(Header);
    while (Insert > Header + 1 && TrimBlanks(Lines[static_cast<size_t>(Insert - 1)]).empty())
        --Insert;
    Lines.insert(Lines.begin() + Insert, Key + "=" + Clean);
}

std::string TIniFile::Text() const
{
    std::string R;
    for (const std::string& Line : Lines)
        R += Line + "\r\n";
    return R;
}

bool TIniFile::Save(const std::string& FileName) const
{
    const auto Host = HostPaths::ToHost(FileName);
    if (!Host)
        return false;
    std::string Error;
    return StoreHostFile(*Host, Text(), Error);
}
