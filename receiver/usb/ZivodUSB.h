#pragma once
// TZivodUSB, the USB transport: one connection to the receiver through its
// driver library (XP.dll or Vista.dll in the program's folder).

#include <QObject>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

// The transport's exception, with one of its 32-bit error codes.
class EPvrError : public std::runtime_error {
public:
    EPvrError(int32_t Code, const std::string& Message) : std::runtime_error(Message), ErrorCode(Code) {}
    int32_t ErrorCode;
};

// A receiver search in the manner of a file system's find-first/find-next.
struct TZivodSearchRec {
    int32_t Time = 0;        // DOS packed date and time
    int32_t DayOfWeek = 0;
    int64_t Size = 0;
    int32_t Attr = 0;
    std::string Name;
    int32_t ExcludeAttr = -1;
    void* FindHandle = nullptr;
};

// Chooses the library build (Vista or XP) that the next transport loads.
void SelectDriverDll(bool UseVista);
// Releases the loaded library; runs once when the program ends.
void UnloadDriverDll();

class TZivodUSB : public QObject {
    Q_OBJECT

public:
    // Loads the chosen library build; DllLoaded() tells whether that worked.
    explicit TZivodUSB(QObject* Owner = nullptr);
    ~TZivodUSB() override;

    bool Connected() const;   // the device is connected and identified
    bool DllLoaded() const;

    // Starts device detection; raises EPvrError on misuse. The device may be
    // connected before it returns (OnAfterNotifyDevice).
    void StartNotifyDevice();

    // Starts an asynchronous transfer; exactly one of Src and Dst is a
    // receiver path ("#:..."). Its end comes as OnAfterCopyFile or
    // OnCopyFileFailed while window messages are handled.
    bool CopyFile(const std::string& Src, const std::string& Dst);
    int GetTaskPercent();

    // Receiver paths in drive form ("#:\ProgramFiles") or transport form.
    bool DirectoryExists(const std::string& Path);
    bool FileExists(const std::string& Path);
    bool CreateDir(const std::string& Path);
    bool RemoveDir(const std::string& Path);
    bool DeleteFile(const std::string& Path);
    // The tests with their third answer: 1 there, 0 not there, -1 the
    // receiver could not tell. Exact: the last component is the very name.
    int DirectoryPresence(const std::string& Path, bool Exact);
    int FilePresence(const std::string& Path, bool Exact);
    // The exact FilePresence in two steps, for many names of one folder: the
    // folder it lists for Path and the name it looks for there; then that
    // folder's plain files (1 listed, 0 no such folder, -1 could not tell),
    // with Unreadable the text of an entry the listing stopped at.
    void SplitFilePath(const std::string& Path, std::string& Folder, std::string& Name) const;
    int FolderFiles(const std::string& Folder, std::set<std::string>& Names, std::string& Unreadable);

    // 0: Rec holds a match; any other value: a transport error code.
    int32_t FindFirst(const std::string& Path, int32_t Attr, TZivodSearchRec& Rec);
    // A FindFirst result as 1 a match, 0 none, -1 the listing failed.
    static int SearchAnswer(int32_t Code);
    int32_t FindNext(TZivodSearchRec& Rec);
    void FindClose(TZivodSearchRec& Rec);

    void ResetReceiver();

signals:
    void OnBeforeNotifyDevice();
    void OnTryNotifyDevice();
    void OnAfterNotifyDevice();
    void OnDeviceRemoved();
    void OnBeforeCopyFile();
    void OnAfterCopyFile();
    void OnCopyFileFailed();

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
