// The file and folder commands: their options, paths and texts, with the real
// link (in demo mode, or open to a fake receiver) and real PC folders, whose
// drive C: is a folder of the test.
#include "CoreState.h"
#include "FileCommands.h"
#include "LinkFixture.h"
#include "LinkState.h"
#include "ScriptRecorder.h"
#include "TestSupport.h"
#include "Tovik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using LinkFixture::Line;
using LinkFixture::AsLogged;
using Lines = std::vector<std::string>;
using Messages = std::vector<TMessage>;
using TestSupport::Exists;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Readable failures: the level and the text.
inline void PrintTo(const TMessage& M, std::ostream* Os) { *Os << M.Level << ": " << M.Text; }

namespace {

// Each test gets a fresh fixture with its own folders, but Core and the link are global, so SetUp
// and TearDown have to reset them.
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCoreState();
        Link::ResetState();
        fs::create_directories(Drive() + "/Temp");
        // A bare source name in a copy is looked for in this Source subfolder of the package.
        fs::create_directories(P() + "Source");
        WriteFile(P() + "Source/MyTap.tap", "my tap");
        Core.InstallDir = P();
        // A script that connects; its run has connected unless a test says.
        Core.ReceiverNeeded = true;
        // Given again whenever the link is reset or reopened, as Connect and Prepare also do.
        Tovik.SetInstallDir(P());
    }
    void TearDown() override { Link::ResetState(); }

    // The link open to a fake receiver, as the run leaves it.
    LinkFixture::TFakeReceiver* Connect(int Mode = 1)
    {
        // The returned receiver is where tests place files, refuse paths and read calls; its
        // content is separate from the real folders of the PC side.
        LinkFixture::TFakeReceiver* Fake = LinkFixture::OpenFakeLink(Mode);
        Core.CommsMode = static_cast<TConnectionMode>(Mode);
        Tovik.SetInstallDir(P());
        return Fake;
    }
    // Mode 1: connected to a fake receiver; 0: demo mode; 2: a connecting
    // script before its connection; -1: a script that never connects.
    LinkFixture::TFakeReceiver* Prepare(int Mode)
    {
        // Stays null in every mode but 1, so callers test the pointer before using it.
        LinkFixture::TFakeReceiver* Fake = nullptr;
        if (Mode == 1) {
            Fake = Connect();
        } else {
            Link::ResetState();
            Tovik.SetInstallDir(P());
            // Modes 2 and -1 both mean Usb with no open link; ReceiverNeeded below is what tells
            // them apart.
            Core.CommsMode = Mode == 0 ? TConnectionMode::Demo : TConnectionMode::Usb;
        }
        Core.ReceiverNeeded = Mode != -1;
        // Comes last, so the case starts with no failure flag and an empty recorder.
        Reset();
        return Fake;
    }
    // The folder is literally named "c:", as Wine lays out its drives. "C:\\Temp\\x.tap" in a
    // command is therefore Drive() + "/Temp/x.tap" here.
    std::string Drive() const { return Wine.Path() + "/dosdevices/c:"; }
    std::string P() const { return Pkg.Folder(); }
    void Reset()
    {
        // The commands set this flag but don't clear it, so a loop over cases has to, or one
        // failure would mark all the cases after it.
        Core.InstallFailed = false;
        Out = TMessageRecorder();
    }

    TestSupport::TTempDir Pkg, Wine;
    // Reads Wine.Path() in its initializer, so it has to be declared after Wine. It is also
    // destroyed first, which ends the changed environment before the folder goes.
    TestSupport::TScopedEnv Prefix{"WINEPREFIX", Wine.Path()};
    TTovik Tovik;
    TMessageRecorder Out;
};

// Written as the receiver's files are keyed: backslashes, with the separator at the end so that a
// file name can follow directly.
const std::string Dest = "#:\\ProgramFiles\\";

// Shared by the delete, make and remove tests. It comes ahead of the command's own failure
// message.
const std::string NotConnected = "Error: Not connected to the Zivod yet - a command that changes the receiver must "
                                 "come after the script's first line with \"#:\"";

// A command's argument in a run of the mode (as Prepare takes it), what the
// command says and whether it fails the installation.
struct TCommandCase {
    const char* Argument;
    // Part of the expectation: the same argument can succeed in demo mode and fail with -1.
    int Mode;
    // Messages passed to the recorder, in order. DeleteFile's opening line is added by its test
    // and not listed.
    Messages Said;
    bool Failed;
};

}  // namespace

