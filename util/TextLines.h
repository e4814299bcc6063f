#pragma once
// The lines of a text file's bytes (files are read with
// HostPaths::ReadWholeFile).

#include <string>
#include <vector>

// The lines of a text, each ended by CR LF, LF or CR (the end is not part of
// the line); a last line without an end counts too.
std::vector<std::string> SplitLines(const std::string& Bytes);
