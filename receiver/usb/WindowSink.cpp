/*
 * Turns calls made on the driver library's threads into queued calls on a window's thread.
 * Register stores the window and its handler in a table guarded by one mutex, and the sink carries
 * the table key rather than a pointer. SinkPost copies the message, looks the key up and queues
 * the handler; a key that Unregister has erased makes it drop the call.
 */
#include "WindowSink.h"

#include <QMetaObject>
#include <QObject>

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct TEntry {
    QObject* Window = nullptr;
    std::shared_ptr<WindowSink::THandler> Handler;
    uint64_t TransferId = 0;
};

struct TTable {
    std::mutex Lock;
    uintptr_t NextId = 1;
    std::unordered_map<uintptr_t, TEntry> Entries;
};

// Never destroyed: a library thread may still post while the program exits.
TTable& Table()
{
    static auto* T = new TTable;
    return *T;
}

// A device name longer than this is not a name the library gave.
constexpr size_t MaxDeviceName = 1024;

extern "C" void SinkPost(void* Context, uint32_t Message, uintptr_t WParam, intptr_t LParam)
{
    TWindowMessage M;
    M.Msg = Message;
    M.WParam = WParam;
    M.LParam = LParam;
    if (Message == ZIVOD_WM_DEVICECHANGE && LParam != 0) {
        // The record is valid during this call only; copy what is needed.
        const auto* Record = reinterpret_cast<const ZivodDeviceInterface*>(LParam);
        if (Record->Size >= sizeof(ZivodDeviceInterface)) {
            M.HasDeviceInterface = true;
            M.DeviceType = Record->DeviceType;
            if (Record->Name)
                M.DeviceName.assign(Record->Name, strnlen(Record->Name, MaxDeviceName));
        }
        // The record pointer dies with this call, so the queued copy goes without it even if the
        // record was too short to read.
        M.LParam = 0;
    }
    // Held until the call is queued: Unregister cannot return while a post still uses the raw
    // Window pointer.
    std::lock_guard<std::mutex> Guard(Table().Lock);
    const auto Found = Table().Entries.find(reinterpret_cast<uintptr_t>(Context));
    if (Found == Table().Entries.end())
        return;
    M.TransferId = Found->second.TransferId;
    // The closure shares ownership of Handler, so the function outlives an Unregister that comes
    // before the queued call runs.
    QMetaObject::invokeMethod(
        Found->second.Window, [Handler = Found->second.Handler, M]() mutable { (*Handler)(M); },
        Qt::QueuedConnection);
}

}  // namespace

namespace WindowSink {

ZivodSink Register(QObject* Window, THandler Handler, uint64_t TransferId)
{
    std::lock_guard<std::mutex> Guard(Table().Lock);
    const uintptr_t Id = Table().NextId++;
    Table().Entries[Id] = TEntry{Window, std::make_shared<THandler>(std::move(Handler)), TransferId};
    return ZivodSink{&SinkPost, reinterpret_cast<void*>(Id)};
}

void Unregister(const ZivodSink& Sink)
{
    std::lock_guard<std::mutex> Guard(Table().Lock);
    Table().Entries.erase(reinterpret_cast<uintptr_t>(Sink.Context));
}

}  // namespace WindowSink