TEST_F(FileCommandsTest, CopyOptionsStandInEitherOrder)
{
    // A second match for "*.tap" that the receiver doesn't have yet, so one run shows both a file
    // that is kept and a file that is copied.
    WriteFile(P() + "Source/b.tap", "b");
    const struct {
        const char* Argument;
        const char* Source;
    } Cases[] = {
        {"MyTap.tap to /ProgramFiles/ :NoOverwrite :NoWildcardWarning", "MyTap.tap"},
        {"MyTap.tap to /ProgramFiles/ :NoWildcardWarning :NoOverwrite", "MyTap.tap"},
        {"*.tap to /ProgramFiles/ :NoOverwrite :NoWildcardWarning", "*.tap"},
        {"*.tap to /ProgramFiles/ :NoWildcardWarning :NoOverwrite", "*.tap"},
        {"*.zip to /ProgramFiles/ :NoOverwrite :NoWildcardWarning", "*.zip"},
        {"*.zip to /ProgramFiles/ :NoWildcardWarning :NoOverwrite", "*.zip"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Argument);
        LinkFixture::TFakeReceiver* Fake = Connect();
        // Differs from the package's "my tap", so an overwrite would show in the content.
        Fake->Files[Dest + "MyTap.tap"] = "old";
        Reset();
        // Set after connecting, so that Added()[0] is the first line of the copy itself.
        LinkFixture::TLogMark Mark(Tovik);
        FileCommands::CopyFile(C.Argument, Tovik, Out);
        EXPECT_FALSE(Core.InstallFailed);
        // The copy's progress and errors from the link go to the log; the recorder gets what the
        // command says on its own account, here nothing.
        EXPECT_TRUE(Out.Messages.empty());
        const Lines Added = Mark.Added();
        ASSERT_FALSE(Added.empty());
        const std::string Source = AsLogged(P() + "Source/") + C.Source;
        // The destination ends right after its separator, which shows that both options were taken
        // off whatever their order.
        EXPECT_EQ(Added[0], Line(4, "Copying File(s) " + Source + " to " + Dest));
        // No .zip file exists, so this case ends with the suppressed warning and has no receiver
        // files to check.
        if (std::string(C.Source) == "*.zip") {
            // NoWildcardWarning: no match is no failure.
            EXPECT_EQ(Added.back(), Line(4, "Unable to locate any files satisfying \"" + Source +
                                                "\" - warning suppressed by script"));
            continue;
        }
        // NoOverwrite: the receiver's file stays; another one is copied.
        EXPECT_EQ(Fake->Files[Dest + "MyTap.tap"], "old");
        const std::string Kept = Line(4, Dest + "MyTap.tap already exists and not overwritten");
        EXPECT_NE(std::find(Added.begin(), Added.end(), Kept), Added.end());
        // The rows naming MyTap.tap alone must not be expected to bring b.tap along.
        if (std::string(C.Source) == "*.tap") {
            EXPECT_EQ(Fake->Files[Dest + "b.tap"], "b");
        }
    }
}

