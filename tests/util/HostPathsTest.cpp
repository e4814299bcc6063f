// PC paths of the script on a host without drive letters: a drive letter
// maps to Wine's folder for it, "\" to "/", ".." never leaves the drive's
// folder, and a missing drive maps to nothing.
#include "AnsiText.h"
#include "HostPaths.h"
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Wine must stay declared after Prefix: its initialiser asks Prefix for the path, and as the later
// member it is destroyed first, which puts the variable back before the folder goes.
class HostPathsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Drive()); }
    std::string Drive() const { return Prefix.Path() + "/dosdevices/c:"; }
    TestSupport::TTempDir Prefix;
    TestSupport::TScopedEnv Wine{"WINEPREFIX", Prefix.Path()};
};

}  // namespace

TEST_F(HostPathsTest, MapsPathsByTheirDrive)
{
    // A separator at the end is kept and none is added: "C:" gives the bare folder, "C:\" the
    // folder with "/". In "C:\a\.\b\..\y" the "." drops out and ".." takes back b, which leaves
    // a/y.
    const std::string C = Drive();
    const struct {
        const char* Path;
        std::string Expected;
    } Cases[] = {
        {"C:\\Out\\x.tap", C + "/Out/x.tap"},
        {"c:/Out/Sub/", C + "/Out/Sub/"},
        {"C:\\", C + "/"},
        {"C:", C},
        {"C:x.tap", C + "/x.tap"},
        {"C:\\Temp\\x.tap", C + "/Temp/x.tap"},
        {"/pkg/Source\\x.tap", "/pkg/Source/x.tap"},
        {"\\pkg\\x.tap", "/pkg/x.tap"},
        {"relative/x", "relative/x"},
        {"Sub\\x.txt", "Sub/x.txt"},
        // ".." stops at the drive's root, as it does on a drive: a script
        // path never leads out of the drive's folder.
        {"C:\\Temp\\..\\..\\..\\etc\\passwd", C + "/etc/passwd"},
        {"C:..\\x", C + "/x"},
        {"C:\\a\\.\\b\\..\\y", C + "/a/y"},
    };
    for (const auto& Case : Cases) {
        const auto Host = HostPaths::ToHost(Case.Path);
        ASSERT_TRUE(Host.has_value()) << Case.Path;
        EXPECT_EQ(Host->string(), Case.Expected) << Case.Path;
    }
}

TEST_F(HostPathsTest, AMissingDriveMapsToNothing)
{
    EXPECT_FALSE(HostPaths::ToHost("D:\\Backup\\x").has_value());
    EXPECT_FALSE(HostPaths::DirectoryExists("D:\\"));
    EXPECT_FALSE(HostPaths::FileExists("D:\\Backup\\x"));
    // Filled beforehand, so the empty result below proves that a failed read clears the caller's
    // buffer instead of leaving old bytes in it.
    std::string Bytes = "old";
    EXPECT_EQ(HostPaths::ReadWholeFile("D:\\Backup\\x", Bytes, 100), HostPaths::TReadResult::NotFound);
    EXPECT_EQ(Bytes, "");
    EXPECT_EQ(HostPaths::NoDriveMessage("D:\\Backup\\x"),
              "Error: The drive of \"D:\\Backup\\x\" is not available on this computer");
}

TEST_F(HostPathsTest, FileAndFolderTestsOnPcPaths)
{
    fs::create_directories(Drive() + "/Temp/Sub");
    TestSupport::WriteFile(Drive() + "/Temp/x.tap", "tap");
    // The two tests exclude each other: a folder is no file and a file is no folder. A separator
    // at the end of a folder's path makes no difference.
    EXPECT_TRUE(HostPaths::DirectoryExists("C:\\Temp"));
    EXPECT_TRUE(HostPaths::DirectoryExists("C:\\Temp\\Sub\\"));
    EXPECT_FALSE(HostPaths::DirectoryExists("C:\\Temp\\x.tap"));
    EXPECT_TRUE(HostPaths::FileExists("c:/Temp/x.tap"));
    EXPECT_FALSE(HostPaths::FileExists("C:\\Temp\\Sub"));
    EXPECT_FALSE(HostPaths::FileExists("C:\\Temp\\none.tap"));
    std::string Bytes;
    EXPECT_EQ(HostPaths::ReadWholeFile("C:\\Temp\\x.tap", Bytes, 100), HostPaths::TReadResult::Ok);
    EXPECT_EQ(Bytes, "tap");
    // Something is there but cannot be read as a file, so the result is Failed; NotFound is kept
    // for paths where nothing exists.
    EXPECT_EQ(HostPaths::ReadWholeFile("C:\\Temp\\Sub", Bytes, 100), HostPaths::TReadResult::Failed);
}

