#pragma once
// One receiver behind any of the link's transports, for the cases every
// transport offers: demo mode (and a script that never connected), the USB
// stand-in and a real FTP server. The disk starts with "ProgramFiles" and
// "DataFiles"; the PC side has a C: drive for script paths with a letter.

#include "LinkFixtureFtp.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "UsbLinkFixture.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace LinkFixture {

enum class TTransportKind { Unlinked, Demo, Usb, Ftp };

const char* KindName(TTransportKind Kind);

class TTransportRig {
public:
    // UsbControl: the stand-in's first control text.
    explicit TTransportRig(TTransportKind Kind, const std::string& UsbControl = "");
    ~TTransportRig();
    TTransportRig(const TTransportRig&) = delete;
    TTransportRig& operator=(const TTransportRig&) = delete;

    // Opens the link in the rig's mode; a rig that never connects opens none.
    bool Connect(bool TestMode = false);
    TTovik& Tovik() const;
    TConnectionMode Mode() const;
    // Demo mode or no link at all: the receiver answers by fixed rules.
    bool Simulated() const { return Kind == TTransportKind::Unlinked || Kind == TTransportKind::Demo; }

    // The receiver's disk, by paths below its root ("ProgramFiles/a.tap").
    // A simulated receiver has none: nothing is put there and nothing is on it.
    void MakeFolder(const std::string& Path) const;
    void RemoveFolder(const std::string& Path) const;
    void PutFile(const std::string& Path, const std::string& Bytes) const;
    bool OnReceiver(const std::string& Path) const;
    std::string ReceiverFile(const std::string& Path) const;
    // The names in a folder of the disk, temporary files included.
    std::set<std::string> ReceiverNames(const std::string& Folder) const;

    // A file on the PC by its script path ("C:\Pkg\a.tap"), which is returned;
    // the host file behind such a path.
    std::string PcFile(const std::string& ScriptPath, const std::string& Bytes) const;
    std::string HostOf(const std::string& ScriptPath) const;

    // What the peer was asked since the last clearing: the FTP server's
    // commands that start with Prefix, the stand-in's trace lines that hold
    // Needle; nothing on the other transports.
    std::vector<std::string> Commands(const std::string& Prefix = "") const;
    std::vector<std::string> Trace(const std::string& Needle) const;
    void ClearPeerLog() const;

    // Ends the rig. False where a text went wrong on the way: the FTP
    // password shown somewhere, a message box of the USB transport.
    bool End();

    const TTransportKind Kind;

private:
    std::string DrivePath(const std::string& ScriptPath) const;

    std::unique_ptr<UsbLinkFixture::TUsbLink> Usb;
    TFtpCase Ftp;
    std::unique_ptr<TTovik> Plain;
    std::unique_ptr<TestSupport::TDriveLetter> Drive;
};

// The percentages of "Copy N% complete" help texts, in order; a text of
// another form is left out.
std::vector<int> Percentages(const std::vector<std::string>& Help);

// "\"Name\" to \"Dst\"", as the copy lines quote a transfer.
std::string Quoted(const std::string& Name, const std::string& Dst);

}  // namespace LinkFixture
