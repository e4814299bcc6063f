#pragma once
// The link window over its real FTP transport: a real FTP server that serves
// the receiver's disk from a host folder, and a PC side of host folders,
// among them a drive folder for script paths with a drive letter.

#include "FtpServerFixture.h"
#include "OutputCapture.h"
#include "TestSupport.h"
#include "Tovik.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace LinkFixture {

class TFtpLink {
public:
    // The server starts with these folders (server paths, "/ProgramFiles").
    explicit TFtpLink(std::initializer_list<const char*> Folders = {"/ProgramFiles", "/DataFiles"});
    ~TFtpLink();
    TFtpLink(const TFtpLink&) = delete;
    TFtpLink& operator=(const TFtpLink&) = delete;

    // Connect in FTP mode to the server with its user and the given password.
    bool Connect(bool TestMode = false, int KeepAliveSecs = 60);
    bool ConnectWith(const std::string& Password, int Port, bool TestMode = false, int KeepAliveSecs = 60);
    // A reply that takes longer fails the operation (the client's default is
    // far too long for a test).
    void ShortenReplyTimeOut(int Ms = 2000);

    // The bytes of a file on the server's disk ("/ProgramFiles/x.tap").
    std::string ServerFile(const std::string& ServerPath) const;
    bool OnServer(const std::string& ServerPath) const;
    std::vector<std::string> Commands(const std::string& Prefix = "") const;

    // A file on the PC: its bytes are written beneath the C: drive folder,
    // and its script path ("C:\Pkg\a.tap") is returned.
    std::string PcFile(const std::string& ScriptPath, const std::string& Bytes) const;
    // The host file behind a script path on the C: drive.
    std::string HostOf(const std::string& ScriptPath) const;

    // Every text the link has shown: its log lines, status messages and
    // help texts.
    std::string Transcript() const;

    TestSupport::TFtpServer Server;
    TTovik Tovik;

private:
    std::vector<std::string> Shown;
    TestSupport::TTempDir Prefix;
    TestSupport::TScopedEnv WinePrefix;
};

// One test case's link, with the process output captured from its start.
class TFtpCase {
public:
    void Begin();
    // Ends the case and prints the captured output again; true when the
    // password showed nowhere: not in the output, the log, a status message
    // or a help text.
    bool EndWithoutPassword();
    TFtpLink* operator->() const { return Link.get(); }

private:
    std::unique_ptr<TFtpLink> Link;
    std::unique_ptr<TestSupport::TOutputCapture> Output;
};

// A payload whose bytes an ASCII transfer or a cut would change.
std::string Payload(const std::string& Seed, std::size_t Size);

}  // namespace LinkFixture
