#pragma once
// The PC side's file operations on host paths (HostPaths maps the script's
// PC paths to them).

#include <filesystem>
#include <string>
#include <vector>

namespace PcFiles {

// A regular file or a link to one: not a folder, a pipe or a device, none of
// which a copy could read to an end.
bool FileExists(const std::filesystem::path& Path);
bool DirectoryExists(const std::filesystem::path& Path);

// Copies Src to Dst through a temporary file beside Dst, so that a failed
// copy never leaves half a file where a good one stood. With FailIfExists an
// existing Dst is kept and the copy fails; a read-only Dst is never replaced.
bool CopyFile(const std::filesystem::path& Src, const std::filesystem::path& Dst, bool FailIfExists);

bool DeleteFile(const std::filesystem::path& Path);

// The PC's file search with a "*"/"?" mask, as Windows matches it: letter
// case ignored, and a mask ending in ".*" also takes names without an
// extension. Plain files only (no folders, no hidden dot-files), sorted by
// name so that a cut list is always the same one. Names are 8-bit text.
std::vector<std::string> FindFiles(const std::filesystem::path& Folder, const std::string& Mask);

bool MatchesMask(const std::string& Name, const std::string& Mask);

}  // namespace PcFiles
