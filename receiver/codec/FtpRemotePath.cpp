#include "FtpRemotePath.h"

#include "PathPieces.h"

namespace FtpPath {

std::string ToBackslashes(std::string Path)
{
    for (char& C : Path)
        if (C == '/')
            C = '\\';
    return Path;
}

namespace {

// A receiver path's separators, the drive's ":" among them.
const char* const Separators = "\\:";

}  // namespace

std::string NamePart(const std::string& Path) { return PathPieces::NameAfterLast(Path, Separators); }

std::string FolderPart(const std::string& Path)
{
    std::string Folder = PathPieces::FolderWithSeparator(Path, Separators);
    if (Folder.size() > 1 && Folder.back() == '\\' && Folder[Folder.size() - 2] != ':'
        && Folder[Folder.size() - 2] != '\\')
        Folder.pop_back();
    return Folder;
}

std::string RemotePath(const std::string& Folder)
{
    std::string Remote = Folder.size() > 2 ? Folder.substr(2) : std::string();
    for (char& C : Remote)
        if (C == '\\')
            C = '/';
    return Remote;
}

std::string UpToLastBackslash(const std::string& Path, bool KeepWhole)
{
    const std::size_t Last = Path.rfind('\\');
    if (Last != std::string::npos)
        return Path.substr(0, Last + 1);
    return KeepWhole ? Path : Path.substr(0, 1);
}

void SplitNameExt(const std::string& Name, std::string& Base, std::string& Ext)
{
    const std::size_t First = Name.find('.');
    if (First == std::string::npos) {
        Base = Ext = Name;
        return;
    }
    Base = Name.substr(0, First);
    Ext = Name.substr(Name.rfind('.') + 1);
}

bool MatchNameExt(const std::string& Name, const std::string& NamePattern, const std::string& ExtPattern)
{
    std::string Base, Ext;
    SplitNameExt(Name, Base, Ext);
    if (Ext != ExtPattern && ExtPattern != "*")
        return false;
    if (Base == NamePattern || NamePattern == "*")
        return true;
    const std::size_t Star = NamePattern.find('*');
    return Star != std::string::npos && Star > 0 && Base.compare(0, Star, NamePattern, 0, Star) == 0;
}

}  // namespace FtpPath
