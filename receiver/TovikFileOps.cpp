// Receiver paths and the receiver's file and folder operations, with the
// wildcard expansion that deleting and copying share.
#include "Tovik.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "LinkState.h"
#include "MessagePump.h"
#include "PathPieces.h"
#include "PcFiles.h"
#include "TextRoutines.h"

using Link::State;

namespace {

const std::string TestPrefix = "#:\\ProgramFiles";

bool IsReceiverPath(const std::string& Path) { return Text::StartsWith(Path, "#:"); }

bool HasWildcard(const std::string& Path) { return Path.find_first_of("*?") != std::string::npos; }

// The operations of the open link; none in demo mode or while it is closed.
Link::TTransport* OpenTransport()
{
    const Link::TLinkState& L = State();
    return L.Connected ? L.Transport.get() : nullptr;
}

// One receiver call: demo mode answers False, a closed link answers False
// without reaching a transport, and an exception becomes the level-2 text
// (and sets Raised).
template <typename Call>
bool OnReceiver(TTovik& Tovik, const char* Failure, Call&& Op, bool* Raised = nullptr)
{
    if (State().ConnectionMode == TConnectionMode::Demo)
        return false;
    Link::TTransport* T = OpenTransport();
    if (!T)
        return false;
    try {
        return Op(*T);
    } catch (...) {
        Tovik.ReportStatus(2, Failure);
        if (Raised)
            *Raised = true;
        return false;
    }
}

// One receiver test with its third answer. Demo mode and a closed link
// answer Absent; an exception becomes Failure (the operation's level-2
// text), a test that could not tell gets a level-2 line of its own, and both
// are remembered: the installation must not go on as if the answer were
// known.
template <typename Call>
Link::TPresence AskReceiver(TTovik& Tovik, const std::string& Path, const char* Failure, Call&& Op)
{
    if (State().ConnectionMode == TConnectionMode::Demo)
        return Link::TPresence::Absent;
    Link::TTransport* T = OpenTransport();
    if (!T)
        return Link::TPresence::Absent;
    Link::TPresence Answer = Link::TPresence::Unknown;
    try {
        Answer = Op(*T);
    } catch (...) {
        Tovik.ReportStatus(2, Failure);
        State().Unanswered = true;
        return Link::TPresence::Unknown;
    }
    if (Answer == Link::TPresence::Unknown) {
        Tovik.ReportStatus(2, "Error: The Zivod did not answer whether " + Path + " exists");
        State().Unanswered = true;
    }
    return Answer;
}

}  // namespace

void TTovik::ReportFailureDetail()
{
    if (Link::TTransport* T = OpenTransport())
        for (const std::string& Line : T->FailureDetail())
            ReportStatus(4, Line);
}

bool TTovik::NameFitsReceiver(const std::string& Path)
{
    // Every component of the receiver path: the receiver keeps a name in its
    // directory record's name field, and a longer one would be stored where
    // no listing shows it.
    size_t Start = 3;
    while (Start < Path.size()) {
        size_t End = Path.find('\\', Start);
        if (End == std::string::npos)
            End = Path.size();
        if (End - Start > Link::MaxReceiverName) {
            ReportStatus(2, "Error: The name \"" + Path.substr(Start, End - Start) + "\" is longer than the " +
                                std::to_string(Link::MaxReceiverName) + " characters a Zivod name may have");
            return false;
        }
        Start = End + 1;
    }
    return true;
}

bool TTovik::TakeUnanswered()
{
    const bool Was = State().Unanswered;
    State().Unanswered = false;
    return Was;
}

bool TTovik::LinkOpened() const { return State().ConnectCalled; }

std::string TTovik::TranslatePath(const std::string& Path) const
{
    const Link::TLinkState& L = State();
    // Receiver paths and Windows drive paths take "\"; any other PC path is
    // this host's own and takes its separator, as the log then shows it.
    const bool WindowsPath = IsReceiverPath(Path) || HostPaths::HasDriveLetter(Path);
    const char HostSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string Result = WindowsPath || HostSeparator == '\\' ? Text::ReplaceAll(Path, "/", "\\")
                                                               : Text::ReplaceAll(Path, "\\", "/");
    if (L.LinkTestMode && !L.InCommsCheck && Text::StartsWith(Result, TestPrefix))
        Result.insert(3, "T");
    return Result;
}

