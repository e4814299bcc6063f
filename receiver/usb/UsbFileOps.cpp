// The receiver's file and folder operations, built from the listing search
// and the make-folder and delete exchanges.
#include "UsbSession.h"

#include "UsbMasks.h"
#include "UsbPackets.h"
#include "ZivodUSB.h"

using namespace UsbPackets;

namespace {

std::string WithoutTrailingSeparator(const std::string& P)
{
    return P.size() > 1 && P.back() == '\\' ? P.substr(0, P.size() - 1) : P;
}

std::string ParentOf(const std::string& P) { return WithoutTrailingSeparator(UsbMasks::ExtractDir(P)); }

// True when Operation raises nothing.
template <typename F>
bool Succeeds(F Operation)
{
    try {
        Operation();
        return true;
    } catch (...) {
        return false;
    }
}

// Ends a search on every way out, exceptions included.
class TSearch {
public:
    TSearch(TUsbSession& Session, const std::string& Path, int32_t Attr) : S(Session)
    {
        Code = S.FindFirst(Path, Attr, Rec);
    }
    ~TSearch() { S.FindClose(Rec); }
    bool Found() const { return Code == ecSuccess; }
    void Next() { Code = S.FindNext(Rec); }
    const TZivodSearchRec& Match() const { return Rec; }
    int32_t Result() const { return Code; }

private:
    TUsbSession& S;
    TZivodSearchRec Rec;
    int32_t Code = ecNoMatch;
};

}  // namespace

bool TUsbSession::DirectoryExists(const std::string& Path) { return DirExists(ToReceiverPath(Path)); }

bool TUsbSession::DirExists(const std::string& P)
{
    if (P == "\\")
        return true;
    for (TSearch Search(*this, P, 63); Search.Found(); Search.Next())
        if (Search.Match().Attr & UsbListing::faDirectory)
            return true;
    return false;
}

int TUsbSession::SearchAnswer(int32_t Code)
{
    // No match, no folder part, and the receiver's refusal (a sound reply
    // naming no such folder) are answers; anything else is a failed listing.
    if (Code == ecSuccess)
        return 1;
    if (Code == ecNoMatch || Code == ecNoFolder || Code == ProtocolErrorCode(peCommand))
        return 0;
    return -1;
}

namespace {

// The search of an exact test: every entry of the folder, the name compared
// as it is.
std::string SearchPath(const std::string& P, bool Exact)
{
    return Exact ? UsbMasks::ExtractDir(P) + "*" : P;
}

}  // namespace

int TUsbSession::DirPresence(const std::string& Path, bool Exact)
{
    const std::string P = ToReceiverPath(Path);
    if (P == "\\")
        return 1;
    const std::string Name = UsbMasks::ExtractName(P);
    if (Name.empty())
        return 0;
    TSearch Search(*this, SearchPath(P, Exact), 63);
    for (; Search.Found(); Search.Next())
        if ((Search.Match().Attr & UsbListing::faDirectory) && (!Exact || Search.Match().Name == Name))
            return 1;
    return SearchAnswer(Search.Result()) < 0 ? -1 : 0;
}

int TUsbSession::FilePresence(const std::string& Path, bool Exact)
{
    const std::string P = ToReceiverPath(Path);
    const std::string Name = UsbMasks::ExtractName(P);
    if (ParentOf(P).empty() || Name.empty())
        return 0;
    TSearch Search(*this, SearchPath(P, Exact), 63);
    for (; Search.Found(); Search.Next())
        if (!(Search.Match().Attr & UsbListing::faDirectory) && (!Exact || Search.Match().Name == Name))
            return 1;
    return SearchAnswer(Search.Result()) < 0 ? -1 : 0;
}

void TUsbSession::SplitFilePath(const std::string& Path, std::string& Folder, std::string& Name) const
{
    const std::string P = ToReceiverPath(Path);
    Folder = UsbMasks::ExtractDir(P);
    Name = UsbMasks::ExtractName(P);
}

