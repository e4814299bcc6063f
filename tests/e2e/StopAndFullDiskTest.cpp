// The program ended from outside, and a disk that fills up: the real program
// with a real FTP server. A signal writes the log as it stands and ends the
// program; a write that fails keeps the old file and is reported.
#include "FtpServerFixture.h"
#include "LinkInstall.h"

#include <QElapsedTimer>

#include <csignal>
#include <filesystem>

using namespace PackageCases;
using TestSupport::TFtpServer;
using TestSupport::TPackageRun;

namespace fs = std::filesystem;

namespace {

// The files of Folder whose names mark a temporary or partial file.
std::vector<std::string> PartialFiles(const std::string& Folder)
{
    std::vector<std::string> Found;
    std::error_code Ec;
    for (const auto& E : fs::directory_iterator(Folder, Ec)) {
        const std::string Name = E.path().filename().string();
        for (const char* Mark : {".quillon-", ".part", ".tmp"})
            if (Name.find(Mark) != std::string::npos)
                Found.push_back(Name);
    }
    return Found;
}

TestSupport::TPackage Package(const std::string& Script, const TFtpServer& Server)
{
    return WithSettings(WithResultTexts({"", {{"Installer.cfg", "MsgTime: 0\nTitle: Ends\n" + Script}}}),
                        TestSupport::FtpSettings(Server));
}

}  // namespace

TEST(StopSignals, TheLogIsWrittenAndTheProgramEnds)
{
    const struct {
        const char* Name;
        int Signal;
        const char* Statement;  // runs when the signal comes
    } Cases[] = {
        {"SIGTERM during a slow FTP download", SIGTERM, "CopyFile: #:\\DataFiles\\slow.rec to C:\\Temp\\\n"},
        {"SIGINT during a wait", SIGINT, "ShowMessage: waiting [60]\n"},
        {"SIGHUP during a wait", SIGHUP, "ShowMessage: waiting [60]\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFtpServer Server;
        Server.MakeFolder("/ProgramFiles");
        Server.PutFile("/DataFiles/slow.rec", std::string(300, 's'));
        Server.Start();
        Server.Trickle(0.1);
        TPackageRun Run(Package("MkDir: #:\\ProgramFiles\\Mark\n" + std::string(C.Statement), Server));
        const std::string PcFolder = Run.WinePrefix() + "/dosdevices/c:/Temp/";
        fs::create_directories(PcFolder);

        // The signal comes once the statement is under way: the download has
        // begun, or the folder before the wait has been made.
        QElapsedTimer Since;
        TestSupport::TRunOptions O = TestSupport::Answering("close-button");
        O.TimeoutSeconds = 30;
        O.Signal = C.Signal;
        O.When = [&] {
            const bool Begun = C.Signal == SIGTERM ? !Server.CommandsStartingWith("RETR").empty()
                                                   : !Server.CommandsStartingWith("MKD").empty();
            if (!Begun)
                return false;
            if (!Since.isValid())
                Since.start();
            return Since.elapsed() > 500;
        };
        QElapsedTimer Clock;
        Clock.start();
        const auto R = Run.Run(O);
        ExpectExit(R, 1);
        EXPECT_LT(Clock.elapsed(), 15000);

        const auto Log = Run.LogLines("Ends");
        ExpectLogHeader(Log, "Ends");
        EXPECT_TRUE(Has(Log, "Error: Quillon was ended by " + std::string(C.Signal == SIGTERM   ? "SIGTERM"
                                                                          : C.Signal == SIGINT ? "SIGINT"
                                                                                               : "SIGHUP") +
                                 " before the installation finished"));
        EXPECT_FALSE(Has(Log, "Completed satisfactorily"));
        EXPECT_FALSE(Has(Log, "Successfully copied"));
        EXPECT_FALSE(TestSupport::Exists(PcFolder + "slow.rec"));
        EXPECT_TRUE(PartialFiles(PcFolder).empty());
        EXPECT_TRUE(PartialFiles(Run.Folder()).empty());
    }
}

// A file-size limit stands in for a full disk: every write past it fails.
TEST(FullDisk, OldFilesStayAndTheFailureIsReported)
{
    TFtpServer Server;
    Server.MakeFolder("/ProgramFiles");
    Server.PutFile("/DataFiles/big.rec", std::string(200000, 'b'));
    Server.Start();

    {
        SCOPED_TRACE("an FTP download");
        TPackageRun Run(Package("CopyFile: #:\\DataFiles\\big.rec to C:\\Temp\\\n", Server));
        const std::string PcFolder = Run.WinePrefix() + "/dosdevices/c:/Temp/";
        TestSupport::WriteFile(PcFolder + "big.rec", "the earlier recording");
        TestSupport::TRunOptions O = TestSupport::Answering("close-button");
        O.FileSizeLimit = 64 * 1024;
        ExpectExit(Run.Run(O), 0);
        const auto Log = Run.LogLines("Ends");
        EXPECT_TRUE(Has(Log, "Error: Failed to copy \"big.rec\""));
        EXPECT_TRUE(Has(Log, "Sorry - not completed satisfactorily"));
        EXPECT_EQ(TestSupport::ReadFile(PcFolder + "big.rec"), "the earlier recording");
        EXPECT_TRUE(PartialFiles(PcFolder).empty());
    }
    {
        SCOPED_TRACE("the log and the settings file");
        TPackageRun Run(Package("ShowMessage: done\n", Server));
        const std::string OldLog(50000, 'L');
        const std::string OldSettings = Run.ReadPackageFile("Quillon.ini") + "[Kept]\r\nNote=" + std::string(2000, 'k') + "\r\n";
        TestSupport::WriteFile(Run.Folder() + "Ends_log.txt", OldLog);
        TestSupport::WriteFile(Run.Folder() + "Quillon.ini", OldSettings);
        // The run goes on to its close only once both failures were reported.
        TestSupport::TRunOptions O = TestSupport::Answering(
            "wait-log=IO error in \"WriteIni\"; wait-log=Error: Unable to write log file; close-button");
        O.FileSizeLimit = 256;
        O.TimeoutSeconds = 30;
        ExpectExit(Run.Run(O), 0);
        EXPECT_EQ(Run.ReadPackageFile("Ends_log.txt"), OldLog);
        EXPECT_EQ(Run.ReadPackageFile("Quillon.ini"), OldSettings);
        EXPECT_TRUE(PartialFiles(Run.Folder()).empty());
    }
}
