#pragma once
// The USB transport's inside: the device session (hidden window, detection,
// polling, connect sequence, asynchronous transfers, the four locks), the
// command exchanges, the listing search and the file and folder operations.
// TZivodUSB forwards to it; tests use it directly for what the link window
// does not need.

#include "UsbListing.h"
#include "UsbPackets.h"
#include "WindowSink.h"
#include "ZivodDll.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct TZivodSearchRec;

// The platform's out-of-resources error.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class THiddenWindow;

class TUsbSession {
public:
    // The transport's events; an empty one is not hooked.
    struct TEvents {
        std::function<void()> BeforeNotifyDevice;
        std::function<void()> TryNotifyDevice;
        std::function<void()> AfterNotifyDevice;
        std::function<void()> DeviceRemoved;
        std::function<void()> BeforeCopyFile;
        std::function<void()> AfterCopyFile;
        std::function<void()> CopyFileFailed;
    };

    // Dll may be a build that did not load.
    TUsbSession(std::shared_ptr<TZivodDll> Dll, TEvents Events);
    // A running transfer is cancelled and its locks released first.
    ~TUsbSession();
    TUsbSession(const TUsbSession&) = delete;
    TUsbSession& operator=(const TUsbSession&) = delete;

    bool Connected() const { return FConnected; }
    bool DllLoaded() const { return FDllLoaded; }
    bool Copying() const { return FCopying; }
    bool PollingTimerRunning() const { return FTimerId != 0; }
    uint32_t VendorId() const { return FVendorId; }
    uint32_t ProductId() const { return FProductId; }
    uint16_t Version() const { return FVersion; }

    uint8_t AttemptRetry() const { return FAttemptRetry; }
    void SetAttemptRetry(uint8_t Value);
    bool TurboMode() const { return FTurboMode; }
    void SetTurboMode(bool Value);

    // Device session.
    void StartNotifyDevice();
    bool CopyFile(const std::string& Src, const std::string& Dst);
    int GetTaskPercent();
    bool ReadVidPid(uint32_t& VendorId, uint32_t& ProductId);
    bool ReadVersion(uint16_t& Version);
    // The sink the running transfer was started with (for tests of late
    // completion messages).
    ZivodSink TransferSink() const { return FTransferSink; }

    // Command exchanges.
    bool SendCreateDir(const std::string& Path, int32_t& Code);
    bool SendDelete(const std::string& Path, int32_t& Code);
    void ResetReceiver();

    // Listing search.
    bool ReadDirectory(const std::string& Dir, const std::string& Mask, int32_t ExcludeAttr,
                       UsbListing::TListing& Listing, int32_t& Code);
    int32_t FindFirst(const std::string& Path, int32_t Attr, TZivodSearchRec& Rec);
    int32_t FindNext(TZivodSearchRec& Rec);
    void FindClose(TZivodSearchRec& Rec);

    // File and folder operations; paths in drive or transport form.
    bool DirectoryExists(const std::string& Path);
    bool DirExists(const std::string& P);
    bool FileExists(const std::string& Path);
    bool GetFileInfo(const std::string& Path, TZivodFileInfo& Info);
    bool IsDirEmpty(const std::string& P);
    // The tests with their third answer: -1 when the receiver could not tell
    // (its listing failed), else whether the entry is there. Exact takes the
    // last component as the very name rather than as a mask.
    int DirPresence(const std::string& Path, bool Exact);
    int FilePresence(const std::string& Path, bool Exact);
    // The exact FilePresence in two steps, for many names of one folder: the
    // folder it lists for Path and the name it looks for there; then that
    // folder's plain files (1 listed, 0 no such folder, -1 could not tell),
    // with Unreadable the text of an entry the listing stopped at.
    void SplitFilePath(const std::string& Path, std::string& Folder, std::string& Name) const;
    int FolderFiles(const std::string& Folder, std::set<std::string>& Names, std::string& Unreadable);
    // A FindFirst result as such an answer: 1 a match, 0 none, -1 unknown.
    static int SearchAnswer(int32_t Code);
    void ForceCreateDir(const std::string& Path);
    bool CreateDir(const std::string& Path);
    void ForceRemoveDir(const std::string& Path);
    bool RemoveDir(const std::string& Path);
    bool DeleteFile(const std::string& Path);
    std::string GetCurrentDir();

    std::string ToReceiverPath(const std::string& Path) const;

private:
    friend class THiddenWindow;

    // Window messages, handled as the hidden window handles them.
    void MainWndProc(TWindowMessage& Message);
    void WndProc(TWindowMessage& Message);
    void WMDeviceChange(TWindowMessage& Message);
    void WMTimer(TWindowMessage& Message);
    void WMCommand(TWindowMessage& Message);
    void SendCommandToWindow(uint32_t Id);
    void StartPollingTimer();
    void StopPollingTimer();
    void ConnectSequence();
    void DeviceGone();
    void EndTransfer(bool Success);
    void ReleaseTransferLocks();
    void Fire(const std::function<void()>& Event);

    // One exchange: send, read a single reply, expect rcSuccess.
    bool Exchange(uint32_t Command, const uint8_t* Payload, uint32_t Length, int32_t& Code);
    // Reads one reply of at most MaxLength bytes into Buffer.
    bool ReadReply(std::vector<uint8_t>& Buffer, uint32_t MaxLength, UsbPackets::TPacket& Packet);
    int32_t FailureCode(int PacketError) const;
    // Tries Attempt while connected, AttemptRetry + 1 times at most.
    bool Retry(const std::function<bool()>& Attempt);
    void FillRec(TZivodSearchRec& Rec, const TZivodFileInfo& Entry, void* Handle, int32_t ExcludeAttr);

    // Declared first so that the library is released last.
    std::shared_ptr<TZivodDll> Dll;
    TWireOps Wire;
    TEvents Events;

    uint32_t FTimerId = 0;
    int FPollInterval = 1000;
    int QtTimerId = 0;
    bool FNotifyStarted = false;
    std::recursive_mutex CommandLock;
    std::recursive_mutex CurrentDirLock;
    std::recursive_mutex DeleteLock;
    std::recursive_mutex CopyLock;
    bool FCopying = false;
    char FDriveChar = '#';
    std::string FCurrentDir = "\\";
    bool FDllLoaded = false;
    std::unique_ptr<THiddenWindow> FHandle;
    ZivodSink FWindowSink{};
    uint32_t FVendorId = 0;
    uint32_t FProductId = 0;
    uint16_t FVersion = 0;
    bool FConnected = false;
    uint8_t FAttemptRetry = 3;
    bool FTurboMode = false;

    uint64_t FTransferId = 0;
    uint64_t LastTransferId = 0;
    ZivodSink FTransferSink{};
};