int TUsbSession::FolderFiles(const std::string& Folder, std::set<std::string>& Names, std::string& Unreadable)
{
    Names.clear();
    Unreadable.clear();
    TSearch Search(*this, Folder + "*", 63);
    const int32_t First = Search.Result();
    // An exact test reads the entries in order up to the name; an entry that
    // cannot be read stops it there, so the names before it still answer.
    try {
        for (; Search.Found(); Search.Next())
            if (!(Search.Match().Attr & UsbListing::faDirectory))
                Names.insert(Search.Match().Name);
    } catch (const std::exception& E) {
        Unreadable = E.what();
    }
    if (First == ecSuccess || First == ecNoMatch)
        return 1;
    return SearchAnswer(First);
}

bool TUsbSession::GetFileInfo(const std::string& Path, TZivodFileInfo& Info)
{
    Info = TZivodFileInfo();
    for (TSearch Search(*this, Path, 63); Search.Found(); Search.Next()) {
        const TZivodSearchRec& M = Search.Match();
        if (M.Attr & UsbListing::faDirectory)
            continue;
        Info.Name = M.Name;
        Info.Size = M.Size;
        Info.Attr = M.Attr;
        Info.Time = M.Time;
        Info.DayOfWeek = M.DayOfWeek;
        return true;
    }
    return false;
}

bool TUsbSession::FileExists(const std::string& Path)
{
    const std::string P = ToReceiverPath(Path);
    if (ParentOf(P).empty() || UsbMasks::ExtractName(P).empty())
        return false;
    TZivodFileInfo Info;
    return GetFileInfo(P, Info);
}

bool TUsbSession::IsDirEmpty(const std::string& P)
{
    const std::string Mask = P == "\\" ? std::string("\\*.*") : WithoutTrailingSeparator(P) + "\\*.*";
    TSearch Search(*this, Mask, 63);
    if (!Search.Found())
        return true;
    for (; Search.Found(); Search.Next())
        if (Search.Match().Attr != UsbListing::faDirectory || Search.Match().Name != "..")
            return false;
    return true;
}

void TUsbSession::ForceCreateDir(const std::string& Path)
{
    const std::string P = WithoutTrailingSeparator(ToReceiverPath(Path));
    const std::string Parent = ParentOf(P);
    const std::string Name = UsbMasks::ExtractName(P);
    int32_t Code = ecNotConnected;
    // Folders are made one level at a time: the parent must exist already.
    // The new folder is looked for by its very name: "Skins.old" is no
    // "Skins".
    const bool Allowed = !Parent.empty() && !Name.empty() && DirPresence(P, true) == 0 && DirExists(Parent);
    if (!Allowed || !Retry([&] { return SendCreateDir(P, Code); }))
        throw EPvrError(ecFolderFailed, TextCanNotCreateDir);
}

bool TUsbSession::CreateDir(const std::string& Path) { return Succeeds([&] { ForceCreateDir(Path); }); }

void TUsbSession::ForceRemoveDir(const std::string& Path)
{
    const std::string P = WithoutTrailingSeparator(ToReceiverPath(Path));
    const std::string Parent = ParentOf(P);
    const std::string Name = UsbMasks::ExtractName(P);
    int32_t Code = ecNotConnected;
    const bool Allowed = !Parent.empty() && !Name.empty() && DirExists(P) && IsDirEmpty(P) &&
                         P != ToReceiverPath(FCurrentDir);
    if (!Allowed || !Retry([&] { return SendDelete(P, Code); }))
        throw EPvrError(ecFolderFailed, TextCanNotRemoveDir);
}

bool TUsbSession::RemoveDir(const std::string& Path) { return Succeeds([&] { ForceRemoveDir(Path); }); }

bool TUsbSession::DeleteFile(const std::string& Path)
{
    std::lock_guard<std::recursive_mutex> Guard(DeleteLock);
    const std::string P = ToReceiverPath(Path);
    if (ParentOf(P).empty() || UsbMasks::ExtractName(P).empty())
        return false;
    TZivodFileInfo Info;
    if (!GetFileInfo(P, Info) || (Info.Attr & UsbListing::faReadOnly))
        return false;
    int32_t Code = ecNotConnected;
    // The command names the path as given, not the entry the test found.
    return Retry([&] { return SendDelete(P, Code); });
}

std::string TUsbSession::GetCurrentDir()
{
    std::lock_guard<std::recursive_mutex> Guard(CurrentDirLock);
    if (!DirExists(FCurrentDir))
        FCurrentDir = "\\";
    return UsbMasks::ToDrivePath(FCurrentDir, FDriveChar);
}
