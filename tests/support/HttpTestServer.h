#pragma once
// The test HTTP server (http_test_server.py) in a process of its own on
// 127.0.0.1 at a free port, with a document folder and a record of every
// request it received.

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class THttpTestServer {
public:
    struct TRequest {
        std::string Method;
        std::string Target;
        std::string Version;
        std::vector<std::pair<std::string, std::string>> Headers;
        std::string Body;
        // The value of the first header of that name (any letter case), or "".
        std::string Header(const std::string& Name) const;
        bool HasHeader(const std::string& Name) const;
    };

    // With Tls the server speaks https with a fresh self-signed certificate.
    explicit THttpTestServer(bool Tls = false);
    ~THttpTestServer();
    THttpTestServer(const THttpTestServer&) = delete;
    THttpTestServer& operator=(const THttpTestServer&) = delete;

    int Port() const { return ServerPort; }
    // "http://127.0.0.1:PORT" (or https) followed by Path.
    std::string Url(const std::string& Path) const;
    // Puts a file into the document folder.
    void AddFile(const std::string& Name, const std::string& Bytes);
    // Every request received so far, oldest first.
    std::vector<TRequest> Requests() const;
    void ClearRequests();

    // A port on 127.0.0.1 where nothing listens.
    static int RefusedPort();

private:
    QTemporaryDir Dir;
    QProcess Process;
    int ServerPort = 0;
    bool Secure = false;
};

}  // namespace TestSupport
