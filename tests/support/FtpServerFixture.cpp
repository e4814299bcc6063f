/*
 * Runs a Python FTP server as a child process and steers it through files in one temporary folder.
 * The constructor lays out the served folder, an empty command log and an empty fault list; Start
 * launches the server and learns its port from the first line it prints. From then on the two
 * sides share only files: the fault methods all go through AddFault, which rewrites faults.txt,
 * while Commands and WaitForClosedSessions read what the server has logged. Stop kills the process
 * but leaves the folder, so logs and faults can still be read or carried into another Start.
 */
#include "FtpServerFixture.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

// A fault row names "SITE REBOOT" as SITE_REBOOT.
std::string RowName(std::string Command)
{
    // Fields in a row are separated by spaces, so a space inside the command would split it in
    // two.
    for (char& C : Command)
        if (C == ' ')
            C = '_';
    return Command;
}

}  // namespace

TFtpServer::TFtpServer(std::string User, std::string Password)
    : FUser(std::move(User)), FPassword(std::move(Password))
{
    std::filesystem::create_directories(Root());
    ClearCommands();
    ClearFaults();
}

// Runs before the members are destroyed, so the server is stopped before its folder goes away.
TFtpServer::~TFtpServer() { Stop(); }

std::string TFtpServer::Root() const { return Dir.File("root"); }

// Plain joining, so ServerPath needs its leading slash: "/x.tap" lands inside the root folder,
// while "x.tap" would name a file "rootx.tap" beside it.
std::string TFtpServer::HostPath(const std::string& ServerPath) const { return Root() + ServerPath; }

void TFtpServer::MakeFolder(const std::string& ServerPath) const
{
    std::filesystem::create_directories(HostPath(ServerPath));
}

void TFtpServer::PutFile(const std::string& ServerPath, const std::string& Bytes) const
{
    WriteFile(HostPath(ServerPath), Bytes);
}

void TFtpServer::Start(int Port)
{
    // A running server is left as it is, even when another port is asked for; call Stop first to
    // change it.
    if (Process.state() != QProcess::NotRunning)
        return;
    // Setting an environment replaces the inherited one, so it starts from a copy of the system's
    // and adds to that.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // The password reaches the server through its environment, never a command line.
    Env.insert(QStringLiteral("FTP_TEST_PASSWORD"), Q(FPassword));
    Process.setProcessEnvironment(Env);
    // Not the test's current folder, which a test may remove under it.
    Process.setWorkingDirectory(Q(Dir.Path()));
    // Appending keeps the messages of an earlier run when the server is stopped and started again.
    Process.setStandardErrorFile(Q(Dir.File("server.err")), QIODevice::Append);
    Process.start(QStringLiteral("/usr/bin/python3"),
                  {Q(SourceDir() + "/tests/support/FtpTestServer.py"), QStringLiteral("--root"), Q(Root()),
                   QStringLiteral("--user"), Q(FUser), QStringLiteral("--log"), Q(Dir.File("commands.log")),
                   QStringLiteral("--faults"), Q(Dir.File("faults.txt")), QStringLiteral("--port"),
                   QString::number(Port)});
    if (!Process.waitForStarted(10000))
        throw std::runtime_error("cannot start /usr/bin/python3 for the FTP test server");

    QByteArray Out;
    QElapsedTimer Clock;
    Clock.start();
    // A started process is not yet a listening one; the printed line is the sign. It may arrive in
    // pieces, so output is gathered in waits of up to 200 ms, within about 15 s overall, and a
    // server that has exited ends the loop early.
    while (!Out.contains('\n') && Clock.elapsed() < 15000) {
        if (Process.state() == QProcess::NotRunning)
            break;
        Process.waitForReadyRead(200);
        Out += Process.readAllStandardOutput();
    }
    const QByteArray Line = Out.left(Out.indexOf('\n')).trimmed();
    if (!Line.startsWith("PORT ")) {
        // The process may still be running without having announced a port, so it is ended before
        // the exception leaves.
        Stop();
        throw std::runtime_error("the FTP test server did not start: " + ErrorOutput());
    }
    // For "PORT 40123" the number begins at index 5, giving 40123. FPort keeps this value after
    // Stop, so a test can pass Port() to Start to ask for the same port again.
    FPort = Line.mid(5).toInt();
}

void TFtpServer::Stop()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.kill();
    Process.waitForFinished(5000);
}

std::vector<std::string> TFtpServer::Commands() const
{
    std::vector<std::string> Lines;
    std::ifstream In(Dir.File("commands.log"));
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);
    return Lines;
}

std::vector<std::string> TFtpServer::CommandsStartingWith(const std::string& Prefix) const
{
    std::vector<std::string> Found;
    // The comparison minds letter case. A line shorter than Prefix does not match, and an empty
    // Prefix matches every line.
    for (const std::string& Line : Commands())
        if (Line.compare(0, Prefix.size(), Prefix) == 0)
            Found.push_back(Line);
    return Found;
}

void TFtpServer::ClearCommands() const { WriteFile(Dir.File("commands.log"), ""); }

// Counts the lines of the sessions file, one for each ended session. The count is a running total
// that ClearCommands does not reset: after waiting for 1, the next session needs a Count of 2.
bool TFtpServer::WaitForClosedSessions(int Count) const
{
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < 15000) {
        std::ifstream In(Dir.File("commands.log.sessions"));
        int Closed = 0;
        for (std::string Line; std::getline(In, Line);)
            ++Closed;
        if (Closed >= Count)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Rows add up until ClearFaults. After DropDataAfter(1000) and Refuse("SITE REBOOT", 550) the file
// holds "drop-data-after 1000" and "refuse SITE_REBOOT 550".
void TFtpServer::AddFault(const std::string& Row)
{
    Faults.push_back(Row);
    std::string Text;
    for (const std::string& F : Faults)
        Text += F + "\n";
    WriteFile(Dir.File("faults.txt"), Text);
}

void TFtpServer::DropDataAfter(long long Bytes) { AddFault("drop-data-after " + std::to_string(Bytes)); }

void TFtpServer::CutDataAfter(long long Bytes) { AddFault("cut-data-after " + std::to_string(Bytes)); }

void TFtpServer::Trickle(double Seconds)
{
    // A stream writes 0.05 as "0.05" and keeps small values such as 0.0000005, which
    // std::to_string would round to six decimals.
    std::ostringstream Row;
    Row << "trickle " << Seconds;
    AddFault(Row.str());
}

void TFtpServer::Refuse(const std::string& Command, int Code)
{
    AddFault("refuse " + RowName(Command) + " " + std::to_string(Code));
}

void TFtpServer::DelayReply(const std::string& Command, double Seconds)
{
    std::ostringstream Row;
    Row << "delay " << RowName(Command) << " " << Seconds;
    AddFault(Row.str());
}

void TFtpServer::IdleTimeout(double Seconds)
{
    std::ostringstream Row;
    Row << "idle " << Seconds;
    AddFault(Row.str());
}

void TFtpServer::ClearFaults()
{
    // The list must be emptied along with the file, or the next AddFault would write the old rows
    // back.
    Faults.clear();
    WriteFile(Dir.File("faults.txt"), "");
}

std::string TFtpServer::ErrorOutput() const
{
    std::ifstream In(Dir.File("server.err"));
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

}  // namespace TestSupport
