#pragma once
// Whole installations under faults, over either transport: the real program
// connects, tests a ready folder (the mark the test waits for), waits three
// seconds while the test switches its fault on at the peer, then runs the
// case's statements. Each case then names the files of the receiver and of
// the PC afterwards (bytes compared), the level-2 lines the log must hold,
// and whether the run ends with the failure line.

#include "LinkInstall.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace FaultCases {

// What a case needs of its peer: the receiver's files (paths below its root,
// "/" separators) and the fault switch.
class TRig {
public:
    virtual ~TRig() = default;
    virtual void PutReceiverFile(const std::string& Path, const std::string& Bytes) = 0;
    virtual void MakeReceiverFolder(const std::string& Path) = 0;
    // The receiver's file, or nullopt-like "(none)" when it is not there.
    virtual std::string ReceiverFile(const std::string& Path) const = 0;
    virtual bool ReceiverHas(const std::string& Path) const = 0;
    // The settings and the program's options for a run against this peer.
    virtual TestSupport::TLocalSettings Settings() const = 0;
    virtual TestSupport::TRunOptions Options(const std::string& Autopilot) const = 0;
    // The program has reached the ready mark.
    virtual bool AtReadyMark() const = 0;
    // Switches the case's fault on (Fault is the peer's own text).
    virtual void SwitchOn(const std::string& Fault) = 0;
};

struct TCase {
    const char* Name;
    // Statements after the ready mark; "{c}" stands for the PC folder
    // C:\Temp\ (the drive's host folder is the case's PcFolder()).
    std::string Statements;
    // The peer's fault, switched on at the ready mark ("" for none).
    std::string Fault;
    // Before the run: receiver files, and PC files below C:\Temp.
    std::map<std::string, std::string> Receiver;
    std::map<std::string, std::string> Pc;
    // After the run: receiver and PC files with their bytes ("" for a file
    // that must not be there).
    std::map<std::string, std::string> ReceiverAfter;
    std::map<std::string, std::string> PcAfter;
    // Receiver folders that must stand afterwards.
    std::vector<std::string> FoldersAfter;
    // Parts of level-2 (or level-4) lines the log holds, in order.
    std::vector<std::string> Errors;
    bool Fails = true;
    // Statements of the early part (before the first "#:" line).
    std::string Early = "";
};

// Runs every case, each with a fresh rig from Make.
void RunCases(const std::vector<TCase>& Cases, const std::function<std::unique_ptr<TRig>()>& Make);

}  // namespace FaultCases
