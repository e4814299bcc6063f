#pragma once
// Receiver paths and wildcard masks as the USB transport reads them: "\" is
// the only separator ("/" is an ordinary character), names are compared byte
// for byte, and the last component of a path is a mask.

#include <string>

namespace UsbMasks {

// The receiver's wildcard match: "*" places the run of characters after it at
// its first occurrence in S, without backtracking; "?" takes any character
// and, past the end of S, matches nothing.
bool WildMatch(const std::string& S, const std::string& P);

// Name and mask split at their last "."; a mask without "." accepts any
// extension.
bool MatchesMask(const std::string& Name, const std::string& Mask);

// The mask for folder entries: a wildcard-only or empty extension is dropped.
std::string DirMaskOf(const std::string& Mask);

// From the last "." to the end when "." comes after the last "\", else empty.
std::string ExtractExt(const std::string& S);
// What follows the last "\".
std::string ExtractName(const std::string& S);
// Up to and including the last "\".
std::string ExtractDir(const std::string& S);

// Makes Path absolute (from CurrentDir) and resolves ".", ".." and doubled
// separators; a trailing "\" is kept and none is added.
std::string NormalizePath(const std::string& Path, const std::string& CurrentDir);
// Drops a leading "#:" and normalises.
std::string ToReceiverPath(const std::string& Path, const std::string& CurrentDir);
// "#:" in front of a transport-form path.
std::string ToDrivePath(const std::string& Path, char DriveChar);

}  // namespace UsbMasks