TEST_F(FileCommandsTest, CopyArgumentsResolveTheirPaths)
{
    // Longer than a destination may be. Of the text as written, the 14 characters of
    // "/ProgramFiles/" and 86 of the x's are kept, 100 in all; the "#:" is added on top of that.
    const std::string Long(120, 'x');
    const struct {
        std::string Argument;
        // The text after "Copying File(s) ": source and destination as resolved. A bare source
        // gets Source/, a bare destination the package folder, and "ProgramFiles\\" the "#:" in
        // front. The source "/DataFiles/x.rec" is logged as written.
        std::string Copying;
    } Cases[] = {
        {"MyTap.tap to /ProgramFiles/", AsLogged(P() + "Source/MyTap.tap") + " to #:\\ProgramFiles\\"},
        // Written straight after the destination the option takes its last
        // character with it.
        {"MyTap.tap to /ProgramFiles/:NoOverwrite", AsLogged(P() + "Source/MyTap.tap") + " to #:\\ProgramFiles"},
        // At the very start it is no option.
        {":NoOverwrite MyTap.tap to /ProgramFiles/", AsLogged(P() + "Source/:NoOverwrite MyTap.tap") + " to #:\\ProgramFiles\\"},
        {"MyTap.tap to /ProgramFiles/" + Long, AsLogged(P() + "Source/MyTap.tap") + " to #:\\ProgramFiles\\" + Long.substr(0, 86)},
        {"  #:\\DataFiles\\x.rec   to   Notes.txt  ", "#:\\DataFiles\\x.rec to " + AsLogged(P() + "Notes.txt")},
        {"/DataFiles/x.rec to C:\\Temp\\", "/DataFiles/x.rec to C:\\Temp\\"},
        {"MyTap.tap to ProgramFiles\\Settings", AsLogged(P() + "Source/MyTap.tap") + " to #:ProgramFiles\\Settings"},
    };
    for (const auto& C : Cases) {
        Connect();
        LinkFixture::TLogMark Mark(Tovik);
        FileCommands::CopyFile(C.Argument, Tovik, Out);
        ASSERT_FALSE(Mark.Added().empty()) << C.Argument;
        // The first line alone is compared, as it names the resolved paths. Several of these
        // sources don't exist, so the outcome of the copy is not judged.
        EXPECT_EQ(Mark.Added()[0], Line(4, "Copying File(s) " + C.Copying)) << C.Argument;
    }
    // A bare destination goes into the Destination subfolder while it exists.
    fs::create_directories(P() + "Destination");
    LinkFixture::TLogMark Mark(Tovik);
    FileCommands::CopyFile("MyTap.tap to Notes.txt", Tovik, Out);
    // In the loop above the same bare name went to the package folder itself; the new subfolder is
    // the sole difference.
    EXPECT_EQ(Mark.Added()[0], Line(4, "Copying File(s) " + AsLogged(P() + "Source/MyTap.tap") + " to " +
                                           AsLogged(P() + "Destination/Notes.txt")));
    EXPECT_EQ(ReadFile(P() + "Destination/Notes.txt"), "my tap");
}

TEST_F(FileCommandsTest, CopyFailuresMarkTheInstallation)
{
    const struct {
        const char* Argument;
        // What the command reports itself, through the recorder. These are the cases refused
        // before the link is asked, and they leave LastLinkLine empty.
        Messages Core;
        std::string LastLinkLine;  // "" when the link was never asked
        bool Failed;
    } Cases[] = {
        {"Missing.tap to /ProgramFiles/", {}, Line(2, "Error: Unable to locate \"Missing.tap\" in selected directory"), true},
        {"*.zip to /ProgramFiles/", {},
         Line(2, "Error: Unable to locate any files satisfying \"" + AsLogged(P() + "Source/*.zip") + "\""), true},
        {"MyTap.tap to C:\\Windows\\", {{2, "Error: Attempting illegal write to C: drive (C:\\Windows\\)"}}, "", true},
        {"MyTap.tap /ProgramFiles/",
         {{2, "Error: Unable to copy \"MyTap.tap /ProgramFiles/\" - no \" to \" between source and destination"}}, "", true},
        {"MyTap.tap to Q:\\Out\\", {}, Line(2, "Error: Failed to copy " + AsLogged(P() + "Source/MyTap.tap") + " to Q:\\Out\\MyTap.tap"), true},
        {"MyTap.tap to C:\\Temp\\", {},
         Line(4, "Successfully copied " + AsLogged(P() + "Source/MyTap.tap") + " to C:\\Temp\\MyTap.tap"), false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Argument);
        Connect();
        Reset();
        LinkFixture::TLogMark Mark(Tovik);
        FileCommands::CopyFile(C.Argument, Tovik, Out);
        EXPECT_EQ(Out.Messages, C.Core);
        const Lines Added = Mark.Added();
        // An empty log shows that the refusal came first, before even the "Copying File(s)" line.
        if (C.LastLinkLine.empty()) {
            EXPECT_TRUE(Added.empty());
        } else {
            ASSERT_FALSE(Added.empty());
            EXPECT_EQ(Added.back(), C.LastLinkLine);
        }
        // Compared in both directions, so the successful last case must leave the flag clear.
        EXPECT_EQ(Core.InstallFailed, C.Failed);
    }
    // The success line is backed by the file itself, in the folder that stands for drive C:.
    EXPECT_EQ(ReadFile(Drive() + "/Temp/MyTap.tap"), "my tap");

    // A flag once set stays set, whatever the next copy does.
    Core.InstallFailed = true;
    // This copy succeeds; the flag must survive it, so that a later success can't hide an earlier
    // failure.
    FileCommands::CopyFile("MyTap.tap to /ProgramFiles/", Tovik, Out);
    EXPECT_TRUE(Core.InstallFailed);
}

