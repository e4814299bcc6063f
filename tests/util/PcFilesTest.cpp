// The PC side's file search and copy.
#include "PcFiles.h"
#include "TestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

TEST(PcFiles, MasksMatchAsOnWindows)
{
    const struct {
        const char* Name;
        const char* Mask;
        bool Matches;
    } Cases[] = {
        {"MyTap.tap", "*.tap", true},    {"MYTAP.TAP", "*.tap", true},  {"x.tap.bak", "*.tap", false},
        {"abcdef.tap", "ab*ef.tap", true}, {"a.tap", "?.tap", true},    {"ab.tap", "?.tap", false},
        {"README", "*.*", true},          {"README", "READ*.*", true},  {"README", "*.txt", false},
        {"Settings.ini", "Settings", false}, {"caf\xE9.tap", "CAF\xC9.*", true}, {"", "*", true},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(PcFiles::MatchesMask(Case.Name, Case.Mask), Case.Matches) << Case.Name << " " << Case.Mask;
}

TEST(PcFiles, FindsPlainFilesInNameOrder)
{
    TestSupport::TTempDir Dir;
    for (const char* Name : {"b.tap", "A.tap", "c.txt", ".hidden.tap"})
        WriteFile(Dir.File(Name), Name);
    std::filesystem::create_directories(Dir.File("folder.tap"));
    EXPECT_EQ(PcFiles::FindFiles(Dir.Path(), "*.tap"), (std::vector<std::string>{"A.tap", "b.tap"}));
    EXPECT_TRUE(PcFiles::FindFiles(Dir.File("missing"), "*").empty());
}

TEST(PcFiles, CopyKeepsOrReplacesTheDestination)
{
    TestSupport::TTempDir Dir;
    WriteFile(Dir.File("src"), std::string("new\0bytes", 9));
    WriteFile(Dir.File("dst"), "old");
    EXPECT_FALSE(PcFiles::CopyFile(Dir.File("src"), Dir.File("dst"), true));
    EXPECT_EQ(ReadFile(Dir.File("dst")), "old");
    EXPECT_TRUE(PcFiles::CopyFile(Dir.File("src"), Dir.File("dst"), false));
    EXPECT_EQ(ReadFile(Dir.File("dst")), std::string("new\0bytes", 9));
    EXPECT_FALSE(PcFiles::CopyFile(Dir.File("none"), Dir.File("dst2"), false));
    EXPECT_FALSE(PcFiles::CopyFile(Dir.File("src"), Dir.File("no/such/folder"), false));
    // Nothing half-written stays behind.
    int Count = 0;
    for (const auto& E : std::filesystem::directory_iterator(Dir.Path()))
        Count += E.path().filename() != "src" && E.path().filename() != "dst";
    EXPECT_EQ(Count, 0);
}

// The copy writes a temporary file of its own, created new: a link planted
// beside the destination (as at the fixed name an earlier copy used) never
// takes the bytes elsewhere. A read-only destination is refused and stays.
TEST(PcFiles, CopyWritesNoLinkAndRefusesAReadOnlyDestination)
{
    namespace fs = std::filesystem;
    TestSupport::TTempDir Dir;
    WriteFile(Dir.File("src"), "new");
    WriteFile(Dir.File("victim"), "victim's own");
    fs::create_symlink(Dir.File("victim"), Dir.File("dst.quillon-part"));
    EXPECT_TRUE(PcFiles::CopyFile(Dir.File("src"), Dir.File("dst"), false));
    EXPECT_EQ(ReadFile(Dir.File("dst")), "new");
    EXPECT_EQ(ReadFile(Dir.File("victim")), "victim's own");
    EXPECT_TRUE(fs::is_symlink(Dir.File("dst.quillon-part")));

    WriteFile(Dir.File("readonly"), "kept");
    fs::permissions(Dir.File("readonly"), fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    EXPECT_FALSE(PcFiles::CopyFile(Dir.File("src"), Dir.File("readonly"), false));
    EXPECT_EQ(ReadFile(Dir.File("readonly")), "kept");
    // Nothing but the planted link holds the temporary files' mark.
    for (const auto& E : fs::directory_iterator(Dir.Path()))
        if (E.path().filename() != "dst.quillon-part") {
            EXPECT_EQ(E.path().filename().string().find(".quillon-"), std::string::npos) << E.path();
        }
}
