#pragma once
// Settings files for runs of the program that connect: every test that lets
// the program connect gives it one of these first, so it never tries the
// program's default server (192.168.1.77), only 127.0.0.1.

#include <string>

namespace TestSupport {

class TFtpPeer;

struct TLocalSettings {
    int Mode = 0;  // item of the connection method: 0 USB (XP), 1 USB (Vista), 2 FTP
    int Port = 21;
    std::string User = "anonymous";
    // In clear, as a file written before the password was sealed holds it.
    std::string Password;
};

// "Quillon.ini" text: the method, and FTP by address to 127.0.0.1.
std::string LocalSettings(const TLocalSettings& S = {});

// FTP to the test server, as its user, with its password in clear.
TLocalSettings FtpSettings(const TFtpPeer& Server);

}  // namespace TestSupport
