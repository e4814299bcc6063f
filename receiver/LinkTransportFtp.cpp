// The link's operations over the FTP transport: every call, a whole transfer
// included, runs to its end before it returns.
#include "LinkTransport.h"

#include "CopyListing.h"
#include "LinkState.h"
#include "WinInetFtpClient.h"
#include "ZivodFTP.h"

#include <QPointer>

#include <algorithm>
#include <cctype>

namespace Link {

namespace {

// Owns neither object: the link state holds both. Operations reach the transport through Get(),
// which raises once the client is gone; Close alone does without it.
class TFtpTransport : public TTransport {
public:
    TFtpTransport(TZivodFTP* Ftp, TALWinInetFTPClient* Client) : Ftp(Ftp), Client(Client) {}

    bool DirectoryExists(const std::string& Path) override { return Get()->DirectoryExists(Path); }
    bool CreateDir(const std::string& Path) override { return Get()->MkDir(Path); }
    bool RemoveDir(const std::string& Path) override { return Get()->RmDir(Path); }
    bool FileExists(const std::string& Path) override { return Get()->FileExists(Path); }
    bool DeleteFile(const std::string& Path) override { return Get()->DeleteFile(Path); }

    // A server's folders are named exactly: every test is exact.
    TPresence DirectoryPresence(const std::string& Path, bool) override { return Answer(Get()->DirectoryPresence(Path)); }
    TPresence FilePresence(const std::string& Path, bool) override
    {
        // Outside a copy command each test asks the server. Between BeginCopy and EndCopy the
        // listing answers instead, and is given a callback that fetches the folder's names.
        if (!Listing.Active())
            return Answer(Get()->FilePresence(Path));
        std::string Folder, Name;
        TZivodFTP::SplitFilePath(Path, Folder, Name);
        return Listing.Presence(Folder, Name,
                                [&](TFolderFiles& Files) { return Get()->FolderFiles(Folder, Files.Names); });
    }

    bool FindFirst(const std::string& Path, std::string& Name) override
    {
        // Unknown becomes False here, so a caller that must tell an unlisted folder from an empty
        // one needs FindFirstPresence.
        return FindFirstPresence(Path, Name) == TPresence::Found;
    }
    TPresence FindFirstPresence(const std::string& Path, std::string& Name) override
    {
        // FindNext goes on from this same record, so an adapter carries one search at a time and a
        // new FindFirst ends the old one.
        Rec = TSearchRec();
        const int Code = Get()->FindFirst(Path, 0, Rec);
        TakeMatch(Code, Rec, Name);
        // Code 0 is a match and 3 a folder that could not be listed; other codes mean no match.
        return Code == 0 ? TPresence::Found : Code == 3 ? TPresence::Unknown : TPresence::Absent;
    }
    bool FindNext(std::string& Name) override { return TakeMatch(Get()->FindNext(Rec), Rec, Name); }
    void FindClose() override {}

    void Reset() override { Get()->ResetZivod(); }
    bool LoadNewFirmware(const std::string& FirmwareFile) override { return Get()->LoadNewFirmware(FirmwareFile); }
    void KeepAlive() override { Get()->KeepConnectionAlive(); }
    void Close() override
    {
        // Get() would raise with the client gone; closing then simply does nothing.
        if (Client)
            Ftp->CloseComms();
    }

    bool StartCopy(const std::string& Src, const std::string& Dst) override
    {
        const bool Ok = Get()->CopyFile(Src, Dst);
        // Set after a failed copy as well, since the transfer is over either way and the failure
        // is told by the return value. If CopyFile raises, the flag stays as it was.
        State().CopyFinished = true;
        return Ok;
    }
    // The transfer is over by the time anyone asks.
    int CopyPercent() override { return 100; }

    void BeginCopy() override { Listing.Begin(); }
    void EndCopy() override { Listing.End(); }
    void Copied(const std::string& Dst, bool Succeeded) override
    {
        std::string Folder, Name;
        // Split the same way as in FilePresence, so that a transfer is noted under the folder and
        // name that a later test asks for.
        TZivodFTP::SplitFilePath(Dst, Folder, Name);
        Listing.Transferred(Folder, Name, Succeeded);
    }

    std::vector<std::string> FailureDetail() override
    {
        std::vector<std::string> Lines;
        if (!Client)
            return Lines;
        const std::string Reply = Client->GetErrorText();
        // Three leading digits mark a server's reply: "550 Denied" is logged as "Server reply: 550
        // Denied", and "Timed out" as "Transfer error: Timed out". The size test comes first
        // because begin() + 3 needs three characters.
        const bool Coded = Reply.size() >= 3 && std::all_of(Reply.begin(), Reply.begin() + 3, [](unsigned char C) {
            return std::isdigit(C) != 0;
        });
        if (Reply != "No error" && !Reply.empty())
            Lines.push_back((Coded ? "Server reply: " : "Transfer error: ") + OneLine(Reply));
        if (!Client->PartialFileText().empty())
            Lines.push_back(OneLine(Client->PartialFileText()));
        return Lines;
    }

private:
    // A reply of several lines, as one log line.
    static std::string OneLine(std::string Text)
    {
        for (char& C : Text)
            if (C == '\n' || C == '\r')
                C = ' ';
        return Text;
    }

    // The transport answers with a number: above zero is found, zero absent, below zero could not
    // tell.
    static TPresence Answer(int A) { return A > 0 ? TPresence::Found : A == 0 ? TPresence::Absent : TPresence::Unknown; }

    TZivodFTP* Get() const
    {
        if (!Client)
            throw EALFTPClientException("Not connected");
        return Ftp;
    }

    TZivodFTP* Ftp;
    // Turns null by itself when the client is deleted, which Get() and Close rely on; a plain
    // pointer would dangle.
    QPointer<TALWinInetFTPClient> Client;
    TSearchRec Rec;
    TCopyListing Listing;
};

}  // namespace

std::unique_ptr<TTransport> MakeFtpTransport(TZivodFTP* Ftp, TALWinInetFTPClient* Client)
{
    return std::make_unique<TFtpTransport>(Ftp, Client);
}

}  // namespace Link
