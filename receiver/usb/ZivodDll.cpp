/*
 * Finds, loads and binds a build of the driver library, and keeps track of the newest one.
 * LoadDriverDll builds a TZivodDll, whose constructor finds the file, gets its module from
 * LoadModule and resolves the entry points; the wrappers then call through those slots. The stored
 * choice, the newest module and the table of loaded files share one mutex. It is not recursive, so
 * no function here may call another that takes it while holding it.
 */
#include "ZivodDll.h"

#include "ZivodUSB.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <map>
#include <mutex>

namespace {

uint32_t NoGet(const void*) { return 0; }
void NoPut(void*, uint32_t) {}
uint32_t NoCrc(const void*, uint32_t) { return 0; }
// Clears the outputs so that a caller that ignores the 0 result does not read uninitialised
// values.
int32_t NoMjd(uint32_t, uint16_t* Year, uint8_t* Month, uint8_t* Day, uint8_t* WeekDay)
{
    *Year = 0;
    *Month = 0;
    *Day = 0;
    *WeekDay = 0;
    return 0;
}

// An empty slot gives 0, the same value a library call may return itself; with UsbTaskGetPercent
// missing, for example, the percentage reads 0.
template <typename Fn, typename... Args>
int32_t CallSlot(Fn Slot, Args... A)
{
    return Slot ? Slot(A...) : 0;
}

// resolve returns null for a name the file does not export, which leaves the slot empty.
template <typename Fn>
void Bind(QLibrary& Library, const char* Name, Fn& Slot)
{
    Slot = reinterpret_cast<Fn>(Library.resolve(Name));
}

struct TDriverState {
    std::mutex Lock;
    uint8_t Choice = 0;
    std::shared_ptr<TZivodDll> Newest;
    // One QLibrary per file, so that a second load of a file never has the
    // first one's release unload it underneath.
    std::map<QString, std::weak_ptr<QLibrary>> Modules;
};

// Never destroyed: a library thread may still post while the program exits.
TDriverState& State()
{
    static auto* S = new TDriverState;
    return *S;
}

// Returns the module already loaded from Path, or loads it and records it. The table holds weak
// references, so it does not keep a module loaded by itself. A failed load leaves an empty entry,
// and the next call for that path tries again.
std::shared_ptr<QLibrary> LoadModule(const QString& Path)
{
    std::lock_guard<std::mutex> Guard(State().Lock);
    std::shared_ptr<QLibrary> Module = State().Modules[Path].lock();
    if (Module)
        return Module;
    auto Loaded = std::make_unique<QLibrary>(Path);
    if (!Loaded->load())
        return nullptr;
    Module = std::shared_ptr<QLibrary>(Loaded.release(), [](QLibrary* L) {
        L->unload();
        delete L;
    });
    State().Modules[Path] = Module;
    return Module;
}

}  // namespace

// Either early return leaves Library null and the slots empty, so Loaded() is false and the
// wrappers return 0.
TZivodDll::TZivodDll(const QString& Folder, const QString& Name)
{
    const QString File = ZivodDll::FindLibraryFile(Folder, Name);
    if (File.isEmpty())
        return;
    // Uses the spelling found on disk, which is also the key in the module table: a request for
    // XP.DLL that finds xp.dll shares the module stored under xp.dll.
    Library = LoadModule(QDir(Folder).absoluteFilePath(File));
    if (!Library)
        return;
    QLibrary& L = *Library;
    Bind(L, "InitDevice", S.InitDevice);
    Bind(L, "DeviceArrival", S.DeviceArrival);
    Bind(L, "DeviceRemoval", S.DeviceRemoval);
    Bind(L, "GetDeviceVidPid", S.GetDeviceVidPid);
    Bind(L, "StartPnpNotice", S.StartPnpNotice);
    Bind(L, "TryDeviceOpen", S.TryDeviceOpen);
    Bind(L, "GetDeviceVersion", S.GetDeviceVersion);
    Bind(L, "UsbWrite", S.UsbWrite);
    Bind(L, "UsbRead", S.UsbRead);
    Bind(L, "UsbCommandSend", S.UsbCommandSend);
    Bind(L, "GetCrc16", S.GetCrc16);
    Bind(L, "Get16bit", S.Get16bit);
    Bind(L, "Put16bit", S.Put16bit);
    Bind(L, "Get24bit", S.Get24bit);
    Bind(L, "Put24bit", S.Put24bit);
    Bind(L, "Get32bit", S.Get32bit);
    Bind(L, "Put32bit", S.Put32bit);
    Bind(L, "ExtractMjd", S.ExtractMjd);
    Bind(L, "MakeMjd", S.MakeMjd);
    Bind(L, "UsbTaskFileSend", S.UsbTaskFileSend);
    Bind(L, "UsbTaskFileSendPosi", S.UsbTaskFileSendPosi);
    Bind(L, "UsbTaskGetPercent", S.UsbTaskGetPercent);
    Bind(L, "UsbTaskCancel", S.UsbTaskCancel);
    Bind(L, "UsbTaskFileReceive", S.UsbTaskFileReceive);
    Bind(L, "UsbTaskFileReceivePosi", S.UsbTaskFileReceivePosi);
}

TZivodDll::~TZivodDll() = default;

