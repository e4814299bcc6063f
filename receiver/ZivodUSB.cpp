// Until the driver binding is in place no library ever loads, so a USB
// connection attempt fails as it does without a driver library.
#include "ZivodUSB.h"

struct TZivodUSB::TImpl {
};

void SelectDriverDll(bool) {}
void UnloadDriverDll() {}

TZivodUSB::TZivodUSB(QObject* Owner) : QObject(Owner), Impl(std::make_unique<TImpl>()) {}
TZivodUSB::~TZivodUSB() = default;

bool TZivodUSB::Connected() const { return false; }
bool TZivodUSB::DllLoaded() const { return false; }

void TZivodUSB::StartNotifyDevice() { throw EPvrError(0xF00004, "USB driver DLL not found."); }

bool TZivodUSB::CopyFile(const std::string&, const std::string&) { return false; }
int TZivodUSB::GetTaskPercent() { return 0; }
bool TZivodUSB::DirectoryExists(const std::string&) { return false; }
bool TZivodUSB::FileExists(const std::string&) { return false; }
bool TZivodUSB::CreateDir(const std::string&) { return false; }
bool TZivodUSB::RemoveDir(const std::string&) { return false; }
bool TZivodUSB::DeleteFile(const std::string&) { return false; }
int32_t TZivodUSB::FindFirst(const std::string&, int32_t, TZivodSearchRec& Rec)
{
    Rec = TZivodSearchRec();
    return 0xFFFFFF;
}
int32_t TZivodUSB::FindNext(TZivodSearchRec&) { return 2; }
void TZivodUSB::FindClose(TZivodSearchRec& Rec) { Rec = TZivodSearchRec(); }
void TZivodUSB::ResetReceiver() {}
