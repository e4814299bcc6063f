// The link's operations over the USB transport: the driver runs a transfer
// by itself and tells its end through the transport's events.
#include "LinkTransport.h"

#include "CopyListing.h"
#include "ZivodUSB.h"

#include <QPointer>

namespace Link {

namespace {

// Adapts the USB driver object to the transport interface used by the connection code and the copy
// engine. Driver calls go through Get(), which throws once that object is gone, so a late call
// ends in an exception instead of a dangling pointer. FindFirst, FindNext and FindClose share one
// search record, so one search must end before the next begins. Between BeginCopy and EndCopy,
// exact file tests go through the folder listing, and Copied tells that listing how each transfer
// ended.
class TUsbTransport : public TTransport {
public:
    explicit TUsbTransport(TZivodUSB* Usb) : Usb(Usb) {}

    bool DirectoryExists(const std::string& Path) override { return Get()->DirectoryExists(Path); }
    bool CreateDir(const std::string& Path) override { return Get()->CreateDir(Path); }
    bool RemoveDir(const std::string& Path) override { return Get()->RemoveDir(Path); }
    bool FileExists(const std::string& Path) override { return Get()->FileExists(Path); }
    bool DeleteFile(const std::string& Path) override { return Get()->DeleteFile(Path); }

    TPresence DirectoryPresence(const std::string& Path, bool Exact) override
    {
        return Answer(Get()->DirectoryPresence(Path, Exact));
    }
    TPresence FilePresence(const std::string& Path, bool Exact) override
    {
        // Both stay empty unless an exact name is asked for during a copy command, so mask tests
        // go straight to the driver. A path that splits into no folder or no name takes the same
        // route.
        std::string Folder, Name;
        if (Exact && Listing.Active())
            Get()->SplitFilePath(Path, Folder, Name);
        if (Folder.empty() || Name.empty())
            return Answer(Get()->FilePresence(Path, Exact));
        return Listing.Presence(Folder, Name, [&](TFolderFiles& Files) {
            return Get()->FolderFiles(Folder, Files.Names, Files.Unreadable);
        });
    }

    bool FindFirst(const std::string& Path, std::string& Name) override
    {
        return FindFirstPresence(Path, Name) == TPresence::Found;
    }
    // Over USB a failed listing comes back as an error code, not as "no match".
    TPresence FindFirstPresence(const std::string& Path, std::string& Name) override
    {
        Rec = TZivodSearchRec();
        const int32_t Code = Get()->FindFirst(Path, 0, Rec);
        TakeMatch(Code, Rec, Name);
        return Answer(TZivodUSB::SearchAnswer(Code));
    }
    bool FindNext(std::string& Name) override { return TakeMatch(Get()->FindNext(Rec), Rec, Name); }
    void FindClose() override { Get()->FindClose(Rec); }

    void Reset() override { Get()->ResetReceiver(); }
    // Firmware goes over USB through the outside tool, never through the link.
    bool LoadNewFirmware(const std::string&) override { return false; }
    void KeepAlive() override {}
    void Close() override {}

    bool StartCopy(const std::string& Src, const std::string& Dst) override { return Get()->CopyFile(Src, Dst); }
    int CopyPercent() override { return Get()->GetTaskPercent(); }

    void BeginCopy() override { Listing.Begin(); }
    void EndCopy() override { Listing.End(); }
    void Copied(const std::string& Dst, bool Succeeded) override
    {
        // Returns quietly where Get() would throw: a transfer's end may be told after the driver
        // object is gone.
        if (!Usb)
            return;
        std::string Folder, Name;
        Usb->SplitFilePath(Dst, Folder, Name);
        Listing.Transferred(Folder, Name, Succeeded);
    }

private:
    // The sign decides: 1 gives Found, 0 Absent and -1 Unknown.
    static TPresence Answer(int A) { return A > 0 ? TPresence::Found : A == 0 ? TPresence::Absent : TPresence::Unknown; }

    TZivodUSB* Get() const
    {
        if (!Usb)
            throw std::runtime_error("USB transport released");
        return Usb;
    }

    // Not an owner: the link state holds the driver object, and QPointer turns null when that
    // object is destroyed.
    QPointer<TZivodUSB> Usb;
    TZivodSearchRec Rec;
    TCopyListing Listing;
};

}  // namespace

std::unique_ptr<TTransport> MakeUsbTransport(TZivodUSB* Usb) { return std::make_unique<TUsbTransport>(Usb); }

}  // namespace Link
