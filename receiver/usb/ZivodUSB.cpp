/*
 * Forwards the transport's public calls to a device session and turns the session's callbacks into
 * Qt signals. Construction loads the driver build and hands it to the session, which lives as long
 * as the transport; the methods then pass arguments and results through unchanged. The session is
 * built even when the load failed, so callers check DllLoaded() to learn the outcome.
 */
#include "ZivodUSB.h"

#include "UsbSession.h"
#include "ZivodDll.h"

struct TZivodUSB::TImpl {
    // The build choice is read once here, so a later SelectDriverDll does not move this transport
    // to another build. The lambdas keep a bare Owner pointer, which holds because Owner owns
    // Session and destroys it before its own QObject base.
    TImpl(TZivodUSB* Owner)
        : Session(ZivodDll::LoadDriverDll(ZivodDll::DriverChoice()),
                  TUsbSession::TEvents{
                      [Owner] { emit Owner->OnBeforeNotifyDevice(); },
                      [Owner] { emit Owner->OnTryNotifyDevice(); },
                      [Owner] { emit Owner->OnAfterNotifyDevice(); },
                      [Owner] { emit Owner->OnDeviceRemoved(); },
                      [Owner] { emit Owner->OnBeforeCopyFile(); },
                      [Owner] { emit Owner->OnAfterCopyFile(); },
                      [Owner] { emit Owner->OnCopyFileFailed(); },
                  })
    {
    }
    TUsbSession Session;
};

// Nothing can be connected to the signals until this constructor returns.
TZivodUSB::TZivodUSB(QObject* Owner) : QObject(Owner), Impl(std::make_unique<TImpl>(this)) {}
// Defaulted here, where TImpl is complete, because unique_ptr needs the full type to delete it.
TZivodUSB::~TZivodUSB() = default;

bool TZivodUSB::Connected() const { return Impl->Session.Connected(); }
bool TZivodUSB::DllLoaded() const { return Impl->Session.DllLoaded(); }
void TZivodUSB::StartNotifyDevice() { Impl->Session.StartNotifyDevice(); }
bool TZivodUSB::CopyFile(const std::string& Src, const std::string& Dst) { return Impl->Session.CopyFile(Src, Dst); }
int TZivodUSB::GetTaskPercent() { return Impl->Session.GetTaskPercent(); }
bool TZivodUSB::DirectoryExists(const std::string& Path) { return Impl->Session.DirectoryExists(Path); }
bool TZivodUSB::FileExists(const std::string& Path) { return Impl->Session.FileExists(Path); }
int TZivodUSB::DirectoryPresence(const std::string& Path, bool Exact) { return Impl->Session.DirPresence(Path, Exact); }
int TZivodUSB::FilePresence(const std::string& Path, bool Exact) { return Impl->Session.FilePresence(Path, Exact); }
void TZivodUSB::SplitFilePath(const std::string& Path, std::string& Folder, std::string& Name) const
{
    Impl->Session.SplitFilePath(Path, Folder, Name);
}
int TZivodUSB::FolderFiles(const std::string& Folder, std::set<std::string>& Names, std::string& Unreadable)
{
    return Impl->Session.FolderFiles(Folder, Names, Unreadable);
}
// Static, so a search result can be classified without a transport object.
int TZivodUSB::SearchAnswer(int32_t Code) { return TUsbSession::SearchAnswer(Code); }
bool TZivodUSB::CreateDir(const std::string& Path) { return Impl->Session.CreateDir(Path); }
bool TZivodUSB::RemoveDir(const std::string& Path) { return Impl->Session.RemoveDir(Path); }
bool TZivodUSB::DeleteFile(const std::string& Path) { return Impl->Session.DeleteFile(Path); }
int32_t TZivodUSB::FindFirst(const std::string& Path, int32_t Attr, TZivodSearchRec& Rec)
{
    return Impl->Session.FindFirst(Path, Attr, Rec);
}
int32_t TZivodUSB::FindNext(TZivodSearchRec& Rec) { return Impl->Session.FindNext(Rec); }
void TZivodUSB::FindClose(TZivodSearchRec& Rec) { Impl->Session.FindClose(Rec); }
void TZivodUSB::ResetReceiver() { Impl->Session.ResetReceiver(); }
