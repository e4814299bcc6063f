#pragma once
// Runs the real Quillon program on an installation package, as a separate
// process on the offscreen platform: the program is placed in a fresh
// package folder with the package's files (so that folder is the program's
// own folder, its install folder and its log folder), started with a command
// line, an environment and autopilot actions, and stopped after a time-out.

#include "TestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QProcess;

namespace TestSupport {

// A package folder's files: a folder to copy in first (such as a case of
// tests/packages), then files given by relative name ("Source/a.tap") and
// bytes.
struct TPackage {
    std::string FromFolder;
    std::vector<std::pair<std::string, std::string>> Files;
    // The package folder's own name (UTF-8), inside the run's temporary folder.
    std::string FolderName = "package";
};

struct TRunOptions {
    // The command line after the program's name; "{pkg}" stands for the
    // package folder with its trailing "/".
    std::vector<std::string> Arguments;
    // QUILLON_AUTOPILOT: actions separated by ";" (core/TestAutopilot.h).
    std::string Autopilot;
    // Added to (or replacing in) the environment. By default HOME,
    // XDG_CONFIG_HOME, XDG_RUNTIME_DIR and WINEPREFIX point into the run's own
    // temporary folder, so no run touches the user's files.
    std::vector<std::pair<std::string, std::string>> Environment;
    // Files of the build's program folder placed beside the program as well
    // (for example "XP.dll").
    std::vector<std::string> ProgramFiles;
    int TimeoutSeconds = 120;
    // The most data memory the program may take (0: no limit beyond the
    // system's); a program that reaches it fails to allocate and ends.
    unsigned long long MemoryLimitBytes = 0;
    // Asked every 20 ms while the program runs, until it answers true (it may
    // act on the run's peers meanwhile); Signal, when not 0, is then sent to
    // the program.
    std::function<bool()> When;
    int Signal = 0;
    // Above 0: no file the program writes may grow past this many bytes; a
    // write beyond fails as on a full disk (SIGXFSZ is ignored).
    long long FileSizeLimit = 0;
};

// Options with autopilot actions and a command line, the rest as default.
TRunOptions Answering(const std::string& Autopilot, const std::vector<std::string>& Arguments = {});

struct TRunResult {
    int ExitCode = -1;
    bool TimedOut = false;
    // Ended by a signal (a crash) rather than with an exit code.
    bool Crashed = false;
    std::string Stdout;
    std::string Stderr;
};

// A run of the program that goes on while the test looks at it.
class TRunningProgram {
public:
    explicit TRunningProgram(std::unique_ptr<QProcess> Process, TRunResult Failed = {});
    ~TRunningProgram();  // kills a program that is still running
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    bool Running() const;
    // The program's process id (0 when it is not running).
    long long ProcessId() const;
    // Asks When every 20 ms while the program runs, at most TimeoutSeconds,
    // until it answers true; then sends Signal (when not 0) to the program.
    void SignalWhen(const std::function<bool()>& When, int Signal, int TimeoutSeconds);
    // Waits for the end (killing the program after TimeoutSeconds).
    TRunResult Finish(int TimeoutSeconds);

private:
    std::unique_ptr<QProcess> Process;
    TRunResult Result;  // of a program that did not start
};

class TPackageRun {
public:
    explicit TPackageRun(const TPackage& Package);

    // The package folder, with its trailing "/".
    std::string Folder() const;
    // The folder WINEPREFIX points at (its dosdevices may be filled).
    std::string WinePrefix() const;
    // XDG_CONFIG_HOME of the run: where the program keeps its password key.
    std::string ConfigHome() const;
    TRunResult Run(const TRunOptions& Options = {});
    // Starts the program as Run does and returns at once.
    std::unique_ptr<TRunningProgram> Start(const TRunOptions& Options = {});

    // A file of the package folder ("" when it is missing).
    std::string ReadPackageFile(const std::string& Name) const;
    bool HasPackageFile(const std::string& Name) const;
    // The installation log "<Title>_log.txt" of the package folder, as lines
    // without their CR LF (and without the byte-order mark of a log in UTF-8).
    std::vector<std::string> LogLines(const std::string& Title = "QUILLON") const;

private:
    TTempDir Dir;
    std::string Package;
};

// The lines of a text (LF or CR LF ends a line).
std::vector<std::string> TextLines(const std::string& Bytes);
// True when Wanted stands in Lines in the same order (other lines may stand
// between them); trailing blanks do not count. Why names the first missing
// line.
bool ContainsInOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Wanted,
                     std::string* Why = nullptr);
// The index of the first line that contains Part (-1 when none).
int FindLine(const std::vector<std::string>& Lines, const std::string& Part, int From = 0);

}  // namespace TestSupport
