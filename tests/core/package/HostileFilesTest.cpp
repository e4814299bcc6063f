// Whatever stands in a package under the name of one of its files (a named
// pipe, a link to a device, a folder, a file far too large, binary bytes),
// the real program refuses it with the text for that file, or reads only what
// it can use, and ends within seconds in bounded memory: the runs have a
// time-out and a data limit far below what reading such a file whole takes.
#include "PackageRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using TestSupport::TPackage;
using TestSupport::TPackageRun;

namespace {

// Far more than any file the program reads may be; far less than a sparse
// file below takes once read.
constexpr unsigned long long DataLimit = 256ULL * 1024 * 1024;

struct THostile {
    const char* Name;
    std::function<void(const std::string& Path)> Make;
};

std::string Binary()
{
    std::string Bytes(4096, '\0');
    for (size_t I = 0; I < Bytes.size(); ++I)
        Bytes[I] = static_cast<char>(I * 37 & 0xFF);
    return Bytes;
}

const std::vector<THostile>& Hostiles()
{
    static const std::vector<THostile> All{
        {"pipe", [](const std::string& P) { ASSERT_EQ(mkfifo(P.c_str(), 0600), 0) << P; }},
        {"link to /dev/zero", [](const std::string& P) { fs::create_symlink("/dev/zero", P); }},
        {"folder", [](const std::string& P) { fs::create_directories(P + "/inside"); }},
        // 30 MB of empty lines: read line by line, it would take minutes.
        {"30 MB of empty lines", [](const std::string& P) { TestSupport::WriteFile(P, std::string(30u << 20, '\n')); }},
        // 1 GB without a byte on disk: read whole, it takes more than the limit.
        {"1 GB sparse file",
         [](const std::string& P) {
             { std::ofstream Create(P); }
             fs::resize_file(P, 1ULL << 30);
         }},
        {"binary bytes", [](const std::string& P) { TestSupport::WriteFile(P, Binary()); }},
    };
    return All;
}

// A package file and what the run must show for each kind of stand-in.
struct TFileCase {
    const char* Name;
    std::string File;
    std::string Script;
    std::vector<std::pair<std::string, std::string>> Extra;  // more package files
    // The text the log must hold for a hostile by its name ("" for none), and
    // whether the installation then succeeds.
    std::function<std::string(const std::string& Hostile, const std::string& Pkg)> Text;
    std::function<bool(const std::string& Hostile)> Succeeds;
};

const char* const Plain = "MsgTime: 0\nTitle: Hostile\nShowMessage: read the script\n";

std::vector<TFileCase> FileCases()
{
    return {
        {"the script", "Installer.cfg", "", {},
         [](const std::string& H, const std::string&) -> std::string {
             if (H == "binary bytes")
                 return "      Error: Configuration file is not a text file";
             if (H == "30 MB of empty lines" || H == "1 GB sparse file")
                 return "      Error: Configuration file is larger than 1048576 bytes";
             return "              IO failure reading configuration file";
         },
         [](const std::string&) { return false; }},
        {"the settings file", "Quillon.ini", Plain, {},
         [](const std::string& H, const std::string&) -> std::string {
             // Binary bytes are read as a file without keys, as the format reads them.
             return H == "binary bytes" ? "" : "              IO error in \"ReadIni\"";
         },
         [](const std::string&) { return true; }},
        {"the success text", "Install Success.txt", Plain, {},
         [](const std::string& H, const std::string& Pkg) -> std::string {
             // A pipe or a device is no file, as a folder is none.
             if (H == "folder" || H == "pipe" || H == "link to /dev/zero")
                 return "      Unable to to find text file: " + Pkg + "Install Success.txt";
             return "              IO failure reading " + Pkg + "Install Success.txt";
         },
         [](const std::string&) { return true; }},
        // A splash that is no picture means no splash screen: the run needs no
        // Start click (the autopilot gives none).
        {"the splash picture", "Splash.jpg", Plain, {},
         [](const std::string&, const std::string&) -> std::string { return ""; },
         [](const std::string&) { return true; }},
        // The chooser reads every candidate's summary; the readable one is
        // offered first and chosen.
        {"an extra script", "InstallerB.cfg", "MsgTime: 0\nTitle: Hostile\nAllowExtraCfg\n",
         {{"InstallerA.cfg", "??Summary: A good one\nMsgTime: 0\nShowMessage: from the good script\n"}},
         [](const std::string& H, const std::string&) -> std::string {
             // Binary bytes are read; they hold no summary.
             return H == "binary bytes" ? "" : "              IO failure reading InstallerB.cfg";
         },
         [](const std::string&) { return true; }},
    };
}

// Runs the program within the time-out and the data limit; it must end by
// itself, without a crash.
void RunBounded(TPackageRun& Run, const std::string& Autopilot)
{
    auto Options = TestSupport::Answering(Autopilot);
    Options.TimeoutSeconds = 40;
    Options.MemoryLimitBytes = DataLimit;
    const auto R = Run.Run(Options);
    EXPECT_FALSE(R.TimedOut) << R.Stderr;
    EXPECT_FALSE(R.Crashed) << R.Stderr;
    EXPECT_EQ(R.ExitCode, 0) << R.Stderr;
}

}  // namespace

