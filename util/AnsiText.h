#pragma once
// Scripts, settings and logs are 8-bit Windows text (code page 1252). The
// program keeps them as bytes and converts only where they meet Qt's widgets
// or the host's file names (UTF-8).
//
// Host text is how a host path or another text from the system (the
// program's folder, a command-line argument, a listed file name) travels as
// 8-bit text without losing a character: what the code page has stands as
// itself, and every other character stands as the byte 0x81, which the code
// page leaves unassigned, followed by six hex digits of its code (a byte of a
// file name that is no UTF-8 as 0x81, "1100" and two hex digits). The script
// engine so joins a script's names to the install folder as it always did,
// and the host path comes back exact at the file-system boundary.

#include <QString>
#include <filesystem>
#include <string>

namespace Ansi {

// Decodes host text too, so a host path shows with its own characters.
QString ToQString(const std::string& S);
// Characters outside code page 1252 become '?': for the script's own texts
// and what the user types for them.
std::string FromQString(const QString& S);
// Keeps every character, as host text.
std::string FromHostText(const QString& S);

// Exact in both directions.
std::filesystem::path ToHostPath(const std::string& S);
std::string FromHostPath(const std::filesystem::path& P);

// S holds a character that code page 1252 lacks.
bool HasHostCharacters(const std::string& S);
// S as UTF-8.
std::string ToUtf8(const std::string& S);
// The number of characters in S, a character of host text counting as one.
int CharCount(const std::string& S);
// Up to Count characters from the 1-based Index on, counted as CharCount
// counts them, so no character of host text is cut in two.
std::string CopyChars(const std::string& S, int Index, int Count);

}  // namespace Ansi