// Does without the fixture, which would set WINEPREFIX. The two TScopedEnv objects put both
// variables back even when an ASSERT leaves the test early, and Home, declared first, outlives
// them.
TEST(HostPathsHome, WithoutWinePrefixTheHomeFolderHoldsIt)
{
    TestSupport::TTempDir Home;
    fs::create_directories(Home.Path() + "/.wine/dosdevices/e:");
    TestSupport::TScopedEnv NoPrefix("WINEPREFIX", std::nullopt);
    TestSupport::TScopedEnv NewHome("HOME", Home.Path());
    const auto Host = HostPaths::ToHost("E:\\x");
    ASSERT_TRUE(Host.has_value());
    EXPECT_EQ(Host->string(), Home.Path() + "/.wine/dosdevices/e:/x");
    EXPECT_FALSE(HostPaths::ToHost("C:\\x").has_value());
}

TEST(HostPathsText, OnlyALetterBeforeTheColonIsADrive)
{
    EXPECT_TRUE(HostPaths::HasDriveLetter("C:\\x"));
    EXPECT_TRUE(HostPaths::HasDriveLetter("z:"));
    EXPECT_FALSE(HostPaths::HasDriveLetter("#:\\ProgramFiles"));
    EXPECT_FALSE(HostPaths::HasDriveLetter("C"));
    EXPECT_FALSE(HostPaths::HasDriveLetter("/C:/x"));
    // A digit before the colon is no drive either.
    EXPECT_FALSE(HostPaths::HasDriveLetter("1:\\x"));
}

// Works on the text alone, so none of these paths has to exist. Separators stay as they were
// written, and the one before a removed name remains: "a\b\.." becomes "a\". With nothing left to
// take back, ".." is dropped, even in a relative path: "..\..\x" becomes "x".
TEST(HostPathsText, FoldDotSegments)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"C:\\Temp\\..\\Windows\\x.dll", "C:\\Windows\\x.dll"},
        {"C:\\a\\.\\b\\", "C:\\a\\b\\"},
        {"C:\\..\\x", "C:\\x"},
        {"/temp/../etc/", "/etc/"},
        {"a\\b\\..", "a\\"},
        {"C:\\Temp", "C:\\Temp"},
        {"..\\..\\x", "x"},
        {"/../../etc", "/etc"},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(HostPaths::FoldDotSegments(In), Out) << In;
}

TEST_F(HostPathsTest, ReadsOnlyRegularFilesWithinTheBound)
{
    const std::string Dir = Drive() + "/Odd";
    fs::create_directories(Dir + "/Folder");
    ASSERT_EQ(mkfifo((Dir + "/Pipe").c_str(), 0600), 0);
    // An endless source behind a link: what counts is the link's target, which is a device and no
    // regular file.
    fs::create_symlink("/dev/zero", Dir + "/Zero");
    TestSupport::WriteFile(Dir + "/Hundred", std::string(100, 'x'));
    // One byte over the bound of 100 passed below, while Hundred fills it exactly: the bound
    // itself is still allowed. TooLarge hands back no bytes, not the first 100.
    TestSupport::WriteFile(Dir + "/More", std::string(101, 'x'));
    fs::create_symlink(Dir + "/Hundred", Dir + "/Link");
    const struct {
        const char* Path;
        HostPaths::TReadResult Expected;
        size_t Size;
    } Cases[] = {
        {"C:\\Odd\\Pipe", HostPaths::TReadResult::Failed, 0},  // never opened: no writer would ever come
        {"C:\\Odd\\Zero", HostPaths::TReadResult::Failed, 0},
        {"C:\\Odd\\Folder", HostPaths::TReadResult::Failed, 0},
        {"C:\\Odd\\Hundred", HostPaths::TReadResult::Ok, 100},
        {"C:\\Odd\\Link", HostPaths::TReadResult::Ok, 100},  // a link to a file is the file
        {"C:\\Odd\\More", HostPaths::TReadResult::TooLarge, 0},
        {"C:\\Odd\\None", HostPaths::TReadResult::NotFound, 0},
    };
    for (const auto& Case : Cases) {
        // Old contents again, so that the size of 0 shows the buffer was cleared in each failing
        // case.
        std::string Bytes = "old";
        EXPECT_EQ(HostPaths::ReadWholeFile(Case.Path, Bytes, 100), Case.Expected) << Case.Path;
        EXPECT_EQ(Bytes.size(), Case.Size) << Case.Path;
    }
    // Only a regular file is a file: a copy could read no other to an end.
    EXPECT_FALSE(HostPaths::FileExists("C:\\Odd\\Pipe"));
    EXPECT_FALSE(HostPaths::FileExists("C:\\Odd\\Zero"));
    EXPECT_TRUE(HostPaths::FileExists("C:\\Odd\\Link"));
}

