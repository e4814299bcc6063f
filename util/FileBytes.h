#pragma once
// A whole file as bytes, telling a read error from the end of the file (which
// the standard streams do not).

#include <optional>
#include <string>
#include <vector>

// Name is 8-bit text. Nothing when the file cannot be opened or read, or is
// a folder.
std::optional<std::string> ReadFileBytes(const std::string& Name);

// The lines of a text, each ended by CR LF, LF or CR (the end is not part of
// the line); a last line without an end counts too.
std::vector<std::string> SplitLines(const std::string& Bytes);
