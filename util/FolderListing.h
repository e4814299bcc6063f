#pragma once
// The entries of one folder, as the program's own folder searches see them:
// hidden entries included, "." and ".." left out, the folder not entered.
// Entries come in name order without letter case (bytes break ties), so a
// search gives the same order every time, whatever the file system keeps.

#include <filesystem>
#include <string>
#include <vector>

struct TFolderEntry {
    std::string Name;  // 8-bit, without folder
    std::filesystem::path HostPath;
    // A folder, or a link to one; everything else counts as a file.
    bool IsFolder = false;
};

// Dir is 8-bit text. A folder that cannot be listed gives no entries.
std::vector<TFolderEntry> ListFolder(const std::string& Dir);

// Dir with a separator at its end, so a name or pattern appended to it stays
// inside the folder; one it already has ("/" or "\\") is kept, and a folder
// with a drive letter gets "\\". The empty text, which stands
// for the current folder before a name, becomes "./" (never the root).
std::string WithTrailingSeparator(const std::string& Dir);