TEST(HostileFiles, EachIsRefusedOrReadInBoundsAndTheRunEnds)
{
    for (const TFileCase& F : FileCases()) {
        for (const THostile& H : Hostiles()) {
            SCOPED_TRACE(std::string(F.Name) + " as " + H.Name);
            TPackage P{"", {{"Install Success.txt", "ok\r\n"}, {"Install Error.txt", "not ok\r\n"}}};
            if (!F.Script.empty())
                P.Files.push_back({"Installer.cfg", F.Script});
            for (const auto& E : F.Extra)
                P.Files.push_back(E);
            if (F.File == "Install Success.txt")
                P.Files.erase(P.Files.begin());
            TPackageRun Run(P);
            H.Make(Run.Folder() + F.File);

            const bool Chooser = !F.Extra.empty();
            RunBounded(Run, Chooser ? "proceed; close-button" : "close-button");

            // A script that cannot be read sets no title.
            const auto Log = Run.LogLines(F.File == "Installer.cfg" ? "QUILLON" : "Hostile");
            const std::string Wanted = F.Text(H.Name, Run.Folder());
            if (!Wanted.empty()) {
                EXPECT_GE(TestSupport::FindLine(Log, Wanted), 0) << Wanted;
            }
            const bool Success = F.Succeeds(H.Name);
            EXPECT_GE(TestSupport::FindLine(Log, Success ? "Completed satisfactorily"
                                                         : "Displaying text file: " + Run.Folder() + "Install Error.txt"),
                      0);
            if (Chooser) {
                EXPECT_GE(TestSupport::FindLine(Log, "from the good script"), 0);
            }
        }
    }
}

TEST(HostileFiles, ASettingsFileThatIsNoFileIsLeftAsItWas)
{
    // The run's own write of the settings keeps off whatever stands there.
    for (const THostile& H : Hostiles()) {
        if (std::string(H.Name) == "binary bytes")
            continue;
        SCOPED_TRACE(H.Name);
        TPackageRun Run(TPackage{"", {{"Installer.cfg", Plain}, {"Install Success.txt", "ok"}}});
        const std::string Ini = Run.Folder() + "Quillon.ini";
        H.Make(Ini);
        std::error_code Ec;
        const auto Before = fs::symlink_status(Ini, Ec).type();
        const auto Size = fs::is_regular_file(fs::symlink_status(Ini, Ec)) ? fs::file_size(Ini) : 0;
        RunBounded(Run, "close-button");
        EXPECT_EQ(fs::symlink_status(Ini, Ec).type(), Before);
        if (Size > 0) {
            EXPECT_EQ(fs::file_size(Ini), Size);
        }
        EXPECT_GE(TestSupport::FindLine(Run.LogLines("Hostile"), "IO error in \"WriteIni\""), 0);
    }
}

TEST(HostileFiles, ASettingsFileAskingForAGiantWindowGetsTheDesktopsSize)
{
    // As on Windows, no window is larger than the desktop: 30000 x 30000
    // pixels would take gigabytes to draw.
    TPackageRun Run(TPackage{"", {{"Installer.cfg", Plain},
                                  {"Install Success.txt", "ok"},
                                  {"Quillon.ini", "[Main Screen]\r\nLeft=0\r\nTop=0\r\nWidth=30000\r\nHeight=30000\r\n"
                                                  "[Log Screen]\r\nWidth=30000\r\nHeight=30000\r\n"}}});
    RunBounded(Run, "key-F1; close-button");
    EXPECT_GE(TestSupport::FindLine(Run.LogLines("Hostile"), "Completed satisfactorily"), 0);
    const std::string Stored = Run.ReadPackageFile("Quillon.ini");
    EXPECT_EQ(Stored.find("30000"), std::string::npos) << Stored;
}