TEST_F(FileCommandsTest, WildcardCopiesAndTheTrailingSeparator)
{
    WriteFile(P() + "Source/a.tap", "a");
    WriteFile(P() + "Source/b.tap", "b");
    WriteFile(P() + "Source/c.txt", "c");
    LinkFixture::TFakeReceiver* Fake = Connect();
    LinkFixture::TLogMark Mark(Tovik);
    FileCommands::CopyFile("*.tap to /ProgramFiles/Auto Start/", Tovik, Out);
    EXPECT_FALSE(Core.InstallFailed);
    const std::string To = "#:\\ProgramFiles\\Auto Start\\";
    Lines Expected{Line(4, "Copying File(s) " + AsLogged(P() + "Source/*.tap") + " to " + To)};
    // Expected order without regard to case: by character codes "MyTap.tap" would come first, as M
    // sorts before a. c.txt doesn't match and has no lines.
    for (const std::string Name : {"a.tap", "b.tap", "MyTap.tap"}) {
        Expected.push_back(Line(4, "Copying file from " + AsLogged(P() + "Source/" + Name) + " to " + To));
        Expected.push_back(Line(4, To + Name + " not found"));
        // In a wildcard copy these two lines have level 5; a single copy writes them at level 4.
        Expected.push_back(Line(5, "Copying \"" + Name + "\" to \"" + To + Name + "\""));
        Expected.push_back(Line(5, "Successfully copied \"" + Name + "\" to \"" + To + Name + "\""));
    }
    // Compares the complete log: one heading and four lines for each of three files, 13 in all.
    EXPECT_EQ(Mark.Added(), Expected);
    EXPECT_EQ(Fake->Files[To + "a.tap"], "a");
    EXPECT_EQ(Fake->Files.count(To + "c.txt"), 0u);

    // Without the trailing separator each name follows the destination
    // directly.
    FileCommands::CopyFile("*.tap to /ProgramFiles/Auto Start", Tovik, Out);
    // "Auto Start" and "a.tap" run together into "Auto Starta.tap". The separator is not supplied,
    // so scripts have to write it.
    EXPECT_EQ(Fake->Files["#:\\ProgramFiles\\Auto Starta.tap"], "a");

    // One file that fails fails the copy, though the others arrive.
    Fake->Refused.insert(To + "b.tap");
    // Emptied after the good copies above, so whatever is found afterwards came from the next one.
    Fake->Files.clear();
    FileCommands::CopyFile("*.tap to /ProgramFiles/Auto Start/", Tovik, Out);
    EXPECT_TRUE(Core.InstallFailed);
    // MyTap.tap is copied after the refused b.tap, so finding it shows that the loop went on past
    // the failure.
    EXPECT_EQ(Fake->Files.count(To + "MyTap.tap"), 1u);
}

TEST_F(FileCommandsTest, ASingleCopyWritesItsLines)
{
    Connect();
    LinkFixture::TLogMark Mark(Tovik);
    FileCommands::CopyFile("MyTap.tap to /ProgramFiles/", Tovik, Out);
    // No "Copying file from" line here, unlike in a wildcard copy.
    EXPECT_EQ(Mark.Added(), (Lines{Line(4, "Copying File(s) " + AsLogged(P() + "Source/MyTap.tap") + " to " + Dest),
                                  Line(4, Dest + "MyTap.tap not found"),
                                  Line(4, "Copying \"MyTap.tap\" to \"" + Dest + "MyTap.tap\""),
                                  Line(4, "Successfully copied \"MyTap.tap\" to \"" + Dest + "MyTap.tap\"")}));

    // Demo mode: a package file that is missing is simulated as copied, as
    // its drive path is on Windows.
    Link::ResetState();
    Tovik.SetInstallDir(P());
    Core.CommsMode = TConnectionMode::Demo;
    Reset();
    // A new mark, so that the lines of the real copy above are left out.
    LinkFixture::TLogMark Demo(Tovik);
    FileCommands::CopyFile("Missing.tap to /ProgramFiles/", Tovik, Out);
    // With a connected receiver the same argument fails, as CopyFailuresMarkTheInstallation shows.
    EXPECT_FALSE(Core.InstallFailed);
    EXPECT_EQ(Demo.Added().back(), Line(4, "Successfully copied \"Missing.tap\" to \"" + Dest + "Missing.tap\""));
}

