#pragma once
// TALWinInetFTPClient: the FTP session beneath the FTP transport. Folder and
// file operations mostly answer by Boolean; a listing gives "D: "/"F: " lines.
// One control connection serves the whole session (active mode, image type),
// and every command names its folder absolutely, so even a connection the
// server dropped and that was opened again acts in the right folder.

#include <QObject>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class EALFTPClientException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TALWinInetFTPClient : public QObject {
    Q_OBJECT

public:
    explicit TALWinInetFTPClient(QObject* Owner = nullptr);
    ~TALWinInetFTPClient() override;

    // Changing any of the four disconnects first.
    void SetServerName(const std::string& Value);
    void SetServerPort(int Value);
    void SetUserName(const std::string& Value);
    void SetPassword(const std::string& Value);
    const std::string& ServerName() const;
    int ServerPort() const;
    const std::string& UserName() const;

    // Time-outs in milliseconds, applied when above 0: the TCP connect
    // (default 15 s); a server reply, also the server's opening of a data
    // connection (20 s, in whole seconds); a transfer that moves no byte for
    // so long (30 s, in whole seconds).
    void SetConnectTimeout(int Ms);
    void SetReceiveTimeout(int Ms);
    void SetSendTimeout(int Ms);
    int ConnectTimeout() const;
    int ReceiveTimeout() const;
    int SendTimeout() const;

    // "No error" after a call that succeeded, else the server's last reply
    // or the connection's own error text. Never holds the password.
    std::string GetErrorText() const;
    // After a failed upload whose partial file could not be deleted: why
    // (empty otherwise).
    std::string PartialFileText() const;
    // The last call failed because the server refused it for good (a 5xx
    // reply), rather than because it did not answer.
    bool LastFailureRefused() const;

    // Logs on; a refused log-on leaves connected() False and raises nothing.
    // A port outside 1 to 65535, or a server name, user name or password that
    // would change the request, fails at once without any network traffic.
    void Connect();
    void Disconnect();
    bool connected() const;

    // Texts that hold CR, LF or NUL are never sent: such a call fails.
    bool SendCommand(const std::string& Command);
    bool CreateDirectory(const std::string& Name);
    bool DeleteFile(const std::string& Name);        // raises when not connected
    bool RemoveDirectory(const std::string& Name);   // raises when not connected
    bool SetCurrentDirectory(const std::string& Folder);
    std::string GetCurrentDirectory();               // raises on failure
    // The server's current folder as it last reported it, while no command
    // since can have moved it (transfers and the listing of that folder do
    // not); nothing when that is not known.
    std::optional<std::string> KnownCurrentDirectory() const;
    std::vector<std::string> ListDirectory();        // "D: name" / "F: name", sorted
    // The same; false when the listing failed (an empty folder lists fine).
    bool ListDirectory(std::vector<std::string>& Lines);
    // The names of the "F: " lines of that listing, unsorted.
    bool ListFileNames(std::set<std::string>& Names);
    // A transfer that fails once the server has begun it leaves no partial
    // file: the client deletes it.
    bool PutFile(const std::string& LocalFile, const std::string& RemoteFile);
    // Raises on failure; the local file is written under a temporary name and
    // only a complete download replaces what stood at LocalFile. Where the
    // server states no size, the folder's listing must give the size that
    // arrived.
    void GetFile(const std::string& RemoteFile, const std::string& LocalFile, bool FailIfExists);

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
