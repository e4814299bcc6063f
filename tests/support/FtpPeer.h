#pragma once
// What the tests use of any FTP server they run on 127.0.0.1: start and stop
// it, log on to it, and reach the host files behind its folders. The fault
// rows and the command log are the scriptable server's own (FtpServerFixture.h).

#include <string>

namespace TestSupport {

class TFtpPeer {
public:
    virtual ~TFtpPeer() = default;

    // Starts the server and waits until it listens; throws when it cannot.
    virtual void Start() = 0;
    virtual void Stop() = 0;

    // Which server this is, for test traces.
    virtual std::string Name() const = 0;
    virtual int Port() const = 0;
    virtual const std::string& User() const = 0;
    virtual const std::string& Password() const = 0;

    // The host file behind a server path such as "/ProgramFiles/x.tap".
    virtual std::string HostPath(const std::string& ServerPath) const = 0;
    virtual void MakeFolder(const std::string& ServerPath) const = 0;
    virtual void PutFile(const std::string& ServerPath, const std::string& Bytes) const = 0;
};

}  // namespace TestSupport
