#pragma once
// The receiver link's run state: one link per program, kept as one plain
// struct so that a test can put it back to its start.

#include "ConnectionMode.h"
#include "LinkEventHandler.h"
#include "LinkTransport.h"

#include <array>
#include <memory>
#include <string>

class TZivodUSB;
class TZivodFTP;
class TALWinInetFTPClient;

namespace Link {

constexpr int MaxMatches = 50;
// The longest name a receiver's directory record holds.
constexpr size_t MaxReceiverName = 94;

struct TLinkState {
    TConnectionMode ConnectionMode = TConnectionMode::Demo;
    bool Connected = false;     // a USB or FTP link is open
    bool ConnectCalled = false; // before the first Connect every operation acts as in demo mode
    bool LinkTestMode = false;
    bool InCommsCheck = false;
    // The core's install folder: the files it places there (bare names in it
    // or its Source and Destination subfolders) are PC paths on every host.
    std::string InstallDir;

    // The transport objects of the newest attempt, owned here. The FTP
    // client goes with the link window that made it (FtpClientOwner); all go
    // when the application object goes, at the latest.
    std::unique_ptr<TZivodUSB> UsbReceiver;
    std::unique_ptr<TEventHandler> UsbEventHandler;
    std::unique_ptr<TALWinInetFTPClient> FtpClient;
    const QObject* FtpClientOwner = nullptr;
    std::unique_ptr<TZivodFTP> FtpTransport;
    // The operations of the link the newest attempt made.
    std::unique_ptr<TTransport> Transport;

    std::array<std::string, 100> MatchedFiles;
    bool MatchesCut = false;    // the last expansion found more than MaxMatches
    bool SearchFailed = false;  // the last expansion's search raised or could not list
    // A receiver test could not tell since the core last asked.
    bool Unanswered = false;

    bool WildcardMode = false;
    bool CopyFinished = false;
    bool CopyFailure = false;
    int DemoProgress = 0;
};

TLinkState& State();

// Releases every transport object (an FTP session is logged off first).
void ReleaseTransports();

// Makes sure the transports are released while the application object still
// exists, before the program's static objects go.
void ReleaseTransportsWithTheApplication();

// The same when Owner holds the FTP client, which goes with its owner.
void ReleaseTransportsOwnedBy(const QObject* Owner);

// Back to the state of a program that has just started, the transports'
// searches included.
void ResetState();

}  // namespace Link
