// Drive letters live where Wine keeps them: $WINEPREFIX/dosdevices/c: and so
// on, WINEPREFIX defaulting to ~/.wine.
#include "DriveMapping.h"

#include "AnsiText.h"

#include <cstdlib>
#include <system_error>

namespace DriveMapping {

namespace {

std::filesystem::path WinePrefix()
{
    const char* Prefix = std::getenv("WINEPREFIX");
    if (Prefix && *Prefix)
        return std::filesystem::path(Prefix);
    const char* Home = std::getenv("HOME");
    return std::filesystem::path(Home && *Home ? Home : "/") / ".wine";
}

}  // namespace

bool ToHostPath(const std::string& PcPath, std::filesystem::path& HostPath)
{
    // A script's "\" is always a separator, also in the host paths the
    // program forms under its install folder.
    std::string Slashed = PcPath;
    for (char& C : Slashed)
        if (C == '\\')
            C = '/';
    if (!HasDriveLetter(PcPath)) {
        HostPath = Ansi::ToHostPath(Slashed);
        return true;
    }
    const char Letter = static_cast<char>(PcPath[0] | 0x20);
    const std::filesystem::path Drive = WinePrefix() / "dosdevices" / std::string{Letter, ':'};
    std::error_code Ec;
    if (!std::filesystem::is_directory(Drive, Ec))
        return false;
    std::string Rest = Slashed.substr(2);
    while (!Rest.empty() && Rest.front() == '/')
        Rest.erase(0, 1);
    HostPath = Rest.empty() ? Drive / "" : Drive / Ansi::ToHostPath(Rest);
    return true;
}

}  // namespace DriveMapping
