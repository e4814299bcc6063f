#pragma once
// The USB stand-in (XP.dll and Vista.dll) as a test peer: a fresh disk folder,
// a trace file and a control file, named to the stand-in through its three
// environment variables. In-process tests get them set in this process (the
// stand-in reads them when a transport initialises it); a program run gets
// them through Environment().

#include "TestSupport.h"

#include <QProcessEnvironment>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

class TUsbStandIn {
public:
    // Control: the control file's first text ("" for every default).
    explicit TUsbStandIn(const std::string& Control = "");
    ~TUsbStandIn();
    TUsbStandIn(const TUsbStandIn&) = delete;
    TUsbStandIn& operator=(const TUsbStandIn&) = delete;

    // The receiver's disk root, and a host path below it ("a/b.tap").
    std::string Disk() const { return DiskDir.Path(); }
    std::string DiskPath(const std::string& Relative) const { return DiskDir.File(Relative); }
    std::string WorkPath(const std::string& Name) const { return WorkDir.File(Name); }
    std::string TracePath() const { return WorkDir.File("trace.txt"); }
    std::string ControlPath() const { return WorkDir.File("control.txt"); }

    // Replaces the control file in one step; the stand-in applies a changed
    // file within 250 ms and traces "control ..." when it does.
    void SetControl(const std::string& Text);
    // Sets the control file and handles window messages until the stand-in
    // has traced it (at most TimeoutMs).
    bool ApplyControl(const std::string& Text, int TimeoutMs = 3000);

    std::vector<std::string> TraceLines() const;
    // Trace lines that contain Needle.
    std::vector<std::string> TraceWith(const std::string& Needle) const;
    void ClearTrace();

    // The three variables added to Base, for a program started by a test.
    QProcessEnvironment Environment(
        const QProcessEnvironment& Base = QProcessEnvironment::systemEnvironment()) const;

private:
    TTempDir DiskDir;
    TTempDir WorkDir;
};

// Sets a file's modification time to a local date and time.
void SetModifiedLocal(const std::string& Path, int Year, int Month, int Day, int Hour, int Minute, int Second);

// Bytes from hex digits ("000F5C" -> 00 0F 5C; blanks are skipped), and back.
std::vector<uint8_t> FromHex(const std::string& Hex);
std::string ToHex(const uint8_t* Data, size_t Length);

// Handles window messages until Done() holds or TimeoutMs have passed.
bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 5000);

}  // namespace TestSupport
