/*
 * Runs pure-ftpd as a child process with a generated user database, a temporary root and a port
 * picked at random. Start makes the database, hands the root to the session account, launches the
 * server and polls until a connection succeeds; Stop ends the whole process group. Files and
 * folders can be placed before the start or during a run, because each placement hands over its
 * own path.
 */
#include "PureFtpServerFixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace TestSupport {

namespace {

const char* const Daemon = "/usr/sbin/pure-ftpd";
const char* const PasswordTool = "/usr/bin/pure-pw";

QString Q(const std::string& S) { return QString::fromStdString(S); }

sockaddr_in Loopback(int Port)
{
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(static_cast<uint16_t>(Port));
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return A;
}

// A port of 127.0.0.1 that nothing listens on just now, of four digits at
// most: the program's port field holds no more.
int FreePort()
{
    static std::mt19937 Random{std::random_device{}()};
    std::uniform_int_distribution<int> Pick(2000, 9999);
    for (int Try = 0; Try < 200; ++Try) {
        const int Port = Pick(Random);
        const int S = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in A = Loopback(Port);
        // Binding tests the port without listening on it. The socket is closed again, so another
        // process may take the port before the server does; Start meets that by trying a new one.
        const bool Free = S >= 0 && ::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
        if (S >= 0)
            ::close(S);
        if (Free)
            return Port;
    }
    return 0;
}

bool Listens(int Port)
{
    // A full connection is made and dropped at once, so the server sees a short session without a
    // log-on for the successful poll.
    const int S = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A = Loopback(Port);
    const bool Ok = S >= 0 && ::connect(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    if (S >= 0)
        ::close(S);
    return Ok;
}

// Runs a tool to its end with Input on its standard input.
void RunTool(const QStringList& Args, const std::string& Input)
{
    QProcess P;
    P.start(QString::fromLatin1(PasswordTool), Args);
    if (!P.waitForStarted(10000))
        throw std::runtime_error("cannot start pure-pw");
    P.write(Input.data(), static_cast<qint64>(Input.size()));
    // The tool gets its whole input up front and then the end of file, so an unexpected further
    // question cannot leave it waiting for an answer.
    P.closeWriteChannel();
    if (!P.waitForFinished(15000) || P.exitCode() != 0)
        throw std::runtime_error("pure-pw " + Args.join(QLatin1Char(' ')).toStdString() +
                                 " failed: " + P.readAllStandardError().toStdString());
}

}  // namespace

TPureFtpServer::TPureFtpServer()
{
    fs::create_directories(Root());
    // Sessions run as an account without rights of its own.
    if (const passwd* Nobody = ::getpwnam("nobody")) {
        Uid = Nobody->pw_uid;
        Gid = Nobody->pw_gid;
    }
}

TPureFtpServer::~TPureFtpServer() { Stop(); }

std::string TPureFtpServer::Root() const { return Dir.File("root"); }

std::string TPureFtpServer::HostPath(const std::string& ServerPath) const { return Root() + ServerPath; }

void TPureFtpServer::HandOver(const std::string& Path) const
{
    if (::geteuid() != 0)
        return;
    // The path and every folder above it up to the root, and all below it.
    for (fs::path P = Path;; P = P.parent_path()) {
        // For "/a/b.txt" this changes b.txt, then a, then the root, and stops there. The last test
        // ends the climb at "/" should the path lie outside the root.
        if (::chown(P.c_str(), Uid, Gid) != 0 || P == fs::path(Root()) || P == P.parent_path())
            break;
    }
    std::error_code Ec;
    if (fs::is_directory(Path, Ec))
        for (const auto& E : fs::recursive_directory_iterator(Path, Ec))
            if (::chown(E.path().c_str(), Uid, Gid) != 0)
                break;
}

void TPureFtpServer::MakeFolder(const std::string& ServerPath) const
{
    fs::create_directories(HostPath(ServerPath));
    HandOver(HostPath(ServerPath));
}

void TPureFtpServer::PutFile(const std::string& ServerPath, const std::string& Bytes) const
{
    WriteFile(HostPath(ServerPath), Bytes);
    HandOver(HostPath(ServerPath));
}

void TPureFtpServer::Start()
{
    if (Process.state() != QProcess::NotRunning)
        return;
    // This comes before the check for the installed tools, so an ordinary user gets the exception
    // that means skip even where pure-ftpd is absent, while root gets a plain error.
    if (::geteuid() != 0)
        throw TPureFtpUnavailable("pure-ftpd runs its sessions under their own account, which needs root");
    if (!fs::exists(Daemon) || !fs::exists(PasswordTool))
        throw std::runtime_error("pure-ftpd is not installed (scripts/deps.sh installs it)");
    // Uid keeps its starting value 0 when the constructor found no such account.
    if (Uid == 0)
        throw std::runtime_error("no account \"nobody\" for pure-ftpd's sessions");

    // Its own password database: nothing of the system's configuration is used.
    const std::string PasswdFile = Dir.File("passwd"), Database = Dir.File("passwd.pdb");
    // The password goes in twice because pure-pw asks for it and then for its repetition. mkdb
    // then turns the text file into the database that the server reads.
    RunTool({QStringLiteral("useradd"), Q(FUser), QStringLiteral("-u"), QString::number(Uid), QStringLiteral("-g"),
             QString::number(Gid), QStringLiteral("-d"), Q(Root()), QStringLiteral("-f"), Q(PasswdFile)},
            FPassword + "\n" + FPassword + "\n");
    RunTool({QStringLiteral("mkdb"), Q(Database), QStringLiteral("-f"), Q(PasswdFile)}, "");
    // This covers the root itself and whatever was placed in it so far.
    HandOver(Root());

    for (int Try = 0; Try < 5; ++Try) {
        // Each try draws a new port, so one lost to another process costs a single try. Port() is
        // valid only after Start has returned.
        FPort = FreePort();
        Process.setWorkingDirectory(Q(Dir.Path()));
        Process.setStandardOutputFile(Q(Dir.File("server.out")), QIODevice::Append);
        Process.setStandardErrorFile(Q(Dir.File("server.err")), QIODevice::Append);
        // Its own process group: Stop() ends the sessions it forked too.
        Process.setChildProcessModifier([] { ::setsid(); });
        Process.start(QString::fromLatin1(Daemon),
                      {QStringLiteral("-S"), QStringLiteral("127.0.0.1,%1").arg(FPort), QStringLiteral("-l"),
                       Q("puredb:" + Database), QStringLiteral("-E"), QStringLiteral("-H"), QStringLiteral("-A"),
                       QStringLiteral("-4"), QStringLiteral("-c"), QStringLiteral("20"), QStringLiteral("-C"),
                       QStringLiteral("20")});
        if (!Process.waitForStarted(10000))
            throw std::runtime_error("cannot start pure-ftpd");
        QElapsedTimer Clock;
        Clock.start();
        // The loop also ends when the server exits early, as it does when it cannot bind, so a bad
        // port does not cost the full 10 seconds.
        while (Process.state() == QProcess::Running && Clock.elapsed() < 10000) {
            if (Listens(FPort))
                return;
            QThread::msleep(20);
        }
        // A server that runs but never answered must be gone before the same QProcess can start
        // again.
        Stop();
    }
    throw std::runtime_error("pure-ftpd did not start listening");
}

void TPureFtpServer::Stop()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    // The id is read first because QProcess forgets it once the process has ended. setsid made the
    // server the leader of its own group, so the negative id reaches its sessions too; the final
    // SIGKILL takes those that outlived the server.
    const auto Group = static_cast<pid_t>(Process.processId());
    ::kill(-Group, SIGTERM);
    if (!Process.waitForFinished(5000))
        Process.kill();
    Process.waitForFinished(5000);
    ::kill(-Group, SIGKILL);
}

}  // namespace TestSupport
