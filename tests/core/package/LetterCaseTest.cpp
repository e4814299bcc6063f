// Packages are made on Windows, which finds files without regard to letter
// case. The same package with its files, folders and drive paths spelt in
// another case runs through the real program as the exact spelling does, and
// what it makes anew takes the case the script wrote.
#include "JpegFixture.h"
#include "PackageRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using TestSupport::TPackage;
using TestSupport::TPackageRun;

namespace {

using TFiles = std::vector<std::pair<std::string, std::string>>;

// One package variant and what its run must show. The table fills the fields by position, so a new
// field in the middle would shift the values of every row.
struct TCase {
    const char* Name;
    TFiles Files;  // the package; "Installer.cfg" is added unless a file stands for it
    std::string Script;
    std::vector<std::string> Arguments;
    std::string Autopilot = "close-button";
    // A line may contain "{pkg}", which the test replaces with the package folder, known only once
    // the run object exists.
    std::vector<std::string> Log;  // lines the log holds, in order
    // Empty bytes mean that the file must exist but its content is not compared.
    TFiles Made;                    // files (package folder or "d:/..." on drive D) and their bytes afterwards
    // Paths in the same two forms as Made that must not exist afterwards in exactly this spelling.
    std::vector<std::string> Absent;
};

// The title also names the log, so a script without it would not write the "Case" log that the
// test reads.
const char* const Head = "MsgTime: 0\nTitle: Case\n";

std::vector<TCase> Cases()
{
    // Here a line has to come before the title, so this script puts Head second.
    const std::string Receiver = std::string("UseDemoMode\n") + Head + "ShowMessage: on #:\\ProgramFiles\n";
    return {
        {"the main script in lower case", {{"installer.cfg", std::string(Head) + "ShowMessage: lower\n"}}, "", {},
         "close-button", {"lower", "Completed satisfactorily"}, {}, {}},
        {"the main script in capitals", {{"INSTALLER.CFG", std::string(Head) + "ShowMessage: capitals\n"}}, "", {},
         "close-button", {"capitals", "Completed satisfactorily"}, {}, {}},
        {"the script named on the command line in another case",
         {{"Other.cfg", std::string(Head) + "ShowMessage: other\n"}}, "", {"OTHER.CFG"}, "close-button",
         {"other", "Completed satisfactorily"}, {}, {}},
        // Without the splash the Start click never comes and the run stalls.
        {"splash.JPG", {{"splash.JPG", TestSupport::MakeJpeg(160, 100)}}, std::string(Head) + "ShowMessage: behind\n",
         {}, "start; close-button", {"behind", "Completed satisfactorily"}, {}, {}},
        // Not found, the connection screens would come and the run stall.
        {"quillon.INI", {{"quillon.INI", "[Comms Settings]\r\nMode=0\r\n"}}, Receiver, {}, "close-button",
         {"Successfully connected to Zivod", "Completed satisfactorily"},
         {{"quillon.INI", ""}},
         {"Quillon.ini"}},
        {"the success text in lower case", {{"install success.TXT", "shown"}}, std::string(Head), {},
         "close-button", {"Completed satisfactorily", "              Displaying text file: {pkg}Install Success.txt"},
         {}, {}},
        {"a success text the script names",
         {{"DONE.txt", "done"}},
         std::string(Head) + "SuccessTxtFile: Done.TXT\n", {}, "close-button",
         {"Completed satisfactorily", "              Displaying text file: {pkg}Done.TXT"}, {}, {}},
        {"the Source and Destination folders",
         {{"SOURCE/a.TAP", "tap"}, {"SOURCE/Notes.TXT", "notes"}, {"destination/.keep", ""}},
         std::string(Head) + "CopyFile: A.tap to D:\\Out\\\nCopyFile: notes.txt to Copy.txt\n", {}, "close-button",
         {"Completed satisfactorily"},
         {{"d:/Out/A.tap", "tap"}, {"destination/Copy.txt", "notes"}},
         {"Destination", "Source"}},
        {"drive paths",
         {},
         std::string(Head) + "FileConditional: D:\\PKG\\SUB\\EXISTING.TXT\nShowMessage: found it\nEndCondition:\n"
                             "DirConditional: d:\\pkg\\sub\\\nShowMessage: found the folder\nEndCondition:\n"
                             "CopyFile: A.tap to D:\\PKG\\Sub\\\nMkDir: D:\\pkg\\SUB\\New\n"
                             "DeleteFile: D:\\PKG\\sub\\OLD.TXT\n",
         {}, "close-button",
         {"found it", "found the folder", "Completed satisfactorily"},
         {{"d:/Pkg/Sub/A.tap", "tap"}, {"d:/Pkg/Sub/Existing.txt", "there"}},
         {"d:/PKG", "d:/pkg", "d:/Pkg/Sub/old.txt"}},
        {"an extra script",
         {{"INSTALLERextra.CFG", std::string(Head) + "ShowMessage: extra\n"}},
         std::string(Head) + "AllowExtraCfg\nShowMessage: on #:\\ProgramFiles\n", {}, "close-button",
         {"extra", "Completed satisfactorily"}, {}, {}},
    };
}

// Compares names exactly, letter case included, because the spelling is what sets the cases apart.
bool HasFile(const TFiles& Files, const std::string& Wanted)
{
    for (const auto& [Name, Bytes] : Files)
        if (Name == Wanted)
            return true;
    return false;
}

// Knows just the two spellings the table uses for the main script. "INSTALLERextra.CFG" is not one
// of them, so that case still gets its "Installer.cfg".
bool HasScript(const TFiles& Files)
{
    return HasFile(Files, "installer.cfg") || HasFile(Files, "INSTALLER.CFG");
}

}  // namespace

