#include "FtpServerFixture.h"

#include <QDir>
#include <QTemporaryFile>

#include <fstream>
#include <stdexcept>

namespace TestSupport {

namespace {

const char* const ServerScript = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, log = sys.argv[1:5]
logging.basicConfig(level=logging.ERROR)

class Handler(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        with open(log, "a") as f:
            f.write(("PASS ***" if cmd == "PASS" else line) + "\n")
        return super().pre_process_command(line, cmd, arg)

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever()
)PY";

}  // namespace

TFtpServer::TFtpServer(const std::string& Root, const std::string& User, const std::string& Password)
{
    QTemporaryFile Log(QDir::tempPath() + QStringLiteral("/quillon-ftp-XXXXXX.log"));
    Log.setAutoRemove(false);
    if (!Log.open())
        throw std::runtime_error("cannot make the FTP command log");
    CommandLog = Log.fileName().toStdString();

    // Debian's interpreter: the one that sees python3-pyftpdlib.
    Process.setProgram(QStringLiteral("/usr/bin/python3"));
    Process.setArguments({QStringLiteral("-c"), QString::fromUtf8(ServerScript), QString::fromStdString(Root),
                          QString::fromStdString(User), QString::fromStdString(Password),
                          QString::fromStdString(CommandLog)});
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process.start();
    if (!Process.waitForStarted(10000) || !Process.waitForReadyRead(20000))
        throw std::runtime_error("the FTP server did not start (is python3-pyftpdlib installed?)");
    FPort = Process.readLine().trimmed().toInt();
    if (FPort <= 0)
        throw std::runtime_error("the FTP server gave no port");
}

TFtpServer::~TFtpServer()
{
    Process.kill();
    Process.waitForFinished(5000);
    QFile::remove(QString::fromStdString(CommandLog));
}

std::vector<std::string> TFtpServer::Commands() const
{
    std::vector<std::string> Lines;
    std::ifstream In(CommandLog);
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);
    return Lines;
}

}  // namespace TestSupport
