#pragma once
// Scripts, settings and logs are 8-bit Windows text (code page 1252). The
// program keeps them as bytes and converts only where they meet Qt's widgets
// or the host's file names (UTF-8).

#include <QString>
#include <filesystem>
#include <string>

namespace Ansi {

QString ToQString(const std::string& S);
// Characters outside code page 1252 become '?'.
std::string FromQString(const QString& S);

std::filesystem::path ToHostPath(const std::string& S);
std::string FromHostPath(const std::filesystem::path& P);

}  // namespace Ansi
