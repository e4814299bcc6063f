#pragma once
// Helpers for the tests of the receiver link: a receiver of the test's own in
// place of a transport (with its faults), the log lines a step added, and the
// help texts it showed.

#include "LinkEventHandler.h"
#include "LinkTransport.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TTovik;

namespace LinkFixture {

// A receiver whose disk is a few folders and files in memory. Transfers run
// like the USB transport's: they start, and their end comes later while
// window messages are handled.
class TFakeReceiver : public Link::TTransport {
public:
    // What the link asked for, one text per call ("DeleteFile #:\x.tap").
    // Shared, so that it outlives a receiver the link has released.
    std::shared_ptr<std::vector<std::string>> Calls = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<bool> Released = std::make_shared<bool>(false);

    std::set<std::string> Folders{"#:\\ProgramFiles", "#:\\DataFiles"};
    std::map<std::string, std::string> Files;
    std::set<std::string> Refused;   // paths whose operation answers False
    std::set<std::string> Raising;   // paths whose operation raises
    int RaiseAtFindNext = 0;         // the n-th FindNext raises
    bool RaiseOnClose = false;
    bool RaiseOnKeepAlive = false;
    bool EndTransfers = true;        // False: a started transfer never ends by itself
    bool FailTransfers = false;      // a started transfer ends as failed
    // A started transfer ends just after its percentage was read (99, then
    // 100 once ended), its end told by a message handled later.
    bool EndWhileAskedForPercent = false;
    bool RefuseFirmware = false;

    ~TFakeReceiver() override;

    bool DirectoryExists(const std::string& Path) override;
    bool CreateDir(const std::string& Path) override;
    bool RemoveDir(const std::string& Path) override;
    bool FileExists(const std::string& Path) override;
    bool DeleteFile(const std::string& Path) override;
    bool FindFirst(const std::string& Path, std::string& Name) override;
    bool FindNext(std::string& Name) override;
    void FindClose() override;
    void Reset() override;
    bool LoadNewFirmware(const std::string& FirmwareFile) override;
    void KeepAlive() override;
    void Close() override;
    bool StartCopy(const std::string& Src, const std::string& Dst) override;
    int CopyPercent() override;

private:
    bool Call(const std::string& What, const std::string& Path);

    Link::TEventHandler Handler;
    std::vector<std::string> Found;
    bool Running = false;
    bool RunningOk = false;
    size_t Next = 0;
    int FindNextCount = 0;
};

// Starts from a fresh link state with Fake as the open link of Mode.
TFakeReceiver* OpenFakeLink(int Mode, bool TestMode = false);

// The transfer-log line the link writes for a report.
std::string Line(int Level, const std::string& Text);
// A path as the link logs it: a receiver path or a drive path with "\", any
// other PC path (this host's own) with "/".
std::string AsLogged(std::string Path);

// The log lines added since the mark was taken.
class TLogMark {
public:
    explicit TLogMark(const TTovik& Tovik);
    std::vector<std::string> Added() const;

private:
    const TTovik& Tovik;
    size_t Start;
};

// Every help text shown while the object lives.
class THelpRecorder : public QObject {
public:
    explicit THelpRecorder(TTovik& Tovik);
    std::vector<std::string> Texts;
};

}  // namespace LinkFixture
