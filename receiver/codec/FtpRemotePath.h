#pragma once
// How the FTP transport splits receiver paths ("#:\ProgramFiles\x.tap") and
// names the server folders behind them ("/ProgramFiles").

#include <string>

namespace FtpPath {

// Every "/" turned into "\".
std::string ToBackslashes(std::string Path);

// What follows the last "\" or ":".
std::string NamePart(const std::string& Path);
// What precedes the name part, ending in its "\" or ":"; a final "\" is
// dropped unless the character before it is ":" or "\".
std::string FolderPart(const std::string& Path);
// A receiver folder on the server: without its first two characters, every
// "\" turned into "/" ("#:\ProgramFiles" -> "/ProgramFiles", "#:" -> "").
std::string RemotePath(const std::string& Folder);

// Path cut back to its last "\", that "\" kept; without "\" the whole path
// when KeepWhole, else its first character.
std::string UpToLastBackslash(const std::string& Path, bool KeepWhole);

// The transport's name pattern: "*" or an exact base name (or a prefix
// before a "*" that follows at least one character), with an extension that
// is "*" or exact; letter case counts and "?" is an ordinary character.
bool MatchNameExt(const std::string& Name, const std::string& NamePattern, const std::string& ExtPattern);
// A name split as the patterns are: up to its first "." and after its last
// "."; a name without "." is both.
void SplitNameExt(const std::string& Name, std::string& Base, std::string& Ext);

}  // namespace FtpPath