TEST_F(FileCommandsTest, DeleteFile)
{
    // Folders under names a delete might be given; they have to be there still at the end.
    fs::create_directories(P() + "Sub");
    fs::create_directories(Drive() + "/Temp/Folder");
    // Receiver patterns are expanded while PC patterns are not. A pattern without a match fails
    // unless the option allows it, and a missing single file fails too. The option still appears
    // in the "Deleting: " line but not in the path after it.
    const TCommandCase Cases[] = {
        {"Old.txt", 1, {{4, "Successfully deleted \"" + P() + "Old.txt\""}}, false},
        {"C:\\Temp\\x.tap", 1, {{4, "Successfully deleted \"C:\\Temp\\x.tap\""}}, false},
        {"C:\\Temp\\None.tap", 1, {{2, "Error: Failed to delete \"C:\\Temp\\None.tap\""}}, true},
        // A folder is never deleted, and a PC pattern expands to nothing.
        {"Sub", 1, {{2, "Error: Failed to delete \"" + P() + "Sub\""}}, true},
        {"C:\\Temp\\Folder", 1, {{2, "Error: Failed to delete \"C:\\Temp\\Folder\""}}, true},
        {"C:\\Temp\\*.tap", 1, {{2, "Error: Failed to delete \"C:\\Temp\\*.tap\""}}, true},
        {"Q:\\x.tap", 1,
         {{2, "Error: The drive of \"Q:\\x.tap\" is not available on this computer"},
          {2, "Error: Failed to delete \"Q:\\x.tap\""}},
         true},
        {"/ProgramFiles/*.tap", 1, {{4, "Successfully deleted \"#:/ProgramFiles/*.tap\""}}, false},
        {"/ProgramFiles/*.zip", 1, {{2, "Error: Failed to delete \"#:/ProgramFiles/*.zip\""}}, true},
        {"/ProgramFiles/*.zip :NoWildcardWarning", 1, {{4, "Successfully deleted \"#:/ProgramFiles/*.zip\""}}, false},
        {"#:\\ProgramFiles\\None.tap", 1, {{2, "Error: Failed to delete \"#:\\ProgramFiles\\None.tap\""}}, true},
        // Demo mode deletes nothing anywhere.
        {"Old.txt", 0, {{4, "Successfully deleted \"" + P() + "Old.txt\""}}, false},
        {"/ProgramFiles/a.tap", 0, {{4, "Successfully deleted \"#:/ProgramFiles/a.tap\""}}, false},
        // A receiver delete of a script that never connects reaches no
        // receiver and fails; its PC deletes are real.
        {"/ProgramFiles/a.tap", -1, {{2, NotConnected}, {2, "Error: Failed to delete \"#:/ProgramFiles/a.tap\""}}, true},
        {"C:\\Temp\\None.tap", -1, {{2, "Error: Failed to delete \"C:\\Temp\\None.tap\""}}, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Argument) + " in mode " + std::to_string(C.Mode));
        // Written anew for every case, because an earlier one may have deleted it.
        WriteFile(P() + "Old.txt", "old");
        WriteFile(Drive() + "/Temp/x.tap", "x");
        LinkFixture::TFakeReceiver* Fake = Prepare(C.Mode);
        if (Fake)
            Fake->Files = {{Dest + "a.tap", "a"}, {Dest + "b.tap", "b"}};
        FileCommands::DeleteFile(C.Argument, Tovik, Out);
        // The said texts follow "Deleting: " and the argument.
        Messages Expected{{4, std::string("Deleting: ") + C.Argument}};
        Expected.insert(Expected.end(), C.Said.begin(), C.Said.end());
        // The whole list is compared, so an extra message or another order fails as well.
        EXPECT_EQ(Out.Messages, Expected);
        EXPECT_EQ(Core.InstallFailed, C.Failed);
        // One pump for each command, whether it succeeds or fails; Prepare's new recorder starts
        // the count afresh.
        EXPECT_EQ(Out.Pumps, 1);
        if (C.Mode == 0) {
            // The command has reported success, yet the file must still exist: demo mode only says
            // so.
            EXPECT_TRUE(Exists(P() + "Old.txt"));
        }
        if (Fake && std::string(C.Argument) == "/ProgramFiles/*.tap") {
            // Both .tap files match the pattern, so nothing may be left.
            EXPECT_TRUE(Fake->Files.empty());
        }
    }
    EXPECT_TRUE(fs::is_directory(P() + "Sub"));
    EXPECT_TRUE(fs::is_directory(Drive() + "/Temp/Folder"));
}

