/* The driver library's binary interface, shared by the program and the
 * stand-in library in emulator/. C types only, so either side can be built
 * by any compiler.
 *
 * Where the library on Windows is handed a window handle (device notices,
 * transfer completions), it is handed a sink here: a C callback with a
 * context pointer. The library copies the sink when it is given one and may
 * call it from any of its threads; Post returns at once. A sink the program
 * no longer uses drops what it is given, so a late call is harmless. */
#ifndef ZIVOD_DRIVER_ABI_H
#define ZIVOD_DRIVER_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Messages a library posts through a sink. */
#define ZIVOD_WM_DEVICECHANGE 0x0219u /* WParam: arrival or removal; LParam: a ZivodDeviceInterface* */
#define ZIVOD_WM_COMMAND 0x0111u      /* WParam: the transfer's message id; LParam: 1 success */
#define ZIVOD_DBT_DEVICEARRIVAL 0x8000u
#define ZIVOD_DBT_DEVICEREMOVECOMPLETE 0x8004u
#define ZIVOD_DBT_DEVTYP_DEVICEINTERFACE 5u

/* The record of a device-change message; valid during the Post call only. */
typedef struct ZivodDeviceInterface {
    uint32_t Size;       /* sizeof(ZivodDeviceInterface) */
    uint32_t DeviceType; /* ZIVOD_DBT_DEVTYP_DEVICEINTERFACE */
    const char* Name;    /* the device-interface name, NUL-terminated */
} ZivodDeviceInterface;

typedef void (*ZivodPostFn)(void* Context, uint32_t Message, uintptr_t WParam, intptr_t LParam);

typedef struct ZivodSink {
    ZivodPostFn Post;
    void* Context;
} ZivodSink;

/* The 25 entry points. Results are 32 bits; non-zero is success unless said.
 * Receiver paths are "\"-separated 8-bit strings without the "#:" prefix;
 * PC paths are host paths. */
typedef int32_t (*ZivodInitDeviceFn)(void);
typedef int32_t (*ZivodDeviceArrivalFn)(const char* Name); /* Name NULL: found by polling */
typedef int32_t (*ZivodDeviceRemovalFn)(const char* Name);
typedef int32_t (*ZivodGetDeviceVidPidFn)(uint32_t* VendorId, uint32_t* ProductId);
typedef int32_t (*ZivodStartPnpNoticeFn)(const ZivodSink* Window); /* non-zero: device open now */
typedef int32_t (*ZivodTryDeviceOpenFn)(void);
typedef int32_t (*ZivodGetDeviceVersionFn)(uint16_t* Version);
typedef int32_t (*ZivodUsbWriteFn)(const void* Frame, uint32_t Length);
typedef int32_t (*ZivodUsbReadFn)(void* Buffer, uint32_t MaxLength); /* bytes read, 0 none */
typedef int32_t (*ZivodUsbCommandSendFn)(uint32_t Command, const void* Payload, uint32_t Length);
typedef uint32_t (*ZivodGetCrc16Fn)(const void* Data, uint32_t Length);
typedef uint32_t (*ZivodGet16bitFn)(const void* Address);
typedef void (*ZivodPut16bitFn)(void* Address, uint32_t Value);
typedef uint32_t (*ZivodGet24bitFn)(const void* Address);
typedef void (*ZivodPut24bitFn)(void* Address, uint32_t Value);
typedef uint32_t (*ZivodGet32bitFn)(const void* Address);
typedef void (*ZivodPut32bitFn)(void* Address, uint32_t Value);
typedef int32_t (*ZivodExtractMjdFn)(uint32_t Mjd, uint16_t* Year, uint8_t* Month, uint8_t* Day, uint8_t* WeekDay);
typedef uint32_t (*ZivodMakeMjdFn)(uint16_t Year, uint8_t Month, uint8_t Day);
typedef int32_t (*ZivodUsbTaskFileSendFn)(const char* ReceiverPath, const char* PcPath, const ZivodSink* Window,
                                          uint32_t MessageId);
typedef int32_t (*ZivodUsbTaskFileSendPosiFn)(const char* ReceiverPath, const char* PcPath,
                                              const ZivodSink* Window, uint32_t MessageId, uint64_t Position);
typedef int32_t (*ZivodUsbTaskGetPercentFn)(void);
typedef int32_t (*ZivodUsbTaskCancelFn)(void); /* returns once the transfer has stopped */
typedef int32_t (*ZivodUsbTaskFileReceiveFn)(const char* PcPath, const char* ReceiverPath,
                                             const ZivodSink* Window, uint32_t MessageId);
typedef int32_t (*ZivodUsbTaskFileReceivePosiFn)(const char* PcPath, const char* ReceiverPath,
                                                 const ZivodSink* Window, uint32_t MessageId, uint64_t Position);

#ifdef __cplusplus
}
#endif

#endif
