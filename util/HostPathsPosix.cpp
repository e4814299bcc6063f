#include "HostPaths.h"

#include "AnsiText.h"

#include <cstdlib>
#include <system_error>

namespace HostPaths {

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
    // A script's "\" is always a separator, also in the paths the program
    // forms under its install folder.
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
    // As on a drive, ".." stops at its root: the path never leaves the
    // drive's folder.
    std::string Rest = FoldDotSegments(Slashed.substr(2));
    while (!Rest.empty() && Rest.front() == '/')
        Rest.erase(Rest.begin());
    if (Rest.empty())
        return Slashed.size() > 2 ? Drive / "" : Drive;
    return Drive / Ansi::ToHostPath(Rest);
}

}  // namespace HostPaths
