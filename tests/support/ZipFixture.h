#pragma once
// Zip archives made with libzip for the tests, as bytes.

#include <string>
#include <vector>

namespace TestSupport {

struct TZipEntry {
    std::string Name;  // as stored; a folder entry ends with "/"
    std::string Data;
};

// Entries in the given order; Store keeps the data uncompressed, so a test
// can find and damage it.
std::string MakeZip(const std::vector<TZipEntry>& Entries, bool Store = false);

}  // namespace TestSupport
