#include "HostPaths.h"

#include "AnsiText.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace HostPaths {

bool HasDriveLetter(const std::string& Path)
{
    if (Path.size() < 2 || Path[1] != ':')
        return false;
    const char C = Path[0];
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

namespace {

std::filesystem::path DriveFolder(char Letter)
{
    std::string Prefix;
    if (const char* Wine = std::getenv("WINEPREFIX"); Wine && *Wine)
        Prefix = Wine;
    else if (const char* Home = std::getenv("HOME"); Home && *Home)
        Prefix = std::string(Home) + "/.wine";
    else
        Prefix = ".wine";
    const char Lower = static_cast<char>(Letter >= 'A' && Letter <= 'Z' ? Letter - 'A' + 'a' : Letter);
    return std::filesystem::path(Prefix) / "dosdevices" / (std::string(1, Lower) + ":");
}

}  // namespace

std::optional<std::filesystem::path> ToHost(const std::string& PcPath)
{
    std::string Slashed = PcPath;
    for (char& C : Slashed)
        if (C == '\\')
            C = '/';
    if (!HasDriveLetter(PcPath))
        return Ansi::ToHostPath(Slashed);

    const std::filesystem::path Drive = DriveFolder(PcPath[0]);
    std::error_code Ec;
    if (!std::filesystem::is_directory(Drive, Ec))
        return std::nullopt;
    std::string Rest = Slashed.substr(2);
    while (!Rest.empty() && Rest.front() == '/')
        Rest.erase(Rest.begin());
    return Rest.empty() ? Drive : Drive / Ansi::ToHostPath(Rest);
}

std::string NoDriveMessage(const std::string& PcPath)
{
    return "Error: No folder on this computer stands for the drive of \"" + PcPath + "\"";
}

TReadResult ReadWholeFile(const std::string& PcPath, std::string& Bytes)
{
    Bytes.clear();
    const auto Host = ToHost(PcPath);
    std::error_code Ec;
    if (!Host || !std::filesystem::exists(*Host, Ec))
        return TReadResult::NotFound;
    if (std::filesystem::is_directory(*Host, Ec))
        return TReadResult::Failed;
    std::ifstream In(*Host, std::ios::binary);
    if (!In)
        return TReadResult::Failed;
    char Buffer[65536];
    while (In.read(Buffer, sizeof Buffer) || In.gcount() > 0)
        Bytes.append(Buffer, static_cast<size_t>(In.gcount()));
    return In.bad() || !In.eof() ? TReadResult::Failed : TReadResult::Ok;
}

bool DirectoryExists(const std::string& PcPath)
{
    const auto Host = ToHost(PcPath);
    std::error_code Ec;
    return Host && std::filesystem::is_directory(*Host, Ec);
}

bool FileExists(const std::string& PcPath)
{
    const auto Host = ToHost(PcPath);
    std::error_code Ec;
    return Host && std::filesystem::is_regular_file(*Host, Ec);
}

}  // namespace HostPaths
