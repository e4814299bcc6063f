#pragma once
// A second real FTP server for the tests: Debian's pure-ftpd, started in the
// foreground on 127.0.0.1 at a free port with a temporary root, one virtual
// user (its own password database) and no anonymous log-on. Unlike the
// scriptable server it splits a listing argument at its blanks, as many
// routers' servers do.
//
// pure-ftpd separates its privileges and runs each session under the virtual
// user's account; that needs root. Run by anyone else, Start() throws
// TPureFtpUnavailable and the caller skips its case.

#include "FtpPeer.h"
#include "TestSupport.h"

#include <QProcess>

#include <stdexcept>
#include <string>

namespace TestSupport {

class TPureFtpUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPureFtpServer : public TFtpPeer {
public:
    TPureFtpServer();
    ~TPureFtpServer() override;
    TPureFtpServer(const TPureFtpServer&) = delete;
    TPureFtpServer& operator=(const TPureFtpServer&) = delete;

    void Start() override;
    // Ends the server and every session it started.
    void Stop() override;

    std::string Name() const override { return "pure-ftpd"; }
    int Port() const override { return FPort; }
    const std::string& User() const override { return FUser; }
    const std::string& Password() const override { return FPassword; }

    std::string HostPath(const std::string& ServerPath) const override;
    void MakeFolder(const std::string& ServerPath) const override;
    void PutFile(const std::string& ServerPath, const std::string& Bytes) const override;

private:
    std::string Root() const;
    // The sessions run as this account: what the tests place must be its.
    void HandOver(const std::string& HostPath) const;

    std::string FUser = "quill";
    std::string FPassword = "Pw#f7-pure";
    TTempDir Dir;
    QProcess Process;
    int FPort = 0;
    unsigned Uid = 0, Gid = 0;
};

}  // namespace TestSupport
