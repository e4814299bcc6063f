// The copy engine: PC to receiver and back as transfers on the open link,
// within the PC as a file copy, within the receiver through a temporary file
// on the PC; in demo mode the transfers are simulated.
#include "Tovik.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "KofUtil.h"
#include "LinkState.h"
#include "MessagePump.h"
#include "PathPieces.h"
#include "PcFiles.h"
#include "TextRoutines.h"

using Link::State;

namespace {

// How often a running transfer's percentage is read.
constexpr int PercentReadingMs = 100;

bool IsReceiverPath(const std::string& Path) { return Text::StartsWith(Path, "#:"); }

// The text after the last "\" or "/".
std::string FileNameOf(const std::string& Path)
{
    return PathPieces::NameAfterLast(Path, "\\/");
}

bool EndsInSeparator(const std::string& Path)
{
    return !Path.empty() && (Path.back() == '\\' || Path.back() == '/');
}

// Beside the running program, not in the install folder that "/TestDir="
// can move.
std::string TemporaryFile()
{
    std::string Folder = HostPaths::RunningProgramFile();
    while (Folder.size() > 3 && !EndsInSeparator(Folder))
        Folder.pop_back();
    return Folder + "VorqTovik.tmp";
}

std::string Slashed(const std::string& Path) { return Text::ReplaceAll(Path, "/", "\\"); }

// A file the core placed under its install folder: a bare name in it or in
// its Source or Destination subfolder. On Windows such a path has a drive
// letter; here it has none.
bool PlacedInInstallDir(const std::string& Path)
{
    const std::string Dir = Slashed(State().InstallDir);
    const std::string P = Slashed(Path);
    if (Dir.empty() || !Text::StartsWith(P, Dir))
        return false;
    std::string Name = P.substr(Dir.size());
    for (const char* Sub : {"Source\\", "Destination\\"})
        if (Text::StartsWith(Name, Sub)) {
            Name.erase(0, std::char_traits<char>::length(Sub));
            break;
        }
    return !Name.empty() && Name.find('\\') == std::string::npos;
}

std::string Quoted(const std::string& Name, const std::string& Dst)
{
    return "\"" + Name + "\" to \"" + Dst + "\"";
}

Link::TTransport* OpenTransport()
{
    const Link::TLinkState& L = State();
    return L.Connected ? L.Transport.get() : nullptr;
}

// One copy command on the open link: its transport may list each receiver
// folder once for the whole command.
class TCopyScope {
public:
    TCopyScope()
    {
        if (Link::TTransport* T = OpenTransport())
            T->BeginCopy();
    }
    ~TCopyScope()
    {
        if (Link::TTransport* T = OpenTransport())
            T->EndCopy();
    }
    TCopyScope(const TCopyScope&) = delete;
    TCopyScope& operator=(const TCopyScope&) = delete;
};

// Tells the transport how a transfer to the receiver ended.
void TellCopied(const std::string& Dst, bool Succeeded)
{
    Link::TTransport* T = IsReceiverPath(Dst) ? OpenTransport() : nullptr;
    if (T)
        T->Copied(Dst, Succeeded);
}

}  // namespace

void TTovik::SetInstallDir(const std::string& Dir) { State().InstallDir = Dir; }

int TTovik::PerFileLevel() const { return State().WildcardMode ? 5 : 4; }

bool TTovik::CopyFiles(const std::string& Src, const std::string& Dst, bool NoOverwrite, bool NoWildcardWarning)
{
    Link::TLinkState& L = State();
    const std::string S = TranslatePath(Src);
    const std::string D = TranslatePath(Dst);
    ReportStatus(4, "Copying File(s) " + S + " to " + D);
    const TCopyScope Scope;
    if (S.find_first_of("*?") == std::string::npos) {
        L.WildcardMode = false;
        return CopyOneFile(S, D, NoOverwrite);
    }

    L.WildcardMode = true;
    const int Count = FindMatchingFiles(S);
    if (Count == 0)
        return NoMatchResult(S, NoWildcardWarning);
    // Every match is copied; one that fails fails the whole copy.
    bool AllCopied = !L.MatchesCut;
    for (int I = 0; I < Count; ++I) {
        const std::string Entry = L.MatchedFiles[static_cast<size_t>(I)];
        Pump::HandleMessages();
        ReportStatus(4, "Copying file from " + Entry + " to " + D);
        if (!CopyOneFile(Entry, D + FileNameOf(Entry), NoOverwrite)) {
            ReportStatus(2, "Error: \"CopyOneFile\" failure");
            AllCopied = false;
        }
    }
    return AllCopied;
}

bool TTovik::CopyOneFile(const std::string& Src, const std::string& Dst, bool NoOverwrite)
{
    const std::string D = EndsInSeparator(Dst) ? Dst + FileNameOf(Src) : Dst;
    const int ReceiverSides = (IsReceiverPath(Src) ? 1 : 0) + (IsReceiverPath(D) ? 1 : 0);
    if (ReceiverSides == 0)
        return CopyWithinPc(Src, D, NoOverwrite);
    if (ReceiverSides == 1)
        return TransferFile(Src, D, NoOverwrite);

    // Receiver to receiver: down to the PC and up again. A temporary file
    // left from earlier must not stop the first transfer.
    const std::string Temp = TemporaryFile();
    if (!TransferFile(Src, Temp, false) || !TransferFile(Temp, D, NoOverwrite))
        return false;
    if (const auto Host = HostPaths::ToHost(Temp))
        PcFiles::DeleteFile(*Host);
    return true;
}

