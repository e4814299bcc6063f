#pragma once
// PC paths as the script writes them ("C:\Temp\x.tap", "Source\a.tap") turned
// into file names of this host. The script's own form is what every rule of
// the program judges; this is the one place that maps it, at the moment a
// file operation runs.

#include <filesystem>
#include <optional>
#include <string>

namespace HostPaths {

// A letter followed by ":" ("C:\x", "d:x"); "#:" is the receiver's, not a drive.
bool HasDriveLetter(const std::string& Path);

// Folds the "." and ".." segments of a path's text ("C:\Temp\..\Windows"
// becomes "C:\Windows"); a ".." never climbs above the drive or the root.
// Separators stay as written.
std::string FoldDotSegments(const std::string& Path);

// The host file name for a PC path. On a host without drive letters "\"
// becomes "/" and "X:" the folder $WINEPREFIX/dosdevices/x: (WINEPREFIX
// defaults to ~/.wine), which a ".." never leaves. Empty when that folder
// does not exist: the caller reports NoDriveMessage and writes nothing.
std::optional<std::filesystem::path> ToHost(const std::string& PcPath);

// The level-2 text for a PC path whose drive has no folder on this host.
std::string NoDriveMessage(const std::string& PcPath);

enum class TReadResult { Ok, NotFound, Failed };
// Reads a whole file given as a PC path. A folder, or a file that cannot be
// opened or read to its end, is Failed.
TReadResult ReadWholeFile(const std::string& PcPath, std::string& Bytes);

// Folder and file (not a folder) tests on a PC path; false when its drive is
// not mapped.
bool DirectoryExists(const std::string& PcPath);
bool FileExists(const std::string& PcPath);

}  // namespace HostPaths