TEST(LetterCase, EveryVariantRunsAsTheExactSpelling)
{
    for (const TCase& Case : Cases()) {
        SCOPED_TRACE(Case.Name);
        TPackage P{"", Case.Files};
        // A case with an empty Script brings its own script file. Adding "Installer.cfg" beside
        // "installer.cfg" would let the exact spelling be found and the case would prove nothing.
        if (!Case.Script.empty() && !HasScript(Case.Files))
            P.Files.push_back({"Installer.cfg", Case.Script});
        // Left out for the same reason when the package already has the success text in its other
        // spelling.
        if (!HasFile(P.Files, "install success.TXT"))
            P.Files.push_back({"Install Success.txt", "ok"});
        P.Files.push_back({"Install Error.txt", "not ok"});
        TPackageRun Run(P);
        // The host folder behind drive D. It ends in a slash, so the relative names below can be
        // appended directly.
        const std::string D = Run.WinePrefix() + "/dosdevices/d:/";
        fs::create_directories(D + "Out");
        // Made as "Pkg/Sub", while the scripts write "PKG\SUB", "pkg\sub" and the like, so the
        // drive paths match only without regard to case.
        fs::create_directories(D + "Pkg/Sub");
        TestSupport::WriteFile(D + "Pkg/Sub/Existing.txt", "there");
        TestSupport::WriteFile(D + "Pkg/Sub/old.txt", "old");
        // Written for all cases, since the drive path case copies "A.tap" without listing any
        // package file. In the folder case it rewrites the same bytes.
        TestSupport::WriteFile(Run.Folder() + "SOURCE/a.TAP", "tap");
        auto Options = TestSupport::Answering(Case.Autopilot, Case.Arguments);
        // A run that stalls on a screen nobody answers ends here as a time-out and fails the case.
        Options.TimeoutSeconds = 60;
        const auto R = Run.Run(Options);
        EXPECT_FALSE(R.TimedOut) << R.Stderr;
        EXPECT_EQ(R.ExitCode, 0) << R.Stderr;

        const auto Log = Run.LogLines("Case");
        std::vector<std::string> Wanted;
        for (std::string L : Case.Log) {
            const auto At = L.find("{pkg}");
            // Five is the length of "{pkg}", and just the first occurrence is replaced. With the
            // folder "/tmp/p/", "{pkg}Done.TXT" becomes "/tmp/p/Done.TXT".
            if (At != std::string::npos)
                L.replace(At, 5, Run.Folder());
            Wanted.push_back(L);
        }
        std::string Why;
        EXPECT_TRUE(TestSupport::ContainsInOrder(Log, Wanted, &Why)) << Why;
        // A negative result means that no line was found. The expected lines alone would not
        // reveal an error logged between them.
        const int Error = TestSupport::FindLine(Log, "Error");
        EXPECT_LT(Error, 0) << Log[static_cast<size_t>(Error < 0 ? 0 : Error)];
        EXPECT_LT(TestSupport::FindLine(Log, "not found"), 0);
        for (const auto& [Name, Bytes] : Case.Made) {
            // Strips the three characters of "d:/" and continues below the drive folder:
            // "d:/Out/A.tap" becomes "Out/A.tap" under D. Other names are relative to the package.
            const std::string Path = Name.rfind("d:/", 0) == 0 ? D + Name.substr(3) : Run.Folder() + Name;
            // The file has to exist before it is read. A failure here ends the whole test, so the
            // cases after it do not run.
            ASSERT_TRUE(TestSupport::Exists(Path)) << Path;
            // The settings file "quillon.INI" uses this: the run writes to it, so its bytes differ
            // from those in the package.
            if (!Bytes.empty()) {
                EXPECT_EQ(TestSupport::ReadFile(Path), Bytes) << Path;
            }
        }
        // A second folder such as "d:/PKG" beside "d:/Pkg" would mean that the script's spelling
        // had created a new one when it should have found the existing one. "old.txt" is here
        // because the script deletes it as "OLD.TXT".
        for (const std::string& Name : Case.Absent) {
            const std::string Path = Name.rfind("d:/", 0) == 0 ? D + Name.substr(3) : Run.Folder() + Name;
            EXPECT_FALSE(TestSupport::Exists(Path)) << Path;
        }
    }
}

TEST(LetterCase, TheSettingsFileKeepsItsSpellingWhenWritten)
{
    TPackage P{"", {{"Installer.cfg", "MsgTime: 0\nTitle: Case\nShowMessage: nothing\n"},
                    {"QUILLON.ini", "[FTP Settings]\r\nUsername=kept\r\n"}}};
    TPackageRun Run(P);
    const auto R = Run.Run(TestSupport::Answering("close-button"));
    EXPECT_EQ(R.ExitCode, 0) << R.Stderr;
    // Names are taken from the directory listing, which gives the spelling as stored on disk.
    std::set<std::string> Names;
    for (const auto& E : fs::directory_iterator(Run.Folder()))
        Names.insert(E.path().filename().string());
    EXPECT_EQ(Names.count("QUILLON.ini"), 1u);
    EXPECT_EQ(Names.count("Quillon.ini"), 0u);
    const std::string Stored = Run.ReadPackageFile("QUILLON.ini");
    // The "Aim" line was not in the package, so it proves that the run wrote the file. The user
    // name shows that the write kept a value already there; without the first check an untouched
    // file would pass.
    EXPECT_NE(Stored.find("Aim=This is ini file for Quillon"), std::string::npos);
    EXPECT_NE(Stored.find("Username=kept"), std::string::npos);
}
