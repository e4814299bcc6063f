#include "PackageRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <system_error>

namespace fs = std::filesystem;

namespace TestSupport {

namespace {

// The program must be a file of the package folder (it takes its own folder
// from its path); a hard link saves the copy where the file system allows.
void PlaceFile(const fs::path& From, const fs::path& To)
{
    std::error_code Ec;
    fs::create_hard_link(From, To, Ec);
    if (Ec)
        fs::copy_file(From, To, fs::copy_options::overwrite_existing);
}

std::string TrimRight(std::string S)
{
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r'))
        S.pop_back();
    return S;
}

}  // namespace

TRunOptions Answering(const std::string& Autopilot, const std::vector<std::string>& Arguments)
{
    TRunOptions O;
    O.Autopilot = Autopilot;
    O.Arguments = Arguments;
    return O;
}

TPackageRun::TPackageRun(const TPackage& P) : Package(Dir.File("package") + "/")
{
    fs::create_directories(Package);
    fs::create_directories(Dir.File("home"));
    fs::create_directories(Dir.File("runtime"));
    fs::permissions(Dir.File("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(WinePrefix() + "/dosdevices");
    if (!P.FromFolder.empty())
        fs::copy(P.FromFolder, Package, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& [Name, Bytes] : P.Files)
        WriteFile(Package + Name, Bytes);
}

std::string TPackageRun::Folder() const { return Package; }
std::string TPackageRun::WinePrefix() const { return Dir.File("wine"); }
std::string TPackageRun::ConfigHome() const { return Dir.File("home") + "/.config"; }

TRunResult TPackageRun::Run(const TRunOptions& Options)
{
    const fs::path Program = fs::path(Package) / "Quillon";
    if (!fs::exists(Program))
        PlaceFile(fs::path(BinDir()) / "Quillon", Program);
    for (const std::string& Name : Options.ProgramFiles)
        if (!fs::exists(fs::path(Package) / Name))
            PlaceFile(fs::path(BinDir()) / Name, fs::path(Package) / Name);

    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Env.insert(QStringLiteral("HOME"), QString::fromStdString(Dir.File("home")));
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(ConfigHome()));
    Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(Dir.File("runtime")));
    Env.insert(QStringLiteral("WINEPREFIX"), QString::fromStdString(WinePrefix()));
    Env.insert(QStringLiteral("QUILLON_AUTOPILOT"), QString::fromStdString(Options.Autopilot));
    for (const auto& [Name, Value] : Options.Environment)
        Env.insert(QString::fromStdString(Name), QString::fromStdString(Value));

    QStringList Args;
    for (std::string A : Options.Arguments) {
        for (size_t At; (At = A.find("{pkg}")) != std::string::npos;)
            A.replace(At, 5, Package);
        Args << QString::fromStdString(A);
    }

    QProcess Process;
    Process.setProcessEnvironment(Env);
    Process.setWorkingDirectory(QString::fromStdString(Dir.Path()));
    if (Options.FileSizeLimit > 0) {
        const rlim_t Limit = static_cast<rlim_t>(Options.FileSizeLimit);
        Process.setChildProcessModifier([Limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit L{Limit, Limit};
            ::setrlimit(RLIMIT_FSIZE, &L);
        });
    }
    Process.start(QString::fromStdString(Program.string()), Args);
    TRunResult Result;
    if (!Process.waitForStarted(10000)) {
        Result.Stderr = "the program did not start: " + Process.errorString().toStdString();
        return Result;
    }
    Process.closeWriteChannel();
    if (Options.When) {
        QElapsedTimer Clock;
        Clock.start();
        while (Process.state() == QProcess::Running && Clock.elapsed() < Options.TimeoutSeconds * 1000) {
            if (Options.When()) {
                if (Options.Signal)
                    ::kill(static_cast<pid_t>(Process.processId()), Options.Signal);
                break;
            }
            Process.waitForFinished(20);
        }
    }
    if (!Process.waitForFinished(Options.TimeoutSeconds * 1000)) {
        Result.TimedOut = true;
        Process.kill();
        Process.waitForFinished(5000);
    }
    Result.Stdout = Process.readAllStandardOutput().toStdString();
    Result.Stderr = Process.readAllStandardError().toStdString();
    Result.Crashed = !Result.TimedOut && Process.exitStatus() == QProcess::CrashExit;
    if (!Result.TimedOut && !Result.Crashed)
        Result.ExitCode = Process.exitCode();
    return Result;
}

std::string TPackageRun::ReadPackageFile(const std::string& Name) const
{
    return HasPackageFile(Name) ? ReadFile(Package + Name) : std::string();
}

bool TPackageRun::HasPackageFile(const std::string& Name) const
{
    std::error_code Ec;
    return fs::is_regular_file(Package + Name, Ec);
}

std::vector<std::string> TPackageRun::LogLines(const std::string& Title) const
{
    return TextLines(ReadPackageFile(Title + "_log.txt"));
}

std::vector<std::string> TextLines(const std::string& Bytes)
{
    std::vector<std::string> Lines;
    std::string Line;
    for (char C : Bytes) {
        if (C == '\n') {
            if (!Line.empty() && Line.back() == '\r')
                Line.pop_back();
            Lines.push_back(Line);
            Line.clear();
        } else {
            Line.push_back(C);
        }
    }
    if (!Line.empty())
        Lines.push_back(Line);
    return Lines;
}

bool ContainsInOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Wanted, std::string* Why)
{
    size_t At = 0;
    for (const std::string& W : Wanted) {
        const std::string Want = TrimRight(W);
        while (At < Lines.size() && TrimRight(Lines[At]) != Want)
            ++At;
        if (At == Lines.size()) {
            if (Why)
                *Why = "missing (in this order): \"" + W + "\"";
            return false;
        }
        ++At;
    }
    return true;
}

int FindLine(const std::vector<std::string>& Lines, const std::string& Part, int From)
{
    for (size_t I = static_cast<size_t>(From < 0 ? 0 : From); I < Lines.size(); ++I)
        if (Lines[I].find(Part) != std::string::npos)
            return static_cast<int>(I);
    return -1;
}

}  // namespace TestSupport
