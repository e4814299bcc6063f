// The FTP transport works through the client alone: every operation enters
// the server folder of its path first and proves it by the folder the server
// then reports, so it keeps no folder of its own.
#include "ZivodFTP.h"

#include "FtpListingParser.h"
#include "FtpRemotePath.h"
#include "PathPieces.h"
#include "WinInetFtpClient.h"

#include <algorithm>
#include <vector>

using namespace FtpPath;

namespace {

constexpr std::size_t MaxSearchName = 100;
constexpr std::size_t MaxDownloadName = 200;
constexpr int FolderAttr = 16;

// One search at a time in the whole program; it outlives the transport.
struct TSearchState {
    std::vector<std::string> SearchList;
    std::size_t SearchIndex = 0;
};
TSearchState Search;

bool Contains(const std::string& Lines, char C) { return Lines.find(C) != std::string::npos; }

bool HasLine(const std::vector<std::string>& Lines, const std::string& Line)
{
    return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

// A PC path on this host may use "/" as well as "\".
std::string PcNamePart(const std::string& Path)
{
    return PathPieces::NameAfterLast(Path, "\\/:");
}

// Makes the folder part of Path the server's current folder: 1 when the
// server then reports that very folder (letter case aside), 0 when it has no
// such folder, -1 when it did not answer.
int EnterDir(TALWinInetFTPClient* FTP, const std::string& Path)
{
    const std::string Remote = RemotePath(FolderPart(Path));
    // Without a session there is nothing to ask: as a folder not entered.
    if (!FTP->SetCurrentDirectory(Remote))
        return Remote.empty() || !FTP->connected() || FTP->LastFailureRefused() ? 0 : -1;
    return FtpListing::SameText(Remote, FTP->GetCurrentDirectory()) ? 1 : 0;
}

bool EnterDirOf(TALWinInetFTPClient* FTP, const std::string& Path) { return EnterDir(FTP, Path) == 1; }

// A transfer's folder test: the destination test before an upload (or the
// transfer before it) has just proven the folder when the server's current
// folder, as it reported it, is still that one.
bool EnterTransferDirOf(TALWinInetFTPClient* FTP, const std::string& Path)
{
    const std::string Remote = RemotePath(FolderPart(Path));
    const auto Known = FTP->KnownCurrentDirectory();
    if (!Remote.empty() && Known && FtpListing::SameText(Remote, *Known))
        return true;
    return EnterDirOf(FTP, Path);
}

// Whether the current folder lists Line: 1, 0, or -1 when the listing failed.
int Lists(TALWinInetFTPClient* FTP, const std::string& Line)
{
    std::vector<std::string> Lines;
    if (!FTP->ListDirectory(Lines))
        return -1;
    return HasLine(Lines, Line) ? 1 : 0;
}

}  // namespace

TZivodFTP::TZivodFTP(TALWinInetFTPClient* Client) : FFTP(Client) {}

bool TZivodFTP::OpenComms(const std::string& Server, const std::string& User, const std::string& Password, int Port)
{
    FFTP->SetServerName(Server);
    FFTP->SetUserName(User);
    FFTP->SetPassword(Password);
    FFTP->SetServerPort(Port);
    FFTP->Connect();
    return FFTP->connected();
}

bool TZivodFTP::CloseComms()
{
    FFTP->Disconnect();
    return true;
}

bool TZivodFTP::ResetZivod() { return FFTP->SendCommand("SITE REBOOT"); }

bool TZivodFTP::KeepConnectionAlive() { return FFTP->SendCommand("REST 0"); }

bool TZivodFTP::LoadNewFirmware(const std::string& FirmwareFile) { return CopyFile(FirmwareFile, "#:\\firmware\\"); }

bool TZivodFTP::MkDir(const std::string& Path)
{
    std::string P = ToBackslashes(Path);
    if (P.empty())
        return false;
    if (P.back() == '\\')
        P.pop_back();
    return EnterDirOf(FFTP, P) && FFTP->CreateDirectory(NamePart(P));
}

bool TZivodFTP::RmDir(const std::string& Path)
{
    const std::string P = ToBackslashes(Path);
    return EnterDirOf(FFTP, P) && FFTP->RemoveDirectory(NamePart(P));
}

bool TZivodFTP::DeleteFile(const std::string& Path)
{
    const std::string P = ToBackslashes(Path);
    return EnterDirOf(FFTP, P) && FFTP->DeleteFile(NamePart(P));
}

bool TZivodFTP::FileExists(const std::string& Path) { return FilePresence(Path) == 1; }

bool TZivodFTP::DirectoryExists(const std::string& Path) { return DirectoryPresence(Path) == 1; }

int TZivodFTP::FilePresence(const std::string& Path)
{
    std::string Folder, Name;
    SplitFilePath(Path, Folder, Name);
    std::set<std::string> Names;
    const int Listed = FolderFiles(Folder, Names);
    return Listed == 1 ? (Names.count(Name) ? 1 : 0) : Listed;
}

void TZivodFTP::SplitFilePath(const std::string& Path, std::string& Folder, std::string& Name)
{
    const std::string P = ToBackslashes(Path);
    Folder = UpToLastBackslash(P, false);
    Name = NamePart(P);
}

int TZivodFTP::FolderFiles(const std::string& Folder, std::set<std::string>& Names)
{
    Names.clear();
    const int Entered = EnterDir(FFTP, Folder);
    if (Entered != 1)
        return Entered;
    return FFTP->ListFileNames(Names) ? 1 : -1;
}

int TZivodFTP::DirectoryPresence(const std::string& Path)
{
    const std::string P = ToBackslashes(Path);
    const int Entered = EnterDir(FFTP, P);
    return Entered == 1 ? Lists(FFTP, "D: " + NamePart(P)) : Entered;
}

int TZivodFTP::FindFirst(const std::string& Path, int Attr, TSearchRec& SearchRec)
{
    const std::string N = PathPieces::NameAfterLast(Path, "\\/");
    std::string NamePattern, ExtPattern;
    SplitNameExt(N, NamePattern, ExtPattern);

    if (Path.empty())
        return 2;
    const int Entered = EnterDir(FFTP, UpToLastBackslash(ToBackslashes(Path), true));
    if (Entered != 1)
        return Entered == 0 ? 2 : 3;
    std::vector<std::string> Lines;
    if (!FFTP->ListDirectory(Lines))
        return 3;

    std::vector<std::string> Names;
    for (const std::string& Line : Lines) {
        if ((Line[0] == 'D' && Attr == 0) || (Line[0] == 'F' && Attr == FolderAttr))
            continue;
        const std::string Name = Line.substr(3, MaxSearchName);
        if (MatchNameExt(Name, NamePattern, ExtPattern))
            Names.push_back(Name);
    }
    Search.SearchList = Names;
    Search.SearchIndex = 1;
    if (Names.empty())
        return 1;
    SearchRec.Name = Names[0];
    return 0;
}

int TZivodFTP::FindNext(TSearchRec& SearchRec)
{
    if (Search.SearchIndex >= Search.SearchList.size())
        return 1;
    SearchRec.Name = Search.SearchList[Search.SearchIndex++];
    return 0;
}

void ResetFtpSearch() { Search = TSearchState(); }

bool TZivodFTP::CopyFile(const std::string& Src, const std::string& Dst)
{
    if (!Dst.empty() && Dst[0] == '#' && !Contains(Src, '#')) {
        const std::string D = ToBackslashes(Dst);
        if (!EnterTransferDirOf(FFTP, D))
            return false;
        const std::string Name = D.back() == '\\' ? PcNamePart(Src) : NamePart(D);
        const std::string Folder = RemotePath(FolderPart(D));
        const std::string Remote = Folder == "/" ? "/" + Name : Folder + "/" + Name;
        return FFTP->PutFile(Src, Remote);
    }
    if (!Src.empty() && Src[0] == '#' && !Contains(Dst, '#')) {
        const std::string S = ToBackslashes(Src);
        if (!EnterTransferDirOf(FFTP, S))
            return false;
        std::string Local = Dst;
        if (!Local.empty() && (Local.back() == '/' || Local.back() == '\\'))
            Local += NamePart(S);
        std::string Remote = S.substr(std::min<std::size_t>(2, S.size()), MaxDownloadName);
        std::replace(Remote.begin(), Remote.end(), '\\', '/');
        FFTP->GetFile(Remote, Local, false);
        return true;
    }
    return false;
}
