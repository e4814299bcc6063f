// The clean-up of an install folder: what survives, the 200-file list, the
// "Source" subfolder, and that nothing outside the folder is touched.
#include "CleanUp.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using TestSupport::Exists;
using TestSupport::TTempDir;
using TestSupport::WriteFile;

namespace {

using TMessages = std::vector<TMessage>;

// Pads the number to three digits so that name order equals number order, on which the 200-file
// tests rely: 7 gives "f007.tmp", and 199 comes before 249.
std::string Numbered(int I)
{
    char Name[24];
    std::snprintf(Name, sizeof Name, "f%03d.tmp", I);
    return Name;
}

// Looks one level deep and lists folders and links under their own names. The set makes the
// comparison independent of the order in which the directory is read.
std::set<std::string> Names(const std::string& Dir)
{
    std::set<std::string> R;
    for (const auto& E : fs::directory_iterator(Dir))
        R.insert(E.path().filename().string());
    return R;
}

// A package folder inside a parent folder that holds files whose names begin
// with the package folder's name.
class TCleanUpTest : public ::testing::Test {
protected:
    // Parent is declared before Pkg, so it exists by the time Pkg is built from it. Before keeps
    // the working directory because ClearSourceDir changes it for the whole process.
    TCleanUpTest() : Pkg(Parent.File("pkg")), Before(fs::current_path()) { fs::create_directory(Pkg); }
    // This body runs before the members are destroyed, so the process has left the temporary
    // folder by the time Parent goes.
    ~TCleanUpTest() override { fs::current_path(Before); }

    // The install folder, by default Pkg given without its trailing separator.
    TCleanUp Make(const std::string& Suffix = "", const std::string& InstallDir = "")
    {
        // The second argument is the program's own path, which is why "MyInstaller" counts as
        // protected. The callback holds the fixture's address and looks at OnDelay when a pause
        // comes, so a test may set OnDelay after calling Make.
        return TCleanUp(
            InstallDir.empty() ? Pkg : InstallDir, Pkg + "/MyInstaller",
            Log.Recorder(),
            [this](double Seconds) {
                // The pause is recorded and not waited for, so 200 pauses cost no time.
                Delays.push_back(Seconds);
                // Calling an empty std::function throws, and most tests leave OnDelay unset.
                if (OnDelay)
                    OnDelay();
            },
            Suffix);
    }
    // A name may contain a subfolder, as "Sub/inner.txt" does; the tests rely on WriteFile to
    // create it.
    void Files(const std::string& Dir, const std::vector<std::string>& List)
    {
        for (const auto& Name : List)
            WriteFile(Dir + "/" + Name, "x");
    }

    TTempDir Parent;
    std::string Pkg;
    fs::path Before;
    TMessageLog Log;
    // An alias into Log, which must therefore be declared first. Clearing it between two steps
    // clears the recorder's own list.
    TMessages& Messages = Log.Messages;
    std::vector<double> Delays;
    std::function<void()> OnDelay;
};

}  // namespace

// The pairs show where the rule turns: "a.log.txt" holds ".log" and stays while "X_log.txt" does
// not and goes; "Quillon" without a suffix is the program only where programs have none, so it
// loses its protection under ".exe".
TEST_F(TCleanUpTest, WhichNamesAreKept)
{
    struct {
        const char* Name;
        bool Posix, Windows;  // kept with no program suffix / with ".exe"
    } const Cases[] = {
        {"Installer.cfg", true, true},   {"INSTALLER.CFG", true, true}, {"Quillon.ini", true, true},
        {"notes.log", true, true},       {"a.log.txt", true, true},     {"Old.LOG", true, true},
        {"X_log.txt", false, false},     {"Installer2.cfg", false, false},
        {"Welcome.txt", false, false},   {"Install Success.txt", true, true},
        {"Quillon.exe", true, true},     {"Quillon", true, false},      {"quilrun", true, false},
        {"TFDN_USB", true, false},       {"SetUp", true, false},        {"XP.dll", true, true},
        {"XP", false, false},            {"MyInstaller", true, true},   {"myinstaller", true, true},
        {"", false, false},              {"oRym.tfd", true, true},      {"Splash.jpeg", false, false},
    };
    const TCleanUp Posix = Make(""), Windows = Make(".exe");
    for (const auto& C : Cases) {
        EXPECT_EQ(Posix.IsProtectedFile(C.Name), C.Posix) << C.Name;
        EXPECT_EQ(Windows.IsProtectedFile(C.Name), C.Windows) << C.Name;
    }
}