TEST_F(FileCommandsTest, DeleteFileOnAProtectedPath)
{
    WriteFile(Drive() + "/Windows/x.dll", "keep");
    // No link is opened for this test, as a PC path doesn't need one.
    FileCommands::DeleteFile("C:\\Windows\\x.dll", Tovik, Out);
    // The "Deleting: " line is missing because the path is refused before the command announces
    // anything.
    EXPECT_EQ(Out.Messages, (Messages{{2, "Error: Attempting illegal write to C: drive (C:\\Windows\\x.dll)"},
                                      {2, "Error: \"C:\\Windows\\x.dll\" is protected by Installer so unable to delete"}}));
    EXPECT_TRUE(Core.InstallFailed);
    EXPECT_EQ(Out.Pumps, 1);
    EXPECT_EQ(ReadFile(Drive() + "/Windows/x.dll"), "keep");
}

TEST_F(FileCommandsTest, MkDir)
{
    // A file where a folder is asked for: the command has to fail and not report the name as
    // existing.
    WriteFile(Drive() + "/Temp/AFile", "");
    // An existing folder is reported and is no failure. One level is made at a time:
    // C:\\Temp\\A\\B fails because A is missing. The closing backslash is dropped from the
    // reported path, while a closing slash stays, as "#:/ProgramFiles/" shows.
    const TCommandCase Cases[] = {
        {"/ProgramFiles/New", 1,
         {{4, "Making directory \"#:/ProgramFiles/New\""}, {4, "Successfully made directory \"#:/ProgramFiles/New\""}},
         false},
        {"#:\\ProgramFiles\\", 1, {{4, "Directory \"#:\\ProgramFiles\" already exists"}}, false},
        {"/ProgramFiles/", 1, {{4, "Directory \"#:/ProgramFiles/\" already exists"}}, false},
        {"/ProgramFiles/Refused", 1,
         {{4, "Making directory \"#:/ProgramFiles/Refused\""}, {2, "Error: Failed to make directory \"#:/ProgramFiles/Refused\""}},
         true},
        {"NewFolder", 1,
         {{4, "Making directory \"" + P() + "NewFolder\""}, {4, "Successfully made directory \"" + P() + "NewFolder\""}},
         false},
        {"C:\\Temp\\", 1, {{4, "Directory \"C:\\Temp\" already exists"}}, false},
        {"C:\\Temp\\A\\B", 1,
         {{4, "Making directory \"C:\\Temp\\A\\B\""}, {2, "Error: Failed to make directory \"C:\\Temp\\A\\B\""}}, true},
        {"C:\\Temp\\AFile", 1,
         {{4, "Making directory \"C:\\Temp\\AFile\""}, {2, "Error: Failed to make directory \"C:\\Temp\\AFile\""}}, true},
        {"Q:\\New", 1,
         {{4, "Making directory \"Q:\\New\""},
          {2, "Error: The drive of \"Q:\\New\" is not available on this computer"},
          {2, "Error: Failed to make directory \"Q:\\New\""}},
         true},
        // Demo mode: the receiver's test answers False, and nothing is made.
        {"/ProgramFiles/New", 0,
         {{4, "Making directory \"#:/ProgramFiles/New\""}, {4, "Successfully made directory \"#:/ProgramFiles/New\""}},
         false},
        {"DemoFolder", 0,
         {{4, "Making directory \"" + P() + "DemoFolder\""}, {4, "Successfully made directory \"" + P() + "DemoFolder\""}},
         false},
        // Before the link is connected, and in a script that never connects,
        // the receiver makes nothing and the command says why.
        {"/ProgramFiles/Early", 2, {{2, NotConnected}, {2, "Error: Failed to make directory \"#:/ProgramFiles/Early\""}},
         true},
        {"/ProgramFiles/Never", -1, {{2, NotConnected}, {2, "Error: Failed to make directory \"#:/ProgramFiles/Never\""}},
         true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Argument) + " in mode " + std::to_string(C.Mode));
        LinkFixture::TFakeReceiver* Fake = Prepare(C.Mode);
        if (Fake)
            Fake->Refused.insert("#:\\ProgramFiles\\Refused");
        LinkFixture::TLogMark Mark(Tovik);
        FileCommands::MkDir(C.Argument, Tovik, Out);
        EXPECT_EQ(Out.Messages, C.Said);
        EXPECT_EQ(Core.InstallFailed, C.Failed);
        EXPECT_EQ(Out.Pumps, 1);
        if (Fake && std::string(C.Argument) == "/ProgramFiles/New") {
            // The path in the messages keeps its slashes, but the receiver has been given
            // backslashes.
            EXPECT_EQ(Fake->Folders.count("#:\\ProgramFiles\\New"), 1u);
        }
        if (C.Mode == 0 && C.Argument[0] == '/') {
            // In demo mode the link logs the existence test and nothing more, so no making of a
            // folder reached it. The condition picks the one demo case with a receiver path.
            EXPECT_EQ(Mark.Added(), (Lines{Line(4, "Checking existence of directory #:\\ProgramFiles\\New")}));
        }
    }
    EXPECT_TRUE(fs::is_directory(P() + "NewFolder"));
    // The success message of the demo case must not have left a real folder.
    EXPECT_FALSE(Exists(P() + "DemoFolder"));
}