// Needs a host file system that tells letter case apart; otherwise pairs such as b and B would be
// one entry and the choice between them could not be tested.
TEST_F(HostPathsTest, FindsEntriesWithoutRegardToLetterCase)
{
    const std::string C = Drive();
    fs::create_directories(C + "/Pkg/Sub");
    fs::create_directories(C + "/Twice/b");
    // "B" (0x42) comes before "b" (0x62) in byte order, so finding b for "C:\TWICE\b" shows that
    // the exact spelling is tried before the order decides.
    fs::create_directories(C + "/Twice/B");
    TestSupport::WriteFile(C + "/Pkg/Sub/File.TXT", "");
    TestSupport::WriteFile(C + "/Pkg/a.txt", "");
    TestSupport::WriteFile(C + "/Pkg/A.TXT", "");
    TestSupport::WriteFile(C + "/Pkg/Ab.tap", "");
    // Neither this nor Ab.tap is spelled "AB.TAP". "A" (0x41) sorts before "a" (0x61), so Ab.tap
    // is the one found.
    TestSupport::WriteFile(C + "/Pkg/aB.tap", "");
    // "Загрузки" and, below it, "Ελλάδα".
    fs::create_directories(C + "/\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8/"
                               "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1");
    // The literals with \x81 are split because a \x escape takes in every hex digit that follows
    // it; unsplit, the digits of the number would join the escape.
    const struct {
        std::string Path;
        std::string Expected;
    } Cases[] = {
        {"C:\\PKG\\SUB\\file.txt", C + "/Pkg/Sub/File.TXT"},
        {"c:/pkg/sub/", C + "/Pkg/Sub/"},
        // From the first missing component on, as written: a new entry takes
        // the script's case.
        {"C:\\PKG\\New\\X.Tap", C + "/Pkg/New/X.Tap"},
        {"C:\\pkg\\sub\\New.TXT", C + "/Pkg/Sub/New.TXT"},
        // The exact spelling wins; of two other spellings, the first in byte order.
        {"C:\\Pkg\\a.txt", C + "/Pkg/a.txt"},
        {"C:\\Pkg\\A.TXT", C + "/Pkg/A.TXT"},
        {"C:\\Pkg\\A.txt", C + "/Pkg/A.TXT"},
        {"C:\\Pkg\\AB.TAP", C + "/Pkg/Ab.tap"},
        {"C:\\TWICE\\b", C + "/Twice/b"},
        // Letters beyond ASCII have their case too.
        {"C:\\\x81" "000417\x81" "000410\x81" "000413\x81" "000420\x81" "000423\x81" "000417\x81" "00041A\x81" "000418\\"
         "\x81" "000395\x81" "00039B\x81" "00039B\x81" "000386\x81" "000394\x81" "000391",
         C + "/\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8/"
             "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"},
    };
    for (const auto& Case : Cases) {
        const auto Host = HostPaths::ToHost(Case.Path);
        ASSERT_TRUE(Host.has_value()) << Case.Path;
        EXPECT_EQ(Host->string(), Case.Expected) << Case.Path;
    }
    // The file and folder tests look names up in the same way, so callers need not map a path
    // first.
    EXPECT_TRUE(HostPaths::FileExists("c:\\PKG\\sub\\FILE.txt"));
    EXPECT_TRUE(HostPaths::DirectoryExists("C:\\pkg\\SUB"));
}

TEST(HostPathsFolders, HostTextComesBackExact)
{
    // Every name as the system lists it, the code page's letters, others,
    // and a byte that is no UTF-8 at all, through 8-bit text and back.
    TestSupport::TTempDir Dir;
    // "bad\xFF" ends its literal there because the b of "byte" is a hex digit and would be read as
    // part of the escape.
    const std::string Names[] = {"plain", "caf\xC3\xA9", "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8",
                                 "\xE4\xB8\x8B\xE8\xBD\xBD", "bad\xFF" "byte", "\xC2\x81"};
    for (const std::string& Name : Names) {
        const fs::path Host = fs::path(Dir.Path()) / Name;
        TestSupport::WriteFile(Host.string(), Name);
        // FromHostPath and ToHost have to be exact inverses, or a name listed from a folder could
        // not be opened again. The paths are absolute and without a drive letter, so no Wine
        // folder is needed.
        const std::string Text = Ansi::FromHostPath(Host);
        const auto Back = HostPaths::ToHost(Text);
        ASSERT_TRUE(Back.has_value()) << Name;
        // Compares the stored bytes, so that a name which merely looks the same does not pass.
        EXPECT_EQ(Back->native(), Host.native()) << Name;
        EXPECT_TRUE(HostPaths::FileExists(Text)) << Name;
    }
}
