// Until the FTP transport is in place nothing reaches a server.
#include "ZivodFTP.h"

#include "WinInetFtpClient.h"

TZivodFTP::TZivodFTP(TALWinInetFTPClient* Client) : FFTP(Client) {}

bool TZivodFTP::OpenComms(const std::string& Server, const std::string& User, const std::string& Password, int Port)
{
    FFTP->SetServerName(Server);
    FFTP->SetUserName(User);
    FFTP->SetPassword(Password);
    FFTP->SetServerPort(Port);
    FFTP->Connect();
    return FFTP->connected();
}

bool TZivodFTP::CloseComms()
{
    FFTP->Disconnect();
    return true;
}

bool TZivodFTP::ResetZivod() { return FFTP->SendCommand("SITE REBOOT"); }
bool TZivodFTP::KeepConnectionAlive() { return FFTP->SendCommand("REST 0"); }
bool TZivodFTP::LoadNewFirmware(const std::string& FirmwareFile) { return CopyFile(FirmwareFile, "#:\\firmware\\"); }
bool TZivodFTP::MkDir(const std::string&) { return false; }
bool TZivodFTP::RmDir(const std::string&) { return false; }
bool TZivodFTP::DeleteFile(const std::string&) { return false; }
bool TZivodFTP::FileExists(const std::string&) { return false; }
bool TZivodFTP::DirectoryExists(const std::string&) { return false; }
int TZivodFTP::FindFirst(const std::string&, int, TSearchRec&) { return 2; }
int TZivodFTP::FindNext(TSearchRec&) { return 1; }
bool TZivodFTP::CopyFile(const std::string&, const std::string&) { return false; }
