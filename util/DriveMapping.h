#pragma once
// A script names PC files as Windows paths ("C:\Out\x.tap"). Where the host
// has no drive letters such a path is mapped to the host's folder for that
// drive only at the moment a file operation runs; every rule that judges a
// path keeps looking at the text the script wrote.

#include <filesystem>
#include <string>

namespace DriveMapping {

// A letter followed by ":" ("C:\x", "d:x"); "#:" is the receiver's, not a drive.
bool HasDriveLetter(const std::string& PcPath);

// The host's path of a PC path of the script. False when the path's drive
// has no folder on this host (nothing may then be read or written there).
bool ToHostPath(const std::string& PcPath, std::filesystem::path& HostPath);

// The level-2 text for a path whose drive is missing on this host.
std::string MissingDriveText(const std::string& PcPath);

}  // namespace DriveMapping