bool TTovik::CopyWithinPc(const std::string& Src, const std::string& Dst, bool NoOverwrite)
{
    ReportStatus(PerFileLevel(), "Copying " + Quoted(Src, Dst));
    std::filesystem::path HostSrc, HostDst;
    if (HostPathOf(Src, HostSrc) && HostPathOf(Dst, HostDst) && PcFiles::CopyFile(HostSrc, HostDst, NoOverwrite)) {
        ReportStatus(PerFileLevel(), "Successfully copied " + Src + " to " + Dst);
        return true;
    }
    ReportStatus(2, "Error: Failed to copy " + Src + " to " + Dst);
    return false;
}

bool TTovik::TransferFile(const std::string& Src, const std::string& Dst, bool NoOverwrite)
{
    Link::TLinkState& L = State();
    const bool Demo = L.ConnectionMode == TConnectionMode::Demo;
    const std::string Name = FileNameOf(Src);

    // The destination is asked for by its very name: an existing
    // "Settings.ini" is no "Settings".
    Link::TPresence DstThere = Link::TPresence::Absent;
    if (!Demo)
        DstThere = IsReceiverPath(Dst) ? FilePresence(Dst, true)
                                       : (HostPaths::FileExists(Dst) ? Link::TPresence::Found : Link::TPresence::Absent);
    if (NoOverwrite && DstThere == Link::TPresence::Found) {
        ReportStatus(4, Dst + " already exists and not overwritten");
        return true;
    }
    // Not known to be absent: the receiver's file must not be replaced.
    if (NoOverwrite && DstThere == Link::TPresence::Unknown)
        return false;
    if (IsReceiverPath(Dst) && !NameFitsReceiver(Dst))
        return false;
    bool SrcPresent = FileExistsAnywhere(Src);
    // A simulated transfer takes a receiver path or a drive path as there;
    // the program's own files (its temporary file, the files the core placed
    // under the install folder) stand in for drive paths on a host without
    // drive letters.
    if (!SrcPresent && Demo &&
        (Src.find(':') != std::string::npos || Src == TemporaryFile() || PlacedInInstallDir(Src)))
        SrcPresent = true;
    if (!SrcPresent) {
        ReportStatus(2, "Error: Unable to locate \"" + Name + "\" in selected directory");
        return false;
    }

    ReportStatus(PerFileLevel(), "Copying " + Quoted(Name, Dst));
    L.CopyFinished = false;
    L.CopyFailure = false;
    L.DemoProgress = 0;
    SetHelpText("Copy 0% complete");
    if (!StartCopy(Src, Dst)) {
        TellCopied(Dst, false);
        ReportStatus(2, "Error: Failed to copy " + Quoted(Name, Dst));
        return false;
    }
    // The end of a transfer can be handled inside the help text's own
    // message handling; the wait goes on to a round whose percentage was read
    // after the end, so a finished copy does not stay at 99%.
    bool Ended = false;
    int Shown = 0;
    do {
        // Blocks until the transfer's end (or the link's close) comes, or
        // the next reading is due; a simulated percentage waits by itself.
        if (Demo)
            Pump::HandleMessages();
        else
            Pump::WaitUntil([&L] { return L.CopyFinished || !L.Connected; }, PercentReadingMs);
        // A link closed meanwhile (the user's abort) ends no transfer by
        // itself any more.
        if (!L.CopyFinished && !Demo && !L.Connected) {
            L.CopyFinished = true;
            L.CopyFailure = true;
        }
        const int Percent = GetCopyPercent();
        Ended = L.CopyFinished;
        if (Percent != Shown)
            SetHelpText("Copy " + std::to_string(Percent) + "% complete");
        Shown = Percent;
    } while (!Ended);

    TellCopied(Dst, !L.CopyFailure);
    if (L.CopyFailure) {
        ReportStatus(2, "Error: Failure during copy of " + Quoted(Name, Dst));
        return false;
    }
    ReportStatus(PerFileLevel(), "Successfully copied " + Quoted(Name, Dst));
    return true;
}

bool TTovik::StartCopy(const std::string& Src, const std::string& Dst)
{
    Link::TLinkState& L = State();
    if (L.ConnectionMode == TConnectionMode::Demo) {
        L.DemoProgress = 0;
        return true;
    }
    Link::TTransport* T = L.Connected ? L.Transport.get() : nullptr;
    if (!T)
        return false;
    // The transports get the host's path of the PC side.
    const bool SrcOnPc = !IsReceiverPath(Src);
    std::filesystem::path Host;
    if (!HostPathOf(SrcOnPc ? Src : Dst, Host))
        return false;
    const std::string PcSide = Ansi::FromHostPath(Host);
    // The peer's reason comes just before the failure's own texts.
    bool Started = false;
    try {
        Started = SrcOnPc ? T->StartCopy(PcSide, Dst) : T->StartCopy(Src, PcSide);
    } catch (...) {
        ReportFailureDetail();
        ReportStatus(2, "Error: File copy exception failure");
        return false;
    }
    if (!Started)
        ReportFailureDetail();
    return Started;
}

int TTovik::GetCopyPercent()
{
    Link::TLinkState& L = State();
    if (L.ConnectionMode == TConnectionMode::Demo) {
        L.DemoProgress += 10;
        KofUtil::Delay(true, 0.2);
        if (L.DemoProgress >= 100)
            L.CopyFinished = true;
        return L.DemoProgress;
    }
    Link::TTransport* T = L.Connected ? L.Transport.get() : nullptr;
    if (!T)
        return 0;
    try {
        return T->CopyPercent();
    } catch (...) {
        return 0;
    }
}
