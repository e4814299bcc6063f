// Script paths and the PC write guard: the resolution tables for an install
// folder with a drive letter and for a POSIX one, and the guard's allowed and
// refused paths.
#include "CoreState.h"
#include "ScriptPaths.h"
#include "ScriptRecorder.h"
#include "TestSupport.h"
#include "WriteGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct TPathCase {
    const char* Argument;
    bool IsDestination;
    const char* Expected;
};

// A Wine prefix of its own, whose drive C: is a folder of the test.
class ScriptPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCoreState();
        setenv("WINEPREFIX", Wine.Path().c_str(), 1);
        fs::create_directories(Drive());
    }
    void TearDown() override { unsetenv("WINEPREFIX"); }
    std::string Drive() const { return Wine.Path() + "/dosdevices/c:"; }
    TestSupport::TTempDir Wine;
};

void CheckTable(const TPathCase* Begin, const TPathCase* End)
{
    for (const TPathCase* C = Begin; C != End; ++C)
        EXPECT_EQ(ExpandScriptPath(C->Argument, C->IsDestination), C->Expected)
            << C->Argument << (C->IsDestination ? " as destination" : " as source");
}

}  // namespace

TEST_F(ScriptPaths, InstallFolderWithADriveLetter)
{
    Core.InstallDir = "C:\\Pkg\\";
    fs::create_directories(Drive() + "/Pkg");
    const TPathCase Without[] = {
        {"MyTap.tap", false, "C:\\Pkg\\MyTap.tap"},
        {"Notes.txt", true, "C:\\Pkg\\Notes.txt"},
        {"/ProgramFiles/", true, "#:/ProgramFiles/"},
        {"\\ProgramFiles\\Auto Start", true, "#:\\ProgramFiles\\Auto Start"},
        {"#:\\ProgramFiles\\MyTap.tap", true, "#:\\ProgramFiles\\MyTap.tap"},
        {"#:\\ProgramFiles\\MyTap.tap", false, "#:\\ProgramFiles\\MyTap.tap"},
        {"D:\\Backup\\", true, "D:\\Backup\\"},
        {"/DataFiles/x.rec", false, "/DataFiles/x.rec"},
        {"ProgramFiles\\Settings", true, "#:ProgramFiles\\Settings"},
        {"ProgramFiles\\Settings", false, "ProgramFiles\\Settings"},
        {"  \tPadded.tap \r", false, "C:\\Pkg\\Padded.tap"},
        {"x", true, "C:\\Pkg\\x"},
        {"/", true, "#:/"},
    };
    CheckTable(std::begin(Without), std::end(Without));

    // The subfolders are looked for on every resolution.
    fs::create_directories(Drive() + "/Pkg/Source");
    fs::create_directories(Drive() + "/Pkg/Destination");
    const TPathCase With[] = {
        {"MyTap.tap", false, "C:\\Pkg\\Source\\MyTap.tap"},
        {"Notes.txt", true, "C:\\Pkg\\Destination\\Notes.txt"},
        {"/ProgramFiles/", true, "#:/ProgramFiles/"},
    };
    CheckTable(std::begin(With), std::end(With));
    fs::remove(Drive() + "/Pkg/Destination");
    EXPECT_EQ(ExpandScriptPath("Notes.txt", true), "C:\\Pkg\\Notes.txt");
}

TEST_F(ScriptPaths, PosixInstallFolder)
{
    TestSupport::TTempDir Pkg;
    Core.InstallDir = Pkg.Folder();
    const std::string P = Pkg.Folder();
    // A bare name placed under the install folder stays a PC path here too.
    EXPECT_EQ(ExpandScriptPath("Notes.txt", true), P + "Notes.txt");
    EXPECT_FALSE(IsReceiverPath(ExpandScriptPath("Notes.txt", true)));
    fs::create_directory(P + "Source");
    fs::create_directory(P + "Destination");
    EXPECT_EQ(ExpandScriptPath("MyTap.tap", false), P + "Source/MyTap.tap");
    EXPECT_EQ(ExpandScriptPath("Notes.txt", true), P + "Destination/Notes.txt");
    // Other paths are judged on the script's form, whatever the host.
    EXPECT_EQ(ExpandScriptPath("/ProgramFiles/", true), "#:/ProgramFiles/");
    EXPECT_EQ(ExpandScriptPath("/DataFiles/x.rec", false), "/DataFiles/x.rec");
    EXPECT_EQ(ExpandScriptPath("D:\\Backup\\", true), "D:\\Backup\\");

    // An install folder given without its separator is used unchanged.
    Core.InstallDir = Pkg.Path();
    EXPECT_EQ(ExpandScriptPath("a.tap", false), Pkg.Path() + "a.tap");
}

TEST_F(ScriptPaths, DirectoryExistsAnywhere)
{
    fs::create_directories(Drive() + "/Pkg");
    std::vector<std::string> Asked;
    auto Receiver = [&Asked](const std::string& P) {
        Asked.push_back(P);
        return true;
    };
    EXPECT_TRUE(DirectoryExistsAnywhere("#:\\ProgramFiles", Receiver));
    EXPECT_TRUE(DirectoryExistsAnywhere("C:\\Pkg", Receiver));
    EXPECT_FALSE(DirectoryExistsAnywhere("C:\\Pkg\\None", Receiver));
    EXPECT_EQ(Asked, std::vector<std::string>{"#:\\ProgramFiles"});
}

TEST(WriteGuard, AllowedAndRefusedPaths)
{
    ResetCoreState();
    Core.InstallDir = "C:\\Pkg\\";
    const std::pair<const char*, bool> Cases[] = {
        {"C:\\Temp\\new.tap", true},
        {"c:\\program files\\vorq\\x.dat", true},
        {"C:\\Windows\\x.dll", false},
        {"C:\\Temp", false},
        {"C:\\Temp\\", true},
        {"C:\\MyTemp\\x", false},
        {"C:\\Users\\u\\Desktop\\x.txt", true},
        {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp\\x.lnk", true},
        {"C:\\Pkg\\Sub\\x.ini", true},
        {"C:\\Pkg\\x.ini", true},
        {"D:\\x", true},
        {"#:\\ProgramFiles\\x", true},
        {"bare.tap", true},
        {"C:/temp/x", true},
        {"C:\\temp/x", true},
        {"C:x", false},
        // Dot segments are folded before the folder is judged.
        {"C:\\Temp\\..\\Windows\\x.dll", false},
        {"C:\\Temp\\.\\x.dll", true},
        {"C:\\Windows\\..\\Temp\\x.dll", true},
        {"C:\\Pkg\\..\\Windows\\x.dll", false},
        {"C:\\Users\\u\\Desktop\\..\\..\\..\\Windows\\x.dll", false},
        {"C:\\..\\..\\Temp\\x", true},
        {"c:/temp/../windows/x.dll", false},
    };
    for (const auto& [Path, Allowed] : Cases) {
        Core.InstallFailed = false;
        TMessageRecorder Out;
        EXPECT_EQ(IsWriteAllowed(Path, Out), Allowed) << Path;
        EXPECT_EQ(Core.InstallFailed, !Allowed) << Path;
        if (Allowed)
            EXPECT_TRUE(Out.Messages.empty()) << Path;
        else
            EXPECT_EQ(Out.Messages, (std::vector<TMessage>{
                                        {2, std::string("Error: Attempting illegal write to C: drive (") + Path + ")"}}));
    }
}
