// The host-neutral part of the PC path module; ToHost is the host's.
#include "HostPaths.h"

#include "AnsiText.h"
#include "PcFiles.h"

#include <QCoreApplication>

#include <fstream>
#include <system_error>
#include <vector>

namespace HostPaths {

namespace {

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

}  // namespace

bool HasDriveLetter(const std::string& Path)
{
    if (Path.size() < 2 || Path[1] != ':')
        return false;
    const char C = Path[0];
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

std::string FoldDotSegments(const std::string& Path)
{
    // Segments with the separator that ends each; a leading root or drive
    // ("C:\", "\", "/") is never folded away.
    struct TSegment {
        std::string Name;
        std::string Separator;
    };
    std::vector<TSegment> Kept;
    size_t Root = 0;
    if (Path.size() >= 2 && Path[1] == ':')
        Root = 2;
    while (Root < Path.size() && IsSeparator(Path[Root]))
        ++Root;
    size_t I = Root;
    while (I < Path.size()) {
        size_t End = I;
        while (End < Path.size() && !IsSeparator(Path[End]))
            ++End;
        TSegment Seg{Path.substr(I, End - I), End < Path.size() ? std::string(1, Path[End]) : std::string()};
        I = End < Path.size() ? End + 1 : End;
        if (Seg.Name == ".")
            continue;
        if (Seg.Name == "..") {
            if (!Kept.empty())
                Kept.pop_back();
            continue;
        }
        Kept.push_back(Seg);
    }
    std::string Result = Path.substr(0, Root);
    for (const TSegment& S : Kept)
        Result += S.Name + S.Separator;
    return Result;
}

std::string NoDriveMessage(const std::string& PcPath)
{
    return "Error: The drive of \"" + PcPath + "\" is not available on this computer";
}

TReadResult ReadWholeFile(const std::string& PcPath, std::string& Bytes, std::uintmax_t MaxBytes)
{
    Bytes.clear();
    const auto Host = ToHost(PcPath);
    std::error_code Ec;
    if (!Host || !std::filesystem::exists(*Host, Ec))
        return TReadResult::NotFound;
    if (!std::filesystem::is_regular_file(*Host, Ec))
        return TReadResult::Failed;
    const std::uintmax_t Size = std::filesystem::file_size(*Host, Ec);
    if (Ec)
        return TReadResult::Failed;
    if (Size > MaxBytes)
        return TReadResult::TooLarge;
    std::ifstream In(*Host, std::ios::binary);
    if (!In)
        return TReadResult::Failed;
    // The size may have changed since; never more than MaxBytes and one.
    char Buffer[65536];
    while (Bytes.size() <= MaxBytes) {
        const std::uintmax_t Room = MaxBytes + 1 - Bytes.size();
        In.read(Buffer, static_cast<std::streamsize>(Room < sizeof Buffer ? Room : sizeof Buffer));
        if (In.gcount() <= 0)
            break;
        Bytes.append(Buffer, static_cast<size_t>(In.gcount()));
    }
    if (Bytes.size() > MaxBytes) {
        Bytes.clear();
        return TReadResult::TooLarge;
    }
    return In.bad() || !In.eof() ? TReadResult::Failed : TReadResult::Ok;
}

bool DirectoryExists(const std::string& PcPath)
{
    const auto Host = ToHost(PcPath);
    return Host && PcFiles::DirectoryExists(*Host);
}

bool FileExists(const std::string& PcPath)
{
    const auto Host = ToHost(PcPath);
    return Host && PcFiles::FileExists(*Host);
}

std::string RunningProgramFile()
{
    const QByteArray Utf8 = QCoreApplication::applicationFilePath().toUtf8();
    return Ansi::FromHostPath(std::filesystem::u8path(Utf8.constData(), Utf8.constData() + Utf8.size()));
}

}  // namespace HostPaths