// Tells only that the file was loaded; single slots may still be empty.
bool TZivodDll::Loaded() const { return Library != nullptr; }
QString TZivodDll::FileName() const { return Library ? Library->fileName() : QString(); }

// The pointers lead into the loaded module, so a copy of the result must not be used after the
// last holder of that module has gone.
TWireOps TZivodDll::Wire() const
{
    return TWireOps{S.Get16bit ? S.Get16bit : &NoGet, S.Get32bit ? S.Get32bit : &NoGet,
                    S.Put16bit ? S.Put16bit : &NoPut, S.GetCrc16 ? S.GetCrc16 : &NoCrc,
                    S.ExtractMjd ? S.ExtractMjd : &NoMjd};
}

int32_t TZivodDll::InitDevice() const { return CallSlot(S.InitDevice); }
int32_t TZivodDll::DeviceArrival(const char* Name) const { return CallSlot(S.DeviceArrival, Name); }
int32_t TZivodDll::DeviceRemoval(const char* Name) const { return CallSlot(S.DeviceRemoval, Name); }
int32_t TZivodDll::GetDeviceVidPid(uint32_t* VendorId, uint32_t* ProductId) const
{
    return CallSlot(S.GetDeviceVidPid, VendorId, ProductId);
}
int32_t TZivodDll::StartPnpNotice(const ZivodSink* Window) const { return CallSlot(S.StartPnpNotice, Window); }
int32_t TZivodDll::TryDeviceOpen() const { return CallSlot(S.TryDeviceOpen); }
int32_t TZivodDll::GetDeviceVersion(uint16_t* Version) const { return CallSlot(S.GetDeviceVersion, Version); }
int32_t TZivodDll::UsbRead(void* Buffer, uint32_t MaxLength) const { return CallSlot(S.UsbRead, Buffer, MaxLength); }
int32_t TZivodDll::UsbCommandSend(uint32_t Command, const void* Payload, uint32_t Length) const
{
    return CallSlot(S.UsbCommandSend, Command, Payload, Length);
}
int32_t TZivodDll::UsbTaskFileSend(const char* ReceiverPath, const char* PcPath, const ZivodSink* Window,
                                   uint32_t MessageId) const
{
    return CallSlot(S.UsbTaskFileSend, ReceiverPath, PcPath, Window, MessageId);
}
int32_t TZivodDll::UsbTaskFileReceive(const char* PcPath, const char* ReceiverPath, const ZivodSink* Window,
                                      uint32_t MessageId) const
{
    return CallSlot(S.UsbTaskFileReceive, PcPath, ReceiverPath, Window, MessageId);
}
int32_t TZivodDll::UsbTaskGetPercent() const { return CallSlot(S.UsbTaskGetPercent); }
int32_t TZivodDll::UsbTaskCancel() const { return CallSlot(S.UsbTaskCancel); }

namespace ZivodDll {

QString FindLibraryFile(const QString& Folder, const QString& Name)
{
    // Sorted by name, so that among several spellings differing in case the pick does not depend
    // on directory order. A missing folder gives an empty list and so an empty result.
    const QStringList Files = QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (Files.contains(Name))
        return Name;
    for (const QString& F : Files)
        if (F.compare(Name, Qt::CaseInsensitive) == 0)
            return F;
    return QString();
}

QString DriverFileName(uint8_t Choice)
{
    return Choice == 1 ? QStringLiteral("Vista.DLL") : QStringLiteral("XP.DLL");
}

uint8_t DriverChoice()
{
    std::lock_guard<std::mutex> Guard(State().Lock);
    return State().Choice;
}

// Returns an object even when loading failed, so callers test Loaded(). A failed load also empties
// the newest slot: if a transport still holds XP.DLL and loading Vista.DLL fails,
// DriverDllLoaded() is false while that transport keeps its module.
std::shared_ptr<TZivodDll> LoadDriverDll(uint8_t Choice)
{
    // Must come before the lock is taken, because the constructor reaches LoadModule, which takes
    // the same mutex.
    auto Dll = std::make_shared<TZivodDll>(QCoreApplication::applicationDirPath(), DriverFileName(Choice));
    // Declared outside the block so that the old module's release, which may unload it, happens
    // after the mutex is free.
    std::shared_ptr<TZivodDll> Previous;
    {
        std::lock_guard<std::mutex> Guard(State().Lock);
        Previous = std::move(State().Newest);
        State().Newest = Dll->Loaded() ? Dll : nullptr;
    }
    return Dll;
}

bool DriverDllLoaded()
{
    std::lock_guard<std::mutex> Guard(State().Lock);
    return State().Newest != nullptr;
}

}  // namespace ZivodDll

// Only stores the choice; modules already loaded stay as they are until a later LoadDriverDll
// reads it.
void SelectDriverDll(bool UseVista)
{
    std::lock_guard<std::mutex> Guard(State().Lock);
    State().Choice = UseVista ? 1 : 0;
}

void UnloadDriverDll()
{
    // Declared before Guard and so destroyed after it: a resulting unload runs with the mutex
    // free. A transport that still holds the module keeps it loaded.
    std::shared_ptr<TZivodDll> Released;
    std::lock_guard<std::mutex> Guard(State().Lock);
    Released = std::move(State().Newest);
}
