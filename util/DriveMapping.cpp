#include "DriveMapping.h"

namespace DriveMapping {

bool HasDriveLetter(const std::string& PcPath)
{
    if (PcPath.size() < 2 || PcPath[1] != ':')
        return false;
    const char C = PcPath[0];
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

std::string MissingDriveText(const std::string& PcPath)
{
    return "Error: The drive of \"" + PcPath + "\" is not available on this computer";
}

}  // namespace DriveMapping
