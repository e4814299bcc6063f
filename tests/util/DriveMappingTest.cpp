// PC paths of the script on a host without drive letters: a drive letter
// maps to Wine's folder for it, "\" to "/", and a missing drive is told.
#include "DriveMapping.h"
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Each test has a prefix of its own with drive c: alone, so every other letter is a missing drive.
// TearDown runs before Prefix is destroyed, so the variable never names a removed folder.
class DriveMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Prefix.Path() + "/dosdevices/c:");
        setenv("WINEPREFIX", Prefix.Path().c_str(), 1);
    }
    void TearDown() override { unsetenv("WINEPREFIX"); }
    TestSupport::TTempDir Prefix;
};

}  // namespace

TEST_F(DriveMappingTest, MapsPathsByTheirDrive)
{
    // The folder is "c:" in lower case, whichever case the script's letter has. "C:x.tap" has no
    // separator after the colon and still lands at the drive's root.
    const std::string C = Prefix.Path() + "/dosdevices/c:";
    const struct {
        const char* Path;
        std::string Expected;
    } Cases[] = {
        {"C:\\Out\\x.tap", C + "/Out/x.tap"},
        {"c:/Out/Sub/", C + "/Out/Sub/"},
        {"C:\\", C + "/"},
        {"C:x.tap", C + "/x.tap"},
        {"/pkg/Source\\x.tap", "/pkg/Source/x.tap"},
        {"\\pkg\\x.tap", "/pkg/x.tap"},
        {"relative/x", "relative/x"},
    };
    for (const auto& Case : Cases) {
        std::filesystem::path Host;
        // ASSERT, because Host says nothing about the mapping after a false result.
        ASSERT_TRUE(DriveMapping::ToHostPath(Case.Path, Host)) << Case.Path;
        EXPECT_EQ(Host.string(), Case.Expected) << Case.Path;
    }
}

TEST_F(DriveMappingTest, AMissingDriveMapsToNothing)
{
    // Set beforehand to show that a failed mapping leaves the caller's path alone.
    std::filesystem::path Host = "unchanged";
    EXPECT_FALSE(DriveMapping::ToHostPath("D:\\Backup\\x", Host));
    EXPECT_EQ(Host, "unchanged");
    EXPECT_EQ(DriveMapping::MissingDriveText("D:\\Backup\\x"),
              "Error: The drive of \"D:\\Backup\\x\" is not available on this computer");
}

TEST_F(DriveMappingTest, WithoutWinePrefixTheHomeFolderHoldsIt)
{
    TestSupport::TTempDir Home;
    std::filesystem::create_directories(Home.Path() + "/.wine/dosdevices/e:");
    // Takes away the fixture's prefix, so that the lookup has to fall back to HOME. TearDown may
    // unset the variable a second time without harm.
    unsetenv("WINEPREFIX");
    const std::string OldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", Home.Path().c_str(), 1);
    std::filesystem::path Host;
    EXPECT_TRUE(DriveMapping::ToHostPath("E:\\x", Host));
    EXPECT_EQ(Host.string(), Home.Path() + "/.wine/dosdevices/e:/x");
    // Drive c: exists in the fixture's prefix but not under Home, so a true result here would mean
    // the old prefix was still in use.
    EXPECT_FALSE(DriveMapping::ToHostPath("C:\\x", Host));
    setenv("HOME", OldHome.c_str(), 1);
}

TEST(DriveLetter, OnlyALetterBeforeTheColon)
{
    // The letter must come first and the colon directly after it; "z:" is enough, while "/C:/x"
    // has its colon one place too late.
    EXPECT_TRUE(DriveMapping::HasDriveLetter("C:\\x"));
    EXPECT_TRUE(DriveMapping::HasDriveLetter("z:"));
    EXPECT_FALSE(DriveMapping::HasDriveLetter("#:\\ProgramFiles"));
    EXPECT_FALSE(DriveMapping::HasDriveLetter("C"));
    EXPECT_FALSE(DriveMapping::HasDriveLetter("/C:/x"));
}
