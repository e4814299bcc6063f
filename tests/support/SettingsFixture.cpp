/*
 * Writes the settings text with CR LF line ends and a fixed address, and fills its variable parts
 * from a test server.
 */
#include "SettingsFixture.h"

#include "FtpServerFixture.h"

namespace TestSupport {

std::string LocalSettings(const TLocalSettings& S)
{
    return "[Comms Settings]\r\nMode=" + std::to_string(S.Mode) +
           "\r\n[FTP Settings]\r\nIP Field 1=127\r\nIP Field 2=0\r\nIP Field 3=0\r\nIP Field 4=1\r\n"
           "Server Name=localhost\r\nIDType=0\r\nPort=" +
           std::to_string(S.Port) + "\r\nUsername=" + S.User + "\r\nPassword=" + S.Password + "\r\n";
}

TLocalSettings FtpSettings(const TFtpPeer& Server)
{
    TLocalSettings S;
    S.Mode = 2;
    // A server that picks its port in Start, as TPureFtpServer does, must be started before this
    // call.
    S.Port = Server.Port();
    S.User = Server.User();
    S.Password = Server.Password();
    return S;
}

}  // namespace TestSupport
