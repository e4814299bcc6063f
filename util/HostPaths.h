#pragma once
// PC paths as the script writes them ("C:\Temp\x.tap", "Source\a.tap") turned
// into file names of this host. The script's own form is what every rule of
// the program judges; this is the one place that maps it, at the moment a
// file operation runs.

#include <cstdint>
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

// The host file name for a PC path (8-bit text; host text keeps every
// character, AnsiText.h). On a host without drive letters "\" becomes "/"
// and "X:" the folder $WINEPREFIX/dosdevices/x: (WINEPREFIX defaults to
// ~/.wine), which a ".." never leaves. Empty when that folder does not
// exist: the caller reports NoDriveMessage and writes nothing.
// Where the host tells letter case apart, each component is the existing
// entry of that name whatever its case, as Windows finds it; from the first
// component that does not exist on, the path is as written, so a new file
// or folder takes the case the script gave it.
std::optional<std::filesystem::path> ToHost(const std::string& PcPath);

// The level-2 text for a PC path whose drive has no folder on this host.
std::string NoDriveMessage(const std::string& PcPath);

enum class TReadResult {
    Ok,
    NotFound,
    Failed,    // a folder, a pipe or a device, or a file that cannot be read to its end
    TooLarge,  // a file of more than the caller's MaxBytes, left unread
};
// Reads a whole file given as a PC path. Only a regular file (or a link to
// one) is read, and only up to MaxBytes: nothing a package holds in place of
// a file can keep the reader waiting or fill the memory.
TReadResult ReadWholeFile(const std::string& PcPath, std::string& Bytes, std::uintmax_t MaxBytes);

// Folder and file tests on a PC path; false when its drive is not mapped. A
// file is a regular file (or a link to one), as a file is on Windows: not a
// pipe, a device or a socket.
bool DirectoryExists(const std::string& PcPath);
bool FileExists(const std::string& PcPath);

// The running program's own file, as host text.
std::string RunningProgramFile();

}  // namespace HostPaths
