#pragma once
// The pieces of a path around its last separator. Which characters separate
// is the caller's: a receiver path has "\" alone, a PC path on this host "\"
// and "/", a zip entry "/" and "\", a URL "/".

#include <cstddef>
#include <string>

namespace PathPieces {

// Where the name begins: one past the last separator, 0 without one.
std::size_t NameStart(const std::string& Path, const char* Separators);
// The name after the last separator; the whole path without one.
std::string NameAfterLast(const std::string& Path, const char* Separators);
// The path up to its last separator, that separator included; empty without
// one.
std::string FolderWithSeparator(const std::string& Path, const char* Separators);

}  // namespace PathPieces
