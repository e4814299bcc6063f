#pragma once
// A whole file as bytes, telling a read error from the end of the file (which
// the standard streams do not).

#include <optional>
#include <string>

// Name is 8-bit text. Nothing when the file cannot be opened or read, or is
// a folder.
std::optional<std::string> ReadFileBytes(const std::string& Name);
