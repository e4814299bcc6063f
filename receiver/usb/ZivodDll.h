#pragma once
// The driver library binding: one loaded build of the receiver's USB driver
// library with its 25 entry points. A slot that a build lacks stays empty and
// is never called; its wrapper answers as a call that failed.

#include "WireOps.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLibrary;

struct TDriverSlots {
    ZivodInitDeviceFn InitDevice = nullptr;
    ZivodDeviceArrivalFn DeviceArrival = nullptr;
    ZivodDeviceRemovalFn DeviceRemoval = nullptr;
    ZivodGetDeviceVidPidFn GetDeviceVidPid = nullptr;
    ZivodStartPnpNoticeFn StartPnpNotice = nullptr;
    ZivodTryDeviceOpenFn TryDeviceOpen = nullptr;
    ZivodGetDeviceVersionFn GetDeviceVersion = nullptr;
    ZivodUsbWriteFn UsbWrite = nullptr;
    ZivodUsbReadFn UsbRead = nullptr;
    ZivodUsbCommandSendFn UsbCommandSend = nullptr;
    ZivodGetCrc16Fn GetCrc16 = nullptr;
    ZivodGet16bitFn Get16bit = nullptr;
    ZivodPut16bitFn Put16bit = nullptr;
    ZivodGet24bitFn Get24bit = nullptr;
    ZivodPut24bitFn Put24bit = nullptr;
    ZivodGet32bitFn Get32bit = nullptr;
    ZivodPut32bitFn Put32bit = nullptr;
    ZivodExtractMjdFn ExtractMjd = nullptr;
    ZivodMakeMjdFn MakeMjd = nullptr;
    ZivodUsbTaskFileSendFn UsbTaskFileSend = nullptr;
    ZivodUsbTaskFileSendPosiFn UsbTaskFileSendPosi = nullptr;
    ZivodUsbTaskGetPercentFn UsbTaskGetPercent = nullptr;
    ZivodUsbTaskCancelFn UsbTaskCancel = nullptr;
    ZivodUsbTaskFileReceiveFn UsbTaskFileReceive = nullptr;
    ZivodUsbTaskFileReceivePosiFn UsbTaskFileReceivePosi = nullptr;
};

class TZivodDll {
public:
    // Loads the file of Folder whose name is Name without regard to letter
    // case, by its full path; nothing is looked for anywhere else.
    TZivodDll(const QString& Folder, const QString& Name);
    // Releases the module (unloaded once no other load of the file holds
    // it); the library ends its own threads while it unloads.
    ~TZivodDll();
    TZivodDll(const TZivodDll&) = delete;
    TZivodDll& operator=(const TZivodDll&) = delete;

    bool Loaded() const;
    QString FileName() const;
    const TDriverSlots& Slots() const { return S; }
    TWireOps Wire() const;

    int32_t InitDevice() const;
    int32_t DeviceArrival(const char* Name) const;
    int32_t DeviceRemoval(const char* Name) const;
    int32_t GetDeviceVidPid(uint32_t* VendorId, uint32_t* ProductId) const;
    int32_t StartPnpNotice(const ZivodSink* Window) const;
    int32_t TryDeviceOpen() const;
    int32_t GetDeviceVersion(uint16_t* Version) const;
    int32_t UsbRead(void* Buffer, uint32_t MaxLength) const;
    int32_t UsbCommandSend(uint32_t Command, const void* Payload, uint32_t Length) const;
    int32_t UsbTaskFileSend(const char* ReceiverPath, const char* PcPath, const ZivodSink* Window,
                            uint32_t MessageId) const;
    int32_t UsbTaskFileReceive(const char* PcPath, const char* ReceiverPath, const ZivodSink* Window,
                               uint32_t MessageId) const;
    int32_t UsbTaskGetPercent() const;
    int32_t UsbTaskCancel() const;

private:
    // Shared by every load of the same file; released with the last holder.
    std::shared_ptr<QLibrary> Library;
    TDriverSlots S;
};

namespace ZivodDll {

// The file name in Folder that equals Name without regard to letter case
// (exact spelling first); empty when there is none.
QString FindLibraryFile(const QString& Folder, const QString& Name);

// "Vista.DLL" for Choice 1, "XP.DLL" for any other value.
QString DriverFileName(uint8_t Choice);

// The build choice that SelectDriverDll stored.
uint8_t DriverChoice();

// Loads the chosen build from the program's folder and makes it the newest
// module. The module stays loaded while the newest slot or a transport holds it.
std::shared_ptr<TZivodDll> LoadDriverDll(uint8_t Choice);
bool DriverDllLoaded();

}  // namespace ZivodDll