TEST_F(TCleanUpTest, CleanMainDirKeepsThePackageAndStaysInsideIt)
{
    const std::vector<std::string> Kept = {"Installer.cfg", "INSTALLER.CFG", "Quillon.ini", "notes.log", "a.log.txt",
                                           "Quillon", "MyInstaller", "Splash.jpg", "Sub"};
    Files(Pkg, {"Installer.cfg", "INSTALLER.CFG", "Quillon.ini", "notes.log", "a.log.txt", "Quillon", "MyInstaller",
                "Splash.jpg", "X_log.txt", "Installer2.cfg", "Welcome.txt", ".hidden", "Sub/inner.txt"});
    // Pkg has no trailing separator, so a search pattern joined straight onto it would also match
    // the first two names. The third is the target of the link below.
    Files(Parent.Path(), {"pkg.txt", "pkgOld_log.txt", "outside.txt"});
    fs::create_symlink(Parent.File("outside.txt"), Pkg + "/link.txt");
    fs::create_directory_symlink(Parent.Path(), Pkg + "/LinkedFolder");

    TCleanUp C = Make();
    EXPECT_EQ(C.InstallDir(), Pkg + "/");
    C.CleanMainDir();

    std::set<std::string> Expected(Kept.begin(), Kept.end());
    // A link to a folder is passed over as the folder "Sub" is, whereas the link to a file is
    // removed.
    Expected.insert("LinkedFolder");
    EXPECT_EQ(Names(Pkg), Expected);
    EXPECT_TRUE(Exists(Pkg + "/Sub/inner.txt"));
    // Only the link went, not what it pointed at.
    EXPECT_EQ(Names(Parent.Path()), (std::set<std::string>{"pkg", "pkg.txt", "pkgOld_log.txt", "outside.txt"}));
    EXPECT_EQ(Messages, (TMessages{{3, "Clearing old configuration etc files"}}));
    // Unlike ClearSourceDir, this clean-up makes no pause between files.
    EXPECT_TRUE(Delays.empty());
}

TEST_F(TCleanUpTest, AtMost200FilesARun)
{
    for (int I = 0; I < 250; ++I)
        WriteFile(Pkg + "/" + Numbered(I), "x");
    TCleanUp C = Make();
    C.CleanMainDir();
    // The first 199 in search order, and the last one.
    std::set<std::string> Left;
    // Of f000 to f249 the first run removes f000 to f198 and f249, 200 in all, which leaves the 50
    // files f199 to f248.
    for (int I = 199; I < 249; ++I)
        Left.insert(Numbered(I));
    EXPECT_EQ(Names(Pkg), Left);
    // The same object starts a new list on the second call, so the remaining 50 fit.
    C.CleanMainDir();
    EXPECT_TRUE(Names(Pkg).empty());
}

TEST_F(TCleanUpTest, ClearSourceDir)
{
    TCleanUp C = Make();
    // Starting in the parent folder shows both outcomes: a missing "Source" leaves the working
    // directory alone, while a clean-up that ran ends in the package folder.
    fs::current_path(Parent.Path());
    C.ClearSourceDir();
    EXPECT_EQ(Messages, (TMessages{{3, "\"Source\" subdirectory does not exist"}}));
    EXPECT_EQ(fs::current_path(), fs::path(Parent.Path()));

    // Two of these names are protected in the main folder. Inside "Source" that protection does
    // not apply, so all four files go, with one pause of 0.1 for each.
    Files(Pkg + "/Source", {"a.zip", ".hidden", "Installer.cfg", "Quillon.ini"});
    Files(Pkg, {"Installer.cfg"});
    Messages.clear();
    C.ClearSourceDir();
    EXPECT_FALSE(Exists(Pkg + "/Source"));
    EXPECT_TRUE(Exists(Pkg + "/Installer.cfg"));
    EXPECT_EQ(Delays, (std::vector<double>{0.1, 0.1, 0.1, 0.1}));
    EXPECT_EQ(Messages, (TMessages{{3, "Deleting \"Source\" subdirectory and its contents"}}));
    EXPECT_EQ(fs::current_path(), fs::path(Pkg));
}

