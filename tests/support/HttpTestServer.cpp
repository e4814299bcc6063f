/*
 * Runs a Python HTTP server as a child process for as long as the object lives. The constructor
 * makes the document folder, has openssl create a certificate when TLS is asked for, starts the
 * server and waits for the line that names its port, so it either yields a listening server or
 * throws. AddFile and Requests then work on files in the shared temporary folder: the first
 * supplies documents, the second parses the log the server writes, one JSON object to a line.
 */
#include "HttpTestServer.h"

#include "TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

namespace {
// Changes only ASCII letters, so the result does not depend on the locale and other bytes pass
// through as they are.
std::string Lower(std::string S)
{
    for (char& C : S)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return S;
}
}  // namespace

// A missing header and one with an empty value both give ""; HasHeader tells them apart.
std::string THttpTestServer::TRequest::Header(const std::string& Name) const
{
    for (const auto& H : Headers)
        if (Lower(H.first) == Lower(Name))
            return H.second;
    return std::string();
}

bool THttpTestServer::TRequest::HasHeader(const std::string& Name) const
{
    for (const auto& H : Headers)
        if (Lower(H.first) == Lower(Name))
            return true;
    return false;
}

// When this throws, the destructor does not run, but the members are still destroyed, and QProcess
// kills its child on destruction.
THttpTestServer::THttpTestServer(bool Tls) : Secure(Tls)
{
    if (!Dir.isValid())
        throw std::runtime_error("cannot make the server's folder");
    const QString Root = Dir.path();
    QDir().mkpath(Root + QStringLiteral("/docs"));
    QStringList Args{QString::fromStdString(SourceDir() + "/tests/support/http_test_server.py"),
                     QStringLiteral("--docroot"), Root + QStringLiteral("/docs"), QStringLiteral("--log"),
                     Root + QStringLiteral("/requests.jsonl")};
    if (Tls) {
        const QString Cert = Root + QStringLiteral("/cert.pem"), Key = Root + QStringLiteral("/key.pem");
        QProcess OpenSsl;
        // The key is written without a passphrase, so the server can load it unattended. Tests
        // connect by IP address, and clients that check the host name look for it in
        // subjectAltName. An openssl that cannot be started also ends in the exception below,
        // because waitForFinished then returns false.
        OpenSsl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), Key,
                       QStringLiteral("-out"), Cert, QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!OpenSsl.waitForFinished(60000) || OpenSsl.exitCode() != 0)
            throw std::runtime_error("openssl could not make a test certificate");
        Args << QStringLiteral("--cert") << Cert << QStringLiteral("--key") << Key;
    }
    // Debian's interpreter: another python3 may come first on the PATH.
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Error output is forwarded to the test's own, so the pipe read below carries standard output
    // alone and a Python traceback cannot mix with the port line.
    Process.start(QStringLiteral("/usr/bin/python3"), Args);
    if (!Process.waitForStarted(10000))
        throw std::runtime_error("cannot start /usr/bin/python3 for the HTTP test server");
    std::string Line;
    // The 20 s apply to each wait, not to the whole loop. A server that exits early makes the wait
    // return false, so it is reported without the full delay.
    while (Line.find('\n') == std::string::npos) {
        if (!Process.waitForReadyRead(20000))
            throw std::runtime_error("the HTTP test server did not start");
        Line += Process.readAll().toStdString();
    }
    if (Line.rfind("PORT ", 0) != 0)
        throw std::runtime_error("unexpected output of the HTTP test server: " + Line);
    // std::stoi stops at the first character that is no digit, so "PORT 40123" with its line break
    // gives 40123.
    ServerPort = std::stoi(Line.substr(5));
}

THttpTestServer::~THttpTestServer()
{
    Process.kill();
    Process.waitForFinished(5000);
}

std::string THttpTestServer::Url(const std::string& Path) const
{
    // Path is appended as it stands and needs its own leading slash, or it would run into the port
    // number.
    return std::string(Secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(ServerPort) + Path;
}

void THttpTestServer::AddFile(const std::string& Name, const std::string& Bytes)
{
    WriteFile(Dir.path().toStdString() + "/docs/" + Name, Bytes);
}

std::vector<THttpTestServer::TRequest> THttpTestServer::Requests() const
{
    std::vector<TRequest> Result;
    std::ifstream In(Dir.path().toStdString() + "/requests.jsonl");
    std::string Line;
    while (std::getline(In, Line)) {
        // A line that does not parse, such as one still being written, gives an empty object and
        // so a request whose fields are all empty.
        const QJsonObject O = QJsonDocument::fromJson(QByteArray::fromStdString(Line)).object();
        TRequest R;
        R.Method = O.value(QStringLiteral("method")).toString().toStdString();
        R.Target = O.value(QStringLiteral("target")).toString().toStdString();
        R.Version = O.value(QStringLiteral("version")).toString().toStdString();
        // Latin-1 turns each character up to U+00FF back into one byte. Taken as UTF-8 like the
        // other fields, a logged U+00E9 would become two bytes and change the body's length.
        R.Body = O.value(QStringLiteral("body")).toString().toLatin1().toStdString();
        // Headers come as an array of pairs, which keeps their order and any repeated names;
        // Header relies on that order to return the first.
        for (const QJsonValue& H : O.value(QStringLiteral("headers")).toArray()) {
            const QJsonArray Pair = H.toArray();
            R.Headers.emplace_back(Pair.at(0).toString().toStdString(), Pair.at(1).toString().toStdString());
        }
        Result.push_back(std::move(R));
    }
    return Result;
}

void THttpTestServer::ClearRequests() { WriteFile(Dir.path().toStdString() + "/requests.jsonl", ""); }

// Binding to port 0 lets the system pick a free port, and getsockname reads back which one. The
// socket never listens and is closed before returning, so nothing here reserves the number
// afterwards. The result is 0 when either call fails.
int THttpTestServer::RefusedPort()
{
    const int S = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    A.sin_port = 0;
    socklen_t Len = sizeof A;
    int Port = 0;
    if (bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0 &&
        getsockname(S, reinterpret_cast<sockaddr*>(&A), &Len) == 0)
        Port = ntohs(A.sin_port);
    close(S);
    return Port;
}

}  // namespace TestSupport
