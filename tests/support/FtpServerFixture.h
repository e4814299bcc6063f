#pragma once
// A real FTP server for the tests (Debian's pyftpdlib run by /usr/bin/python3
// on 127.0.0.1): it serves a fresh folder to one named user, logs every
// command it receives and takes fault rows while a client stays connected.

#include "FtpPeer.h"
#include "TestSupport.h"

#include <QProcess>

#include <string>
#include <vector>

namespace TestSupport {

class TFtpServer : public TFtpPeer {
public:
    static constexpr const char* DefaultUser = "quill";
    static constexpr const char* DefaultPassword = "Pw#f7-secret";

    explicit TFtpServer(std::string User = DefaultUser, std::string Password = DefaultPassword);
    ~TFtpServer() override;
    TFtpServer(const TFtpServer&) = delete;
    TFtpServer& operator=(const TFtpServer&) = delete;

    // Starts the server and waits until it listens; throws when it cannot.
    // Starts the server and waits until it listens; throws when it cannot.
    // Port 0 takes a free port; another is taken as it is, when it is free.
    void Start(int Port);
    void Start() override { Start(0); }
    // Stops it; its port then refuses connections.
    void Stop() override;

    std::string Name() const override { return "pyftpdlib"; }
    int Port() const override { return FPort; }
    const std::string& User() const override { return FUser; }
    const std::string& Password() const override { return FPassword; }

    // The host folder served as "/", and the host file behind a server path
    // such as "/ProgramFiles/x.tap".
    std::string Root() const;
    std::string HostPath(const std::string& ServerPath) const override;
    void MakeFolder(const std::string& ServerPath) const override;
    void PutFile(const std::string& ServerPath, const std::string& Bytes) const override;

    // Every command received, in order ("PASS ****" for the password).
    std::vector<std::string> Commands() const;
    // The received commands that begin with Prefix.
    std::vector<std::string> CommandsStartingWith(const std::string& Prefix) const;
    void ClearCommands() const;
    // Waits (at most 15 s) until Count sessions have ended since the start.
    bool WaitForClosedSessions(int Count) const;

    // Fault rows; each applies from the next command on.
    void DropDataAfter(long long Bytes);
    // The data connection closes after Bytes, reported as a complete transfer.
    void CutDataAfter(long long Bytes);
    // A file (not a listing) goes out one byte at a time, Seconds apart.
    void Trickle(double Seconds);
    void Refuse(const std::string& Command, int Code);
    void DelayReply(const std::string& Command, double Seconds);
    // Applies to sessions opened afterwards.
    void IdleTimeout(double Seconds);
    void ClearFaults();

    // What the server wrote to its error output (for failure messages).
    std::string ErrorOutput() const;

private:
    void AddFault(const std::string& Row);

    std::string FUser, FPassword;
    TTempDir Dir;
    QProcess Process;
    int FPort = 0;
    std::vector<std::string> Faults;
};

}  // namespace TestSupport
