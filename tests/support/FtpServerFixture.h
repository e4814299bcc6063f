#pragma once
// A real FTP server for the tests: Debian's pyftpdlib on 127.0.0.1 at a free
// port, serving one folder to one user, and recording the commands it got.

#include <QProcess>

#include <string>
#include <vector>

namespace TestSupport {

class TFtpServer {
public:
    TFtpServer(const std::string& Root, const std::string& User, const std::string& Password);
    ~TFtpServer();
    TFtpServer(const TFtpServer&) = delete;
    TFtpServer& operator=(const TFtpServer&) = delete;

    int Port() const { return FPort; }
    // The command lines received so far, a password shown as "PASS ***".
    std::vector<std::string> Commands() const;

private:
    QProcess Process;
    std::string CommandLog;
    int FPort = 0;
};

}  // namespace TestSupport
