// PC paths of the script on a host without drive letters: a drive letter
// maps to Wine's folder for it, "\" to "/", ".." never leaves the drive's
// folder, and a missing drive maps to nothing.
#include "HostPaths.h"
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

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
    EXPECT_TRUE(HostPaths::DirectoryExists("C:\\Temp"));
    EXPECT_TRUE(HostPaths::DirectoryExists("C:\\Temp\\Sub\\"));
    EXPECT_FALSE(HostPaths::DirectoryExists("C:\\Temp\\x.tap"));
    EXPECT_TRUE(HostPaths::FileExists("c:/Temp/x.tap"));
    EXPECT_FALSE(HostPaths::FileExists("C:\\Temp\\Sub"));
    EXPECT_FALSE(HostPaths::FileExists("C:\\Temp\\none.tap"));
    std::string Bytes;
    EXPECT_EQ(HostPaths::ReadWholeFile("C:\\Temp\\x.tap", Bytes, 100), HostPaths::TReadResult::Ok);
    EXPECT_EQ(Bytes, "tap");
    EXPECT_EQ(HostPaths::ReadWholeFile("C:\\Temp\\Sub", Bytes, 100), HostPaths::TReadResult::Failed);
}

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
    EXPECT_FALSE(HostPaths::HasDriveLetter("1:\\x"));
}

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