bool TTovik::DirectoryExists(const std::string& Path)
{
    return DirectoryPresence(Path, false) == Link::TPresence::Found;
}

Link::TPresence TTovik::DirectoryPresence(const std::string& Path, bool Exact)
{
    std::string P = TranslatePath(Path);
    ReportStatus(4, "Checking existence of directory " + P);
    // Every separator at the end goes: "DirConditional: /ProgramFiles/x/"
    // arrives here as "#:\ProgramFiles\x\\", still the folder x.
    while (P.size() > 3 && P.back() == '\\')
        P.pop_back();
    return AskReceiver(*this, P, "Error: DirectoryExists exception failure",
                       [&P, Exact](Link::TTransport& T) { return T.DirectoryPresence(P, Exact); });
}

bool TTovik::CreateDir(const std::string& Path)
{
    const std::string P = TranslatePath(Path);
    ReportStatus(4, "Creating directory " + P);
    if (!NameFitsReceiver(P))
        return false;
    return OnReceiver(*this, "Error: CreateDir exception failure",
                      [&P](Link::TTransport& T) { return T.CreateDir(P); });
}

bool TTovik::RemoveDir(const std::string& Path)
{
    const std::string P = TranslatePath(Path);
    ReportStatus(4, "Deleting directory " + P);
    return OnReceiver(*this, "Error: RemoveDir exception failure",
                      [&P](Link::TTransport& T) { return T.RemoveDir(P); });
}

bool TTovik::FileExists(const std::string& Path) { return FilePresence(Path, false) == Link::TPresence::Found; }

Link::TPresence TTovik::FilePresence(const std::string& Path, bool Exact)
{
    const std::string P = TranslatePath(Path);
    const Link::TPresence Answer = AskReceiver(*this, P, "Error: FileExists exception failure",
                                               [&P, Exact](Link::TTransport& T) { return T.FilePresence(P, Exact); });
    if (Answer != Link::TPresence::Unknown)
        ReportStatus(4, Answer == Link::TPresence::Found ? "Found file " + P : P + " not found");
    return Answer;
}

bool TTovik::FileExistsAnywhere(const std::string& Path)
{
    if (!Path.empty() && Path[0] == '#')
        return FileExists(Path);
    return HostPaths::FileExists(Path);
}

bool TTovik::DeleteFiles(const std::string& Path, bool NoWildcardWarning)
{
    const std::string P = TranslatePath(Path);
    ReportStatus(4, "Deleting file(s) " + P);
    if (!HasWildcard(P))
        return DeleteOneFile(P);

    const int Count = FindMatchingFiles(P);
    if (Count == 0)
        return NoMatchResult(P, NoWildcardWarning);
    // Every match is tried; one that fails fails the whole delete.
    bool AllDeleted = !State().MatchesCut;
    for (int I = 0; I < Count; ++I) {
        const std::string Entry = State().MatchedFiles[static_cast<size_t>(I)];
        Pump::HandleMessages();
        ReportStatus(5, "Deleting file " + Entry);
        if (!DeleteOneFile(Entry))
            AllDeleted = false;
    }
    return AllDeleted;
}

bool TTovik::DeleteOneFile(const std::string& Path)
{
    return OnReceiver(*this, "Error: Delete file exception failure",
                      [&Path](Link::TTransport& T) { return T.DeleteFile(Path); });
}

bool TTovik::NoMatchResult(const std::string& Pattern, bool NoWildcardWarning)
{
    // A search that failed has found nothing to suppress a warning about.
    if (NoWildcardWarning && !State().SearchFailed) {
        ReportStatus(4, "Unable to locate any files satisfying \"" + Pattern + "\" - warning suppressed by script");
        return true;
    }
    if (!NoWildcardWarning)
        ReportStatus(2, "Error: Unable to locate any files satisfying \"" + Pattern + "\"");
    return false;
}

