/*
 * Stands in for a receiver by working on in-memory folders and files, and writes down the requests
 * it gets. Path operations go through Call, which can raise or refuse by path before the disk is
 * touched. A transfer changes the data as it starts and reports its end through a queued call to
 * Handler, so the test must let Qt process events to see it. OpenFakeLink installs the fake in the
 * global link state, and the remaining helpers compare log lines and help texts.
 */
#include "LinkFixture.h"

#include "HostPaths.h"
#include "LinkState.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "TransferLog.h"

#include <QMetaObject>

#include <fnmatch.h>
#include <stdexcept>

namespace LinkFixture {

TFakeReceiver::~TFakeReceiver() { *Released = true; }

bool TFakeReceiver::Call(const std::string& What, const std::string& Path)
{
    // Recorded before any fault, so refused and raising calls show up in Calls too. An empty path
    // still leaves the space: Reset is stored as "Reset ".
    Calls->push_back(What + " " + Path);
    if (Raising.count(Path))
        throw std::runtime_error("fake receiver fault");
    return !Refused.count(Path);
}

bool TFakeReceiver::DirectoryExists(const std::string& Path)
{
    return Call("DirectoryExists", Path) && Folders.count(Path);
}

bool TFakeReceiver::CreateDir(const std::string& Path)
{
    if (!Call("CreateDir", Path))
        return false;
    // False for a folder that already exists, since the set then inserts nothing.
    return Folders.insert(Path).second;
}

bool TFakeReceiver::RemoveDir(const std::string& Path) { return Call("RemoveDir", Path) && Folders.erase(Path); }

bool TFakeReceiver::FileExists(const std::string& Path) { return Call("FileExists", Path) && Files.count(Path); }

bool TFakeReceiver::DeleteFile(const std::string& Path) { return Call("DeleteFile", Path) && Files.erase(Path); }

bool TFakeReceiver::FindFirst(const std::string& Path, std::string& Name)
{
    // The answer is dropped, so Refused has no effect on a listing, while Raising still does,
    // matched against the whole path with its mask.
    Call("FindFirst", Path);
    const size_t Sep = Path.rfind('\\');
    const std::string Folder = Path.substr(0, Sep), Mask = Path.substr(Sep + 1);
    Found.clear();
    // "#:\ProgramFiles\*.tap" matches files directly in "#:\ProgramFiles", in name order. The
    // names are copied here, so deleting files during the listing does not disturb it.
    for (const auto& [File, Bytes] : Files) {
        const size_t S = File.rfind('\\');
        if (File.substr(0, S) == Folder && fnmatch(Mask.c_str(), File.c_str() + S + 1, 0) == 0)
            Found.push_back(File.substr(S + 1));
    }
    Next = 0;
    FindNextCount = 0;
    return FindNext(Name);
}

bool TFakeReceiver::FindNext(std::string& Name)
{
    // The call made by FindFirst has Next at 0 and is not counted; with RaiseAtFindNext = 1 the
    // first name arrives and the following call raises.
    if (Next > 0 && ++FindNextCount == RaiseAtFindNext)
        throw std::runtime_error("fake listing broke off");
    if (Next >= Found.size())
        return false;
    Name = Found[Next++];
    return true;
}

void TFakeReceiver::FindClose() { Calls->push_back("FindClose"); }

void TFakeReceiver::Reset() { Call("Reset", ""); }

bool TFakeReceiver::LoadNewFirmware(const std::string& FirmwareFile)
{
    return Call("LoadNewFirmware", FirmwareFile) && !RefuseFirmware;
}

void TFakeReceiver::KeepAlive()
{
    Calls->push_back("KeepAlive");
    if (RaiseOnKeepAlive)
        throw std::runtime_error("keep-alive refused");
}

void TFakeReceiver::Close()
{
    Calls->push_back("Close");
    if (RaiseOnClose)
        throw std::runtime_error("close refused");
}

bool TFakeReceiver::StartCopy(const std::string& Src, const std::string& Dst)
{
    // Call checks the destination only, hence the separate look at Src.
    if (!Call("StartCopy " + Src + " ->", Dst) || Refused.count(Src))
        return false;
    const bool Upload = Dst[0] == '#';
    const bool Ok = !FailTransfers && (Upload || Files.count(Src));
    if (Ok && Upload)
        Files[Dst] = TestSupport::ReadFile(Src);
    else if (Ok)
        TestSupport::WriteFile(Dst, Files[Src]);
    // With EndWhileAskedForPercent the end is left for CopyPercent to post, so it is not reported
    // twice.
    Running = EndWhileAskedForPercent;
    RunningOk = Ok;
    if (EndTransfers && !Running)
        QMetaObject::invokeMethod(&Handler, Ok ? "CopyDone" : "CopyFailed", Qt::QueuedConnection);
    return true;
}

int TFakeReceiver::CopyPercent()
{
    if (!EndWhileAskedForPercent)
        return 42;
    if (!Running)
        return 100;
    Running = false;
    QMetaObject::invokeMethod(&Handler, RunningOk ? "CopyDone" : "CopyFailed", Qt::QueuedConnection);
    return 99;
}

TFakeReceiver* OpenFakeLink(int Mode, bool TestMode)
{
    Link::ResetState();
    Link::TLinkState& L = Link::State();
    L.ConnectionMode = static_cast<TConnectionMode>(Mode);
    L.Connected = true;
    L.ConnectCalled = true;
    L.LinkTestMode = TestMode;
    auto Fake = std::make_unique<TFakeReceiver>();
    // Taken before the move; the link state owns the fake, and this pointer dies when the link
    // releases it.
    TFakeReceiver* P = Fake.get();
    L.Transport = std::move(Fake);
    return P;
}

std::string Line(int Level, const std::string& Text) { return TransferLog::FormatLine(Level, "Tovik: " + Text); }

std::string AsLogged(std::string Path)
{
    const bool Windows = Path.rfind("#:", 0) == 0 || HostPaths::HasDriveLetter(Path);
    for (char& C : Path)
        if (C == (Windows ? '/' : '\\'))
            C = Windows ? '\\' : '/';
    return Path;
}

TLogMark::TLogMark(const TTovik& Tovik) : Tovik(Tovik), Start(Tovik.LogLines().size()) {}

std::vector<std::string> TLogMark::Added() const
{
    const auto& L = Tovik.LogLines();
    // Valid only while the log has not become shorter than it was at the mark.
    return std::vector<std::string>(L.begin() + static_cast<std::ptrdiff_t>(Start), L.end());
}

THelpRecorder::THelpRecorder(TTovik& Tovik)
{
    connect(&Tovik, &TTovik::ShowHelpMsg, this, [this, &Tovik] { Texts.push_back(Tovik.HelpMsg); });
}

}  // namespace LinkFixture
