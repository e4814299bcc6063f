#pragma once
// What the receiver operations ask of the open link, whichever transport
// carries it. The USB and FTP transports each get a thin adapter; tests put
// a receiver of their own in its place.

#include "ReceiverPresence.h"

#include <memory>
#include <string>
#include <vector>

class TZivodUSB;
class TZivodFTP;
class TALWinInetFTPClient;

namespace Link {

class TTransport {
public:
    virtual ~TTransport() = default;

    // Paths are translated receiver paths ("#:\..."); the transports remove
    // the prefix themselves. Failures answer False or raise.
    virtual bool DirectoryExists(const std::string& Path) = 0;
    virtual bool CreateDir(const std::string& Path) = 0;
    virtual bool RemoveDir(const std::string& Path) = 0;
    virtual bool FileExists(const std::string& Path) = 0;
    virtual bool DeleteFile(const std::string& Path) = 0;

    // The same with the third answer. Exact: the last component is the very
    // name, not a mask (a name without "." then takes no extension).
    virtual TPresence DirectoryPresence(const std::string& Path, bool /*Exact*/)
    {
        return DirectoryExists(Path) ? TPresence::Found : TPresence::Absent;
    }
    virtual TPresence FilePresence(const std::string& Path, bool /*Exact*/)
    {
        return FileExists(Path) ? TPresence::Found : TPresence::Absent;
    }

    // A search for plain files: True with the match's bare name in Name.
    virtual bool FindFirst(const std::string& Path, std::string& Name) = 0;
    // The same; Unknown when the folder could not be listed.
    virtual TPresence FindFirstPresence(const std::string& Path, std::string& Name)
    {
        return FindFirst(Path, Name) ? TPresence::Found : TPresence::Absent;
    }
    virtual bool FindNext(std::string& Name) = 0;
    virtual void FindClose() = 0;

    virtual void Reset() = 0;
    virtual bool LoadNewFirmware(const std::string& FirmwareFile) = 0;
    virtual void KeepAlive() = 0;
    // Ends the session but keeps the objects (FTP); nothing for USB, whose
    // link ends when its transport is released.
    virtual void Close() = 0;

    // Starts a transfer between a PC path and a receiver path; True when it
    // started. Its end sets CopyFinished (and CopyFailure) in the link state.
    virtual bool StartCopy(const std::string& Src, const std::string& Dst) = 0;
    virtual int CopyPercent() = 0;

    // A copy command runs from BeginCopy to EndCopy: meanwhile a transport
    // may answer its file tests from one listing of each folder, told of
    // every transfer to a receiver path (Dst) and whether it succeeded.
    virtual void BeginCopy() {}
    virtual void EndCopy() {}
    virtual void Copied(const std::string& /*Dst*/, bool /*Succeeded*/) {}

    // Why the last operation failed, as the peer said it (a server's reply),
    // one line each; empty where the transport has nothing to add.
    virtual std::vector<std::string> FailureDetail() { return {}; }
};

// A transport's find-first or find-next answer (0: Rec holds a match) as the
// link takes it.
template <typename TRec>
bool TakeMatch(long Answer, const TRec& Rec, std::string& Name)
{
    Name = Rec.Name;
    return Answer == 0;
}

std::unique_ptr<TTransport> MakeUsbTransport(TZivodUSB* Usb);
std::unique_ptr<TTransport> MakeFtpTransport(TZivodFTP* Ftp, TALWinInetFTPClient* Client);

}  // namespace Link
