// Until the FTP layer is in place every log-on is refused.
#include "WinInetFtpClient.h"

struct TALWinInetFTPClient::TImpl {
    std::string Server, User, Password;
    int Port = 21;
};

TALWinInetFTPClient::TALWinInetFTPClient(QObject* Owner) : QObject(Owner), Impl(std::make_unique<TImpl>()) {}
TALWinInetFTPClient::~TALWinInetFTPClient() = default;

void TALWinInetFTPClient::SetServerName(const std::string& Value) { Impl->Server = Value; }
void TALWinInetFTPClient::SetServerPort(int Value) { Impl->Port = Value; }
void TALWinInetFTPClient::SetUserName(const std::string& Value) { Impl->User = Value; }
void TALWinInetFTPClient::SetPassword(const std::string& Value) { Impl->Password = Value; }
const std::string& TALWinInetFTPClient::ServerName() const { return Impl->Server; }
int TALWinInetFTPClient::ServerPort() const { return Impl->Port; }
const std::string& TALWinInetFTPClient::UserName() const { return Impl->User; }

void TALWinInetFTPClient::Connect() {}
void TALWinInetFTPClient::Disconnect() {}
bool TALWinInetFTPClient::connected() const { return false; }
bool TALWinInetFTPClient::SendCommand(const std::string&) { return false; }
bool TALWinInetFTPClient::CreateDirectory(const std::string&) { return false; }
bool TALWinInetFTPClient::DeleteFile(const std::string&) { throw EALFTPClientException("Not connected"); }
bool TALWinInetFTPClient::RemoveDirectory(const std::string&) { throw EALFTPClientException("Not connected"); }
bool TALWinInetFTPClient::SetCurrentDirectory(const std::string&) { return false; }
std::string TALWinInetFTPClient::GetCurrentDirectory() { throw EALFTPClientException("Not connected"); }
std::vector<std::string> TALWinInetFTPClient::ListDirectory() { return {}; }
bool TALWinInetFTPClient::PutFile(const std::string&, const std::string&) { return false; }
void TALWinInetFTPClient::GetFile(const std::string&, const std::string&, bool)
{
    throw EALFTPClientException("Not connected");
}