int TTovik::FindMatchingFiles(const std::string& Pattern)
{
    Link::TLinkState& L = State();
    L.MatchesCut = false;
    L.SearchFailed = false;
    const bool Receiver = IsReceiverPath(Pattern);
    if (Receiver && L.ConnectionMode == TConnectionMode::Demo)
        return 0;
    // Dir keeps its separator: the matches are Dir followed by their names.
    const std::string Dir = PathPieces::FolderWithSeparator(Pattern, "\\/");
    if (Dir.empty())
        return 0;
    const std::string Mask = PathPieces::NameAfterLast(Pattern, "\\/");

    int Count = 0;
    // A failing search must not reach the event loop: it finds nothing.
    try {
        Count = Receiver ? FindOnReceiver(Dir, Mask) : FindOnPc(Dir, Mask);
    } catch (...) {
        ReportStatus(2, "Error: FindMatchingFiles exception failure");
        L.MatchesCut = false;
        L.SearchFailed = true;
        return 0;
    }
    if (L.MatchesCut)
        ReportStatus(2, "Error: More than " + std::to_string(Link::MaxMatches) + " files satisfy \"" + Pattern +
                            "\" - only the first " + std::to_string(Link::MaxMatches) + " are used");
    return Count;
}

int TTovik::FindOnReceiver(const std::string& Dir, const std::string& Mask)
{
    Link::TLinkState& L = State();
    // The root always exists (and no transport reports it as a folder).
    const bool Root = Dir.size() <= 3;
    if (!Root) {
        const Link::TPresence Folder = DirectoryPresence(Dir.substr(0, Dir.size() - 1), false);
        L.SearchFailed = Folder == Link::TPresence::Unknown;
        if (Folder != Link::TPresence::Found)
            return 0;
    }
    Link::TTransport* T = OpenTransport();
    if (!T)
        return 0;

    struct TSearchScope {
        Link::TTransport* T;
        ~TSearchScope()
        {
            try {
                T->FindClose();
            } catch (...) {
            }
        }
    } Scope{T};

    int Count = 0;
    std::string Name;
    const Link::TPresence First = T->FindFirstPresence(Dir + Mask, Name);
    if (First == Link::TPresence::Unknown) {
        ReportStatus(2, "Error: The Zivod did not answer with the files of " + Dir);
        L.SearchFailed = true;
        L.Unanswered = true;
        return 0;
    }
    for (bool Found = First == Link::TPresence::Found; Found; Found = T->FindNext(Name)) {
        if (Count == Link::MaxMatches) {
            L.MatchesCut = true;
            break;
        }
        L.MatchedFiles[static_cast<size_t>(Count++)] = Dir + Name;
    }
    return Count;
}

int TTovik::FindOnPc(const std::string& Dir, const std::string& Mask)
{
    Link::TLinkState& L = State();
    const auto Folder = HostPaths::ToHost(Dir);
    if (!Folder || !PcFiles::DirectoryExists(*Folder))
        return 0;
    const std::vector<std::string> Names = PcFiles::FindFiles(*Folder, Mask);
    int Count = 0;
    for (const std::string& Name : Names) {
        if (Count == Link::MaxMatches) {
            L.MatchesCut = true;
            break;
        }
        L.MatchedFiles[static_cast<size_t>(Count++)] = Dir + Name;
    }
    return Count;
}

bool TTovik::ResetZivod()
{
    const Link::TLinkState& L = State();
    if (L.ConnectionMode == TConnectionMode::Demo)
        return true;
    if (L.LinkTestMode)
        return true;
    Link::TTransport* T = OpenTransport();
    if (!T)
        return false;
    try {
        T->Reset();
        return true;
    } catch (...) {
        return false;
    }
}

bool TTovik::HostPathOf(const std::string& PcPath, std::filesystem::path& HostPath)
{
    // The core's rule, so a transfer acts on the file the write guard judged:
    // a ".." stops at the drive's root.
    if (const auto Host = HostPaths::ToHost(PcPath)) {
        HostPath = *Host;
        return true;
    }
    ReportStatus(2, HostPaths::NoDriveMessage(PcPath));
    return false;
}
