/*
 * Builds a temporary package folder around the real program, runs it as a child process and
 * reports its end as a TRunResult. TPackageRun lays out the folders and starts the program; the
 * TRunningProgram it returns owns the process, and Run chains Start, SignalWhen and Finish on it.
 * Package, home, runtime and Wine folders lie in the temporary folder held by TPackageRun, so that
 * object must outlive the programs it starts. The free functions at the end split and search the
 * logs left behind.
 */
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
#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// The program must be a file of the package folder (it takes its own folder
// from its path); a hard link saves the copy where the file system allows.
void PlaceFile(const fs::path& From, const fs::path& To)
{
    // The error code keeps a refused link, such as one across file systems, from throwing; a copy
    // that fails as well does throw.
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

TPackageRun::TPackageRun(const TPackage& P) : Package(Dir.File(P.FolderName) + "/")
{
    fs::create_directories(fs::u8path(Package));
    fs::create_directories(Dir.File("home"));
    fs::create_directories(Dir.File("runtime"));
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask gave it.
    fs::permissions(Dir.File("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(WinePrefix() + "/dosdevices");
    if (!P.FromFolder.empty())
        fs::copy(P.FromFolder, Package, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // These are written after the copied folder, so an entry with the same name replaces the file
    // from FromFolder.
    for (const auto& [Name, Bytes] : P.Files)
        WriteFile(Package + Name, Bytes);
}

std::string TPackageRun::Folder() const { return Package; }
std::string TPackageRun::WinePrefix() const { return Dir.File("wine"); }
std::string TPackageRun::ConfigHome() const { return Dir.File("home") + "/.config"; }

TRunResult TPackageRun::Run(const TRunOptions& Options)
{
    const auto Program = Start(Options);
    if (Options.When)
        Program->SignalWhen(Options.When, Options.Signal, Options.TimeoutSeconds);
    // Finish gets the full time again: with the default 120 seconds, a run whose When never
    // answers true can last about 240 seconds before it is killed.
    return Program->Finish(Options.TimeoutSeconds);
}

std::unique_ptr<TRunningProgram> TPackageRun::Start(const TRunOptions& Options)
{
    // A "Quillon" that the package itself brought, or that an earlier run placed, is kept; the
    // same holds for ProgramFiles below.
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
    // The caller's variables go in last, so they can override any of the defaults above, HOME and
    // the autopilot included.
    for (const auto& [Name, Value] : Options.Environment)
        Env.insert(QString::fromStdString(Name), QString::fromStdString(Value));

    QStringList Args;
    for (std::string A : Options.Arguments) {
        // Every occurrence is replaced, not just the first. Package ends in "/", so
        // "{pkg}Source/a.tap" becomes ".../package/Source/a.tap"; the 5 is the length of "{pkg}".
        for (size_t At; (At = A.find("{pkg}")) != std::string::npos;)
            A.replace(At, 5, Package);
        Args << QString::fromStdString(A);
    }

    auto Process = std::make_unique<QProcess>();
    Process->setProcessEnvironment(Env);
    rlim_t DataLimit = Options.MemoryLimitBytes;
    if (DataLimit && UnderAddressSanitizer) {
        // The sanitizer's shadow memory alone is larger than any data limit;
        // its own watch on the resident size takes the limit's place, with
        // room for what the sanitizer itself keeps.
        const QString Sanitizer = Env.value(QStringLiteral("ASAN_OPTIONS"));
        // A limit of 1 GiB gives 1024 + 512 = 1536 MB. The option is appended to the inherited
        // ones, and the environment has to be set on the process again because QProcess took a
        // copy earlier.
        Env.insert(QStringLiteral("ASAN_OPTIONS"),
                   Sanitizer + QStringLiteral(":hard_rss_limit_mb=%1").arg(DataLimit / (1024 * 1024) + 512));
        Process->setProcessEnvironment(Env);
        DataLimit = 0;
    }
    const rlim_t FileLimit = Options.FileSizeLimit > 0 ? static_cast<rlim_t>(Options.FileSizeLimit) : 0;
    if (DataLimit || FileLimit) {
        // The modifier runs in the child between fork and exec, so the limits bind the program and
        // not the test process. An ignored signal stays ignored across exec, which lets an
        // oversized write fail with an error instead of killing the program.
        Process->setChildProcessModifier([DataLimit, FileLimit] {
            if (DataLimit) {
                const rlimit Data{DataLimit, DataLimit};
                ::setrlimit(RLIMIT_DATA, &Data);
            }
            if (FileLimit) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit Size{FileLimit, FileLimit};
                ::setrlimit(RLIMIT_FSIZE, &Size);
            }
        });
    }
    // Relative paths on the command line resolve against the run's temporary folder, not the
    // package folder; "{pkg}" is the way to name the latter.
    Process->setWorkingDirectory(QString::fromStdString(Dir.Path()));
    Process->start(QString::fromStdString(Program.string()), Args);
    if (!Process->waitForStarted(10000)) {
        TRunResult Failed;
        Failed.Stderr = "the program did not start: " + Process->errorString().toStdString();
        // A null process marks a failed start: Running is false, SignalWhen returns at once and
        // Finish hands back this stored result with ExitCode -1.
        return std::make_unique<TRunningProgram>(nullptr, Failed);
    }
    // With its input closed, a program that reads standard input meets the end of file instead of
    // waiting.
    Process->closeWriteChannel();
    return std::make_unique<TRunningProgram>(std::move(Process));
}

TRunningProgram::TRunningProgram(std::unique_ptr<QProcess> P, TRunResult Failed)
    : Process(std::move(P)), Result(std::move(Failed))
{
}

TRunningProgram::~TRunningProgram()
{
    if (Running()) {
        Process->kill();
        Process->waitForFinished(5000);
    }
}

bool TRunningProgram::Running() const { return Process && Process->state() != QProcess::NotRunning; }

long long TRunningProgram::ProcessId() const { return Running() ? Process->processId() : 0; }

void TRunningProgram::SignalWhen(const std::function<bool()>& When, int Signal, int TimeoutSeconds)
{
    QElapsedTimer Clock;
    Clock.start();
    // The time is checked between calls of When, so a slow When can overrun it. When the time
    // passes without a true answer, no signal is sent and the program goes on.
    while (Running() && Clock.elapsed() < TimeoutSeconds * 1000) {
        if (When()) {
            if (Signal)
                ::kill(static_cast<pid_t>(Process->processId()), Signal);
            return;
        }
        // This is both the pause between questions and what lets QProcess notice the program's end
        // without an event loop.
        Process->waitForFinished(20);
    }
}

TRunResult TRunningProgram::Finish(int TimeoutSeconds)
{
    if (!Process)
        return Result;
    TRunResult R;
    if (!Process->waitForFinished(TimeoutSeconds * 1000)) {
        // The kill below also ends the program by a signal, so Crashed is left false and ExitCode
        // -1 for a timed-out run; TimedOut alone tells what happened.
        R.TimedOut = true;
        Process->kill();
        Process->waitForFinished(5000);
    }
    R.Stdout = Process->readAllStandardOutput().toStdString();
    R.Stderr = Process->readAllStandardError().toStdString();
    R.Crashed = !R.TimedOut && Process->exitStatus() == QProcess::CrashExit;
    if (!R.TimedOut && !R.Crashed)
        R.ExitCode = Process->exitCode();
    return R;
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
    std::string Bytes = ReadPackageFile(Title + "_log.txt");
    if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        Bytes.erase(0, 3);
    return TextLines(Bytes);
}

// Blank lines are kept, and a last line without a line end still counts: "a\r\n\r\nb" gives "a",
// "", "b", while "a\n" gives just "a".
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
        // A matched line is used up, so a line wanted twice must stand there twice: Wanted A, A
        // holds in A, B, A but not in A, B. An empty Wanted is always found.
        ++At;
    }
    return true;
}

int FindLine(const std::vector<std::string>& Lines, const std::string& Part, int From)
{
    // A negative From counts as 0, and one past the end finds nothing.
    for (size_t I = static_cast<size_t>(From < 0 ? 0 : From); I < Lines.size(); ++I)
        if (Lines[I].find(Part) != std::string::npos)
            return static_cast<int>(I);
    return -1;
}

}  // namespace TestSupport