TEST_F(FileCommandsTest, RmDir)
{
    fs::create_directories(P() + "Empty");
    fs::create_directories(P() + "Full/Inner");
    // Gives Full a file as well as a subfolder, so either one alone would already keep it from
    // being empty.
    WriteFile(P() + "Full/keep.txt", "keep");
    fs::create_directories(P() + "Target");
    // Two links to one real folder, one reached by a package path and the other through drive C:
    // with a separator at the end. Neither may lead to the removal of Target.
    fs::create_directory_symlink(P() + "Target", P() + "Link");
    fs::create_directory_symlink(P() + "Target", Drive() + "/Temp/Link");
    fs::create_directories(P() + "DemoKept");
    WriteFile(P() + "AFile", "");
    // The order of the rows counts: the first removes Empty and the second finds it gone. The
    // folders are therefore made once, ahead of the loop, and not for each case.
    const TCommandCase Cases[] = {
        {"Empty", 1,
         {{4, "Deleting directory \"" + P() + "Empty\""}, {4, "Successfully deleted directory \"" + P() + "Empty\""}}, false},
        {"Empty", 1, {{4, "Directory \"" + P() + "Empty\" already deleted"}}, false},
        {"AFile", 1, {{4, "Directory \"" + P() + "AFile\" already deleted"}}, false},
        // One empty folder only: never a tree, never through a link.
        {"Full", 1,
         {{4, "Deleting directory \"" + P() + "Full\""},
          {4, "IO failure deleting " + P() + "Full"},
          {2, "Error: Failed to delete directory \"" + P() + "Full\""}},
         true},
        {"Link", 1,
         {{4, "Deleting directory \"" + P() + "Link\""},
          {4, "IO failure deleting " + P() + "Link"},
          {2, "Error: Failed to delete directory \"" + P() + "Link\""}},
         true},
        {"C:\\Temp\\Link\\", 1,
         {{4, "Deleting directory \"C:\\Temp\\Link\\\""},
          {4, "IO failure deleting C:\\Temp\\Link\\"},
          {2, "Error: Failed to delete directory \"C:\\Temp\\Link\\\""}},
         true},
        {"/DataFiles", 1,
         {{4, "Deleting directory \"#:/DataFiles\""}, {4, "Successfully deleted directory \"#:/DataFiles\""}}, false},
        {"/ProgramFiles/None", 1, {{4, "Directory \"#:/ProgramFiles/None\" already deleted"}}, false},
        // Demo mode tests nothing and removes nothing.
        {"DemoKept", 0,
         {{4, "Deleting directory \"" + P() + "DemoKept\""}, {4, "Successfully deleted directory \"" + P() + "DemoKept\""}},
         false},
        {"/ProgramFiles/Never", -1,
         {{2, NotConnected}, {2, "Error: Failed to delete directory \"#:/ProgramFiles/Never\""}}, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Argument) + " in mode " + std::to_string(C.Mode));
        // The returned receiver isn't needed: its DataFiles folder is expected to be there from
        // the start.
        Prepare(C.Mode);
        FileCommands::RmDir(C.Argument, Tovik, Out);
        EXPECT_EQ(Out.Messages, C.Said);
        // A folder that is already gone is no failure, whereas DeleteFile fails on a missing file.
        EXPECT_EQ(Core.InstallFailed, C.Failed);
        EXPECT_EQ(Out.Pumps, 1);
    }
    // The contents of Full have to be whole, so a removal that deletes what it can before failing
    // would be caught.
    EXPECT_EQ(ReadFile(P() + "Full/keep.txt"), "keep");
    EXPECT_TRUE(fs::is_directory(P() + "Full/Inner"));
    EXPECT_TRUE(fs::is_directory(P() + "Target"));
    EXPECT_TRUE(fs::is_directory(P() + "DemoKept"));
}

