// The folder listing exchange and the find-first/find-next search over it.
#include "UsbSession.h"

#include "UsbMasks.h"
#include "UsbPackets.h"
#include "ZivodUSB.h"

using namespace UsbPackets;
using UsbListing::TListing;

namespace {

// What a search record's FindHandle points to: the listing it owns and the
// position of its current match.
struct TSearchCursor {
    TListing Listing;
    size_t Index = 0;
};

TSearchCursor* CursorOf(const TZivodSearchRec& Rec) { return static_cast<TSearchCursor*>(Rec.FindHandle); }

}  // namespace

bool TUsbSession::ReadDirectory(const std::string& Dir, const std::string& Mask, int32_t ExcludeAttr,
                                TListing& Listing, int32_t& Code)
{
    Code = ecNotConnected;
    Listing = TListing();
    if (!FConnected)
        return false;
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    const std::vector<uint8_t> Request = PathPayload(Dir);
    if (Dll->UsbCommandSend(TReceiverCommand::rcListDir, Request.data(), static_cast<uint32_t>(Request.size())) ==
        0) {
        Code = FConnected ? ecNotSent : ecNotConnected;
        return false;
    }
    Listing.Info.FileMask = Mask;
    Listing.Info.DirMask = UsbMasks::DirMaskOf(Mask);
    Listing.Info.ExcludeAttr = ExcludeAttr;

    std::vector<uint8_t> Buffer;
    for (;;) {
        TPacket Packet;
        if (!ReadReply(Buffer, ListingReplyMax, Packet)) {
            Code = FailureCode(Packet.PacketError);
            return false;
        }
        if (Packet.Command == TReceiverCommand::rcDirEnd) {
            Code = ecSuccess;
            return true;
        }
        if (Packet.Command != TReceiverCommand::rcDirData) {
            Code = FailureCode(peCommand);
            return false;
        }
        // A payload that is not whole records is a damaged packet.
        if (!UsbListing::AppendRecords(Listing, Packet.Payload, Packet.PayloadLength)) {
            Code = FailureCode(peLength);
            return false;
        }
        if (Dll->UsbCommandSend(TReceiverCommand::rcSuccess, nullptr, 0) == 0) {
            Code = FConnected ? ecNotSent : ecNotConnected;
            return false;
        }
    }
}

void TUsbSession::FillRec(TZivodSearchRec& Rec, const TZivodFileInfo& Entry, void* Handle,
                          int32_t ExcludeAttr)
{
    Rec.Name = Entry.Name;
    Rec.Attr = Entry.Attr;
    Rec.FindHandle = Handle;
    Rec.DayOfWeek = Entry.DayOfWeek;
    Rec.Time = Entry.Time;
    Rec.ExcludeAttr = ExcludeAttr;
    Rec.Size = Entry.Size;
}

int32_t TUsbSession::FindFirst(const std::string& Path, int32_t Attr, TZivodSearchRec& Rec)
{
    const std::string P = ToReceiverPath(Path);
    const std::string Dir = UsbMasks::ExtractDir(P);
    const std::string Name = UsbMasks::ExtractName(P);
    Rec = TZivodSearchRec();
    if (Name.empty())
        return ecNoMatch;
    if (Dir.empty())
        return ecNoFolder;
    const int32_t ExcludeAttr = ~Attr & 0x1E;

    auto Cursor = std::make_unique<TSearchCursor>();
    int32_t Code = ecNotConnected;
    Retry([&] { return ReadDirectory(Dir, Name, ExcludeAttr, Cursor->Listing, Code); });
    if (Code != ecSuccess)
        return Code;

    TZivodFileInfo Entry;
    if (!UsbListing::NextMatch(Wire, Cursor->Listing, 0, Cursor->Index, Entry, Code))
        return Code;
    FillRec(Rec, Entry, Cursor.get(), ExcludeAttr);
    Cursor.release();
    return ecSuccess;
}

int32_t TUsbSession::FindNext(TZivodSearchRec& Rec)
{
    TSearchCursor* Cursor = CursorOf(Rec);
    if (!Cursor)
        return ecNoMatch;
    TZivodFileInfo Entry;
    size_t Index = 0;
    int32_t Code = ecNoMatch;
    bool Found = false;
    try {
        Found = UsbListing::NextMatch(Wire, Cursor->Listing, Cursor->Index + 1, Index, Entry, Code);
    } catch (...) {
        FindClose(Rec);
        throw;
    }
    if (!Found)
        return ecNoMatch;
    Cursor->Index = Index;
    FillRec(Rec, Entry, Cursor, Cursor->Listing.Info.ExcludeAttr);
    return ecSuccess;
}

void TUsbSession::FindClose(TZivodSearchRec& Rec)
{
    delete CursorOf(Rec);
    Rec = TZivodSearchRec();
}
