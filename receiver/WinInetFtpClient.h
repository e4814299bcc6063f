#pragma once
// TALWinInetFTPClient: the FTP session beneath the FTP transport. Folder and
// file operations mostly answer by Boolean; a listing gives "D: "/"F: " lines.

#include <QObject>

#include <memory>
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

    // Logs on; a refused log-on leaves connected() False and raises nothing.
    void Connect();
    void Disconnect();
    bool connected() const;

    bool SendCommand(const std::string& Command);
    bool CreateDirectory(const std::string& Name);
    bool DeleteFile(const std::string& Name);        // raises when not connected
    bool RemoveDirectory(const std::string& Name);   // raises when not connected
    bool SetCurrentDirectory(const std::string& Folder);
    std::string GetCurrentDirectory();               // raises on failure
    std::vector<std::string> ListDirectory();        // "D: name" / "F: name", sorted
    bool PutFile(const std::string& LocalFile, const std::string& RemoteFile);
    void GetFile(const std::string& RemoteFile, const std::string& LocalFile, bool FailIfExists);  // raises

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