TEST_F(FileCommandsTest, LoadFirmware)
{
    WriteFile(P() + "Source/Fw.tfd", "fw");
    // Exists, but beside the Source folder and not in it, so its refusal is about the place.
    WriteFile(P() + "Top.tfd", "fw");
    // Present under exactly this name, so the refusal comes from the capital letters of the ending
    // and not from a missing file.
    WriteFile(P() + "Source/Fw.TFD", "fw");
    // Present too, and it even ends in ".tfd"; the name is refused because ".tfd" also occurs
    // earlier in it.
    WriteFile(P() + "Source/fw.tfd.bak.tfd", "fw");
    // Has a good name but is a folder, which an existence test alone would let through.
    fs::create_directories(P() + "Source/Folder.tfd");
    WriteFile(Drive() + "/Temp/fw.tfd", "fw");
    const struct {
        const char* Argument;
        // The real path on this computer that the receiver has to be given; a drive path is
        // translated into the folder standing for C:.
        std::string Handed;  // "" when the file is refused
    } Cases[] = {
        {"Fw.tfd", P() + "Source/Fw.tfd"},
        {"C:\\Temp\\fw.tfd", Drive() + "/Temp/fw.tfd"},
        // A bare name is looked for in the Source subfolder only.
        {"Top.tfd", ""},
        {"Fw.TFD", ""},
        {"fw.tfd.bak.tfd", ""},
        {"Folder.tfd", ""},
        {"Missing.tfd", ""},
        {"", ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Argument);
        // Here mode 2 comes with an open link, unlike Prepare(2), which leaves the link closed.
        LinkFixture::TFakeReceiver* Fake = Connect(2);
        Reset();
        FileCommands::LoadFirmware(C.Argument, Tovik, Out);
        if (C.Handed.empty()) {
            EXPECT_EQ(Out.Messages, (Messages{{2, "Error: Invalid/Missing firmware file"}}));
            // A bad file is turned down before the receiver hears of it, so no call may have been
            // made.
            EXPECT_TRUE(Fake->Calls->empty());
        } else {
            EXPECT_TRUE(Out.Messages.empty());
            // Exactly one call, with the resolved path and not the script's argument.
            EXPECT_EQ(*Fake->Calls, Lines{"LoadNewFirmware " + C.Handed});
        }
        EXPECT_EQ(Core.InstallFailed, C.Handed.empty());
    }

    // A refused load fails; a good one never clears an earlier failure.
    LinkFixture::TFakeReceiver* Fake = Connect(2);
    // The file is good this time, so the failure comes from the receiver and not from the check of
    // the name.
    Fake->RefuseFirmware = true;
    Reset();
    FileCommands::LoadFirmware("Fw.tfd", Tovik, Out);
    EXPECT_TRUE(Core.InstallFailed);
    // The flag set by the refused load is deliberately not reset here, since the next load has to
    // succeed on top of it.
    Fake->RefuseFirmware = false;
    FileCommands::LoadFirmware("Fw.tfd", Tovik, Out);
    EXPECT_TRUE(Core.InstallFailed);
}
