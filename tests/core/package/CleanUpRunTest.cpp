// The clean-up through the real program: a package folder before and after
// "ClearSourceDir:" and "CleanMainDir:", "SelectFinalCleanUp:" at the end of
// the run with the log written after it, and an install folder given without
// its separator. None of these runs connects.
#include "CoreState.h"
#include "MainForm.h"
#include "PackageRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using TestSupport::TPackage;
using TestSupport::TPackageRun;

namespace {

// Every file and folder below Dir, as paths relative to it.
std::set<std::string> Tree(const std::string& Dir)
{
    std::set<std::string> Names;
    for (const auto& E : fs::recursive_directory_iterator(Dir))
        Names.insert(fs::relative(E.path(), Dir).string() + (E.is_directory() ? "/" : ""));
    return Names;
}

// A package with the program's own files, files the clean-up removes, a
// subfolder and a "Source" folder with a subfolder of its own.
TPackage CleanUpPackage(const std::string& Script)
{
    TPackage P{"", {{"Installer.cfg", Script}}};
    for (const char* Name : {"INSTALLER.CFG", "Quillon.ini", "notes.log", "a.log.txt", "Install Success.txt",
                             "Install Error.txt", "SetUp.exe", "SetUp", "Old_log.txt", "Installer2.cfg", "Done.txt",
                             "download.zip", ".hidden", "Sub/inner.txt", "Source/a.tap", "Source/.b",
                             "Source/Nested/c.txt"})
        P.Files.push_back({Name, "x\r\n"});
    return P;
}

// What stays of CleanUpPackage after both clean-ups, besides the run's log.
const std::set<std::string> KeptTree = {
    "Installer.cfg", "INSTALLER.CFG", "Quillon.ini", "notes.log", "a.log.txt", "Install Success.txt",
    "Install Error.txt", "SetUp.exe", "SetUp", "Quillon", "Sub/", "Sub/inner.txt", "Source/", "Source/Nested/",
    "Source/Nested/c.txt"};

void ExpectEnded(const TestSupport::TRunResult& R)
{
    EXPECT_FALSE(R.TimedOut) << R.Stderr;
    EXPECT_FALSE(R.Crashed) << R.Stderr;
    EXPECT_EQ(R.ExitCode, 0) << R.Stderr;
}

}  // namespace

TEST(CleanUpRun, TheScriptsStatementsKeepThePackageAndTheProgram)
{
    TPackageRun Run(CleanUpPackage("MsgTime: 0\nTitle: Clean\nSuccessTxtFile: Done.txt\nClearSourceDir:\nCleanMainDir:\n"));
    ExpectEnded(Run.Run(TestSupport::Answering("close-button")));
    std::set<std::string> Expected = KeptTree;
    Expected.insert("Clean_log.txt");
    EXPECT_EQ(Tree(Run.Folder()), Expected);
    const auto Log = Run.LogLines("Clean");
    // The folder left in "Source" keeps it; the clean-up fails nothing.
    std::string Why;
    EXPECT_TRUE(TestSupport::ContainsInOrder(
        Log, {"      Deleting \"Source\" subdirectory and its contents",
              "              IO failure deleting " + Run.Folder() + "Source/", "      Clearing old configuration etc files",
              "Completed satisfactorily"},
        &Why))
        << Why;
}

TEST(CleanUpRun, SelectFinalCleanUpCleansAtTheEndAndKeepsThisRunsLog)
{
    TPackage P = CleanUpPackage("MsgTime: 0\nTitle: Final\nSelectFinalCleanUp:\n");
    // An earlier run's log under this title holds no ".log": it goes, and
    // this run's log is written after the clean-up.
    P.Files.push_back({"Final_log.txt", "an earlier run\r\n"});
    TPackageRun Run(P);
    ExpectEnded(Run.Run(TestSupport::Answering("close-button")));
    std::set<std::string> Expected = KeptTree;
    Expected.insert("Final_log.txt");
    EXPECT_EQ(Tree(Run.Folder()), Expected);
    const auto Log = Run.LogLines("Final");
    std::string Why;
    EXPECT_TRUE(TestSupport::ContainsInOrder(Log, {"Completed satisfactorily",
                                                   "              Displaying text file: " + Run.Folder() +
                                                       "Install Success.txt",
                                                   "      Deleting \"Source\" subdirectory and its contents",
                                                   "      Clearing old configuration etc files"},
                                             &Why))
        << Why;
}

TEST(CleanUpRun, AnInstallFolderWithoutItsSeparatorIsCleanedInsideOnly)
{
    // Files of the parent folder whose names go on from the install folder's
    // name: "<folder>" + "*.*" would match them.
    TPackageRun Run({"",
                     {{"inst/Installer.cfg", "MsgTime: 0\nTitle: Inside\nCleanMainDir:\n"},
                      {"inst/junk.txt", "x"},
                      {"instNotes.txt", "x"},
                      {"instOld.cfg", "x"},
                      {"other.txt", "x"}}});
    ExpectEnded(Run.Run(TestSupport::Answering("close-button", {"/TestDir={pkg}inst"})));
    EXPECT_FALSE(Run.HasPackageFile("inst/junk.txt"));
    EXPECT_TRUE(Run.HasPackageFile("inst/Installer.cfg"));
    for (const char* Name : {"instNotes.txt", "instOld.cfg", "other.txt", "Quillon"})
        EXPECT_TRUE(Run.HasPackageFile(Name)) << Name;
}

TEST(CleanUpRun, TheWrapUpWritesTheLogAfterTheCleanUp)
{
    // The wrap-up alone, without the close that writes the log again.
    TestSupport::TTempDir Dir;
    TestSupport::WriteFile(Dir.File("QUILLON_log.txt"), "an earlier run\r\n");
    TestSupport::WriteFile(Dir.File("Source/a.tap"), "x");
    ResetCoreState();
    Core.MsgTime = 0;
    Core.InstallDir = Dir.Folder();
    Core.LogDir = Dir.Folder();
    Core.FinalCleanUp = true;
    {
        TMainForm Form;
        Form.show();
        Form.WrapUp();
    }
    EXPECT_FALSE(fs::exists(Dir.File("Source")));
    const std::string Log = TestSupport::ReadFile(Dir.File("QUILLON_log.txt"));
    EXPECT_NE(Log.find("Clearing old configuration etc files"), std::string::npos);
    EXPECT_EQ(Log.find("an earlier run"), std::string::npos);
}