TEST_F(TCleanUpTest, ClearSourceDirLeavesSubfoldersAndReportsWhatStays)
{
    const std::string Source = Pkg + "/Source";
    Files(Source, {"a.txt", "b.txt", "c.txt", "Sub/inner.txt"});
    TCleanUp C = Make();
    // b.txt goes during the pause after a.txt, so deleting it fails.
    OnDelay = [&] { fs::remove(Source + "/b.txt"); };
    C.ClearSourceDir();
    // The failure on b.txt does not stop the run: c.txt is still deleted. The subfolder then keeps
    // "Source" from being removed, which gives the second failure message.
    EXPECT_EQ(Names(Source), (std::set<std::string>{"Sub"}));
    EXPECT_TRUE(Exists(Source + "/Sub/inner.txt"));
    EXPECT_EQ(Messages, (TMessages{{3, "Deleting \"Source\" subdirectory and its contents"},
                                   {4, "IO failure deleting " + Source + "/b.txt"},
                                   {4, "IO failure deleting " + Source + "/"}}));
}

TEST_F(TCleanUpTest, ClearSourceDirWith250Files)
{
    const std::string Source = Pkg + "/Source";
    for (int I = 0; I < 250; ++I)
        WriteFile(Source + "/" + Numbered(I), "x");
    TCleanUp C = Make();
    C.ClearSourceDir();
    // The list limit holds here too: 200 deletions with a pause each, and f199 to f248 stay. As
    // the folder is not empty, removing it fails and that is the last message.
    EXPECT_EQ(Delays.size(), 200u);
    EXPECT_EQ(Names(Source).size(), 50u);
    EXPECT_TRUE(Exists(Source + "/" + Numbered(199)));
    EXPECT_FALSE(Exists(Source + "/" + Numbered(249)));
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), (TMessage{4, "IO failure deleting " + Source + "/"}));
}

TEST_F(TCleanUpTest, SourceThatLeadsOutOfTheFolderIsNotEntered)
{
    // A second temporary folder, so the link's target lies outside Parent as well as outside the
    // package.
    TTempDir Elsewhere;
    Files(Elsewhere.Path(), {"precious.txt"});
    fs::create_directory_symlink(Elsewhere.Path(), Pkg + "/Source");
    TCleanUp C = Make();
    C.ClearSourceDir();
    EXPECT_TRUE(Exists(Elsewhere.File("precious.txt")));
    EXPECT_EQ(Messages, (TMessages{{3, "\"Source\" subdirectory does not exist"}}));
}

TEST_F(TCleanUpTest, DriveLetterInstallFolder)
{
    // "/TestDir=D:\Test\" (or without its separator): the clean-up acts on the
    // drive's folder and names its files as the script would.
    TestSupport::TDriveLetter D('d');
    // The host's path of the drive folder. The test creates and checks files through it, while the
    // messages must keep the "D:\" spelling.
    const std::string Folder = D.Host("Test");
    Files(Folder, {"Installer.cfg", "old.txt"});
    Files(Folder + "/Source", {"a.zip", "b.zip", "c.zip"});
    for (const char* Dir : {"D:\\Test\\", "D:\\Test"}) {
        SCOPED_TRACE(Dir);
        Messages.clear();
        TCleanUp C = Make("", Dir);
        EXPECT_EQ(C.InstallDir(), "D:\\Test\\");
        C.CleanMainDir();
        EXPECT_EQ(Names(Folder), (std::set<std::string>{"Installer.cfg", "Source"}));

        // b.zip goes during the pause after a.zip, so deleting it fails.
        OnDelay = [&] { fs::remove(Folder + "/Source/b.zip"); };
        C.ClearSourceDir();
        OnDelay = nullptr;
        EXPECT_EQ(fs::current_path(), fs::path(Folder));
        // Although deleting b.zip was reported as failed, the file is gone, so the folder is empty
        // and can be removed.
        EXPECT_FALSE(Exists(Folder + "/Source"));
        EXPECT_EQ(Messages, (TMessages{{3, "Clearing old configuration etc files"},
                                       {3, "Deleting \"Source\" subdirectory and its contents"},
                                       {4, "IO failure deleting D:\\Test\\Source\\b.zip"}}));
        // Puts back what this pass deleted, so that the second spelling starts from the same
        // files. Installer.cfg survived and needs no rewriting.
        Files(Folder, {"old.txt"});
        Files(Folder + "/Source", {"a.zip", "b.zip", "c.zip"});
    }
}
