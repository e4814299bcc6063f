// The private-profile file: how names are found, what a value is, and that a
// write keeps the rest of the file and replaces it whole.
#include "IniFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using TestSupport::ReadFile;
using TestSupport::TTempDir;
using TestSupport::WriteFile;

namespace {

// The folder is removed on return, so the tests read their values from the object's memory, not
// from the file. EXPECT is used because ASSERT needs a function that returns void.
TIniFile Loaded(const std::string& Bytes)
{
    TTempDir Dir;
    WriteFile(Dir.File("t.ini"), Bytes);
    TIniFile Ini;
    EXPECT_EQ(Ini.Load(Dir.File("t.ini")), TIniFile::TLoadResult::Loaded);
    return Ini;
}

}  // namespace

TEST(IniFileRead, NamesAndValues)
{
    // Mixes "\r\n", "\n" and a last line without an end, since all three must be read. Blanks
    // count neither around a key nor inside a section's brackets: "[ Log Screen ]" is found as
    // "Log Screen".
    const TIniFile Ini = Loaded(
        "stray=before any section\r\n"
        "[Intro]\r\n"
        "Stored: =1 Jan\r\n"
        "[FTP Settings]\r\n"
        "Port = 21\r\n"
        "Password=a=b \r\n"
        "Username = \t zivod \t\r\n"
        "IDType=   \r\n"
        "Server Name=caf\xE9\x80\r\n"
        "just a line\r\n"
        "  [ Log Screen ]  \n"
        "LEFT=10\n"
        "Left=20\n"
        "[log screen]\n"
        "Top=99\n"
        "[Main Screen]\n"
        "Width=700");
    // nullopt means there is no such key, while "" is a key with an empty value; ReadString below
    // falls back to its default for a missing key.
    struct {
        const char* Section;
        const char* Key;
        std::optional<std::string> Expected;
    } const Cases[] = {
        {"Intro", "Stored: ", "1 Jan"},
        {"INTRO", "stored:", "1 Jan"},
        {"ftp settings", "PORT", "21"},              // blanks around "=" removed, as the format reads it
        {"FTP Settings", "Password", "a=b"},         // after the first "=" only, trailing blank removed
        {"FTP Settings", "Username", "zivod"},       // tabs count as blanks
        {"FTP Settings", "IDType", ""},              // blanks only: an empty value, not a missing key
        {"FTP Settings", "Server Name", "caf\xE9\x80"},
        {"FTP Settings", "just a line", std::nullopt},
        {"Log Screen", "Left", "10"},                // the first key counts
        {"Log Screen", "Top", std::nullopt},         // only the first section is looked at
        {"Main Screen", "Width", "700"},             // a last line without its line end
        {"", "stray", std::nullopt},
        {"Intro", "Aim", std::nullopt},
        {"Comms Settings", "Mode", std::nullopt},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Ini.Value(C.Section, C.Key), C.Expected) << C.Section << " / " << C.Key;
    EXPECT_EQ(Ini.ReadString("Intro", "Aim", "none"), "none");
}

TEST(IniFileRead, MissingAndUnreadable)
{
    TTempDir Dir;
    TIniFile Ini;
    // A missing file is told apart from one that cannot be read, and leaves an object that can be
    // asked for values and has none.
    EXPECT_EQ(Ini.Load(Dir.File("none.ini")), TIniFile::TLoadResult::Missing);
    EXPECT_EQ(Ini.Value("Intro", "Aim"), std::nullopt);

    std::filesystem::create_directory(Dir.File("folder.ini"));
    EXPECT_EQ(Ini.Load(Dir.File("folder.ini")), TIniFile::TLoadResult::Failed);
}

TEST(IniFileWrite, NewFileInWriteOrder)
{
    TIniFile Ini;
    Ini.WriteString("Intro", "Aim", "x");
    Ini.WriteString("Intro", "Stored: ", "now");
    Ini.WriteString("Comms Settings", "Mode", "2");
    // Finds the entry made by the first write despite the other case: the value changes in place,
    // and the spelling "Aim" and its position stay.
    Ini.WriteString("intro", "AIM", "y");
    EXPECT_EQ(Ini.Text(),
              "[Intro]\r\nAim=y\r\nStored: =now\r\n"
              "\r\n[Comms Settings]\r\nMode=2\r\n");
}

TEST(IniFileWrite, KeepsWhatItDoesNotChange)
{
    TTempDir Dir;
    const std::string Name = Dir.File("Quillon.ini");
    // The line ends are "\n" here and "\r\n" in the result: saving writes every line with the same
    // end, while the comment, the unknown keys and the \xE9 bytes come through unchanged.
    WriteFile(Name,
              "; written by hand\n"
              "[Extra]\n"
              "Colour=blue\n"
              "\n"
              "[ftp settings]\n"
              "port=2121\n"
              "Custom=\xE9t\xE9\n"
              "Port=9\n"
              "\n"
              "[FTP Settings]\n"
              "Username=second\n");
    TIniFile Ini;
    ASSERT_EQ(Ini.Load(Name), TIniFile::TLoadResult::Loaded);
    // Changes the first match alone: "port=2121" becomes "port=21" in its own spelling, and the
    // later "Port=9" stays.
    Ini.WriteString("FTP Settings", "Port", "21");
    // Username stands only in the second section of that name, which is not looked at, so the key
    // is added to the first one, ahead of its closing blank line. Line breaks are taken out of the
    // value; otherwise "[Evil]" would become a section of its own.
    Ini.WriteString("FTP Settings", "Username", "new\r\n[Evil]\r\nKey=1");
    Ini.WriteString("Main Screen", "Left", "5");
    ASSERT_TRUE(Ini.Save(Name));
    EXPECT_EQ(ReadFile(Name),
              "; written by hand\r\n"
              "[Extra]\r\n"
              "Colour=blue\r\n"
              "\r\n"
              "[ftp settings]\r\n"
              "port=21\r\n"
              "Custom=\xE9t\xE9\r\n"
              "Port=9\r\n"
              "Username=new[Evil]Key=1\r\n"
              "\r\n"
              "[FTP Settings]\r\n"
              "Username=second\r\n"
              "\r\n"
              "[Main Screen]\r\n"
              "Left=5\r\n");
}

TEST(IniFileWrite, ReplacesTheFileWhole)
{
    TTempDir Dir;
    const std::string Name = Dir.File("Quillon.ini");
    WriteFile(Name, "[A]\nk=1\n");
    // The inode number tells a file renamed into place from one rewritten where it was.
    struct stat Before {}, After {};
    ASSERT_EQ(stat(Name.c_str(), &Before), 0);

    TIniFile Ini;
    ASSERT_EQ(Ini.Load(Name), TIniFile::TLoadResult::Loaded);
    Ini.WriteString("A", "k", "2");
    ASSERT_TRUE(Ini.Save(Name));
    ASSERT_EQ(stat(Name.c_str(), &After), 0);
    // A new file renamed into place, not the old one overwritten.
    EXPECT_NE(Before.st_ino, After.st_ino);
    EXPECT_EQ(ReadFile(Name), "[A]\r\nk=2\r\n");
    // Counts what is left in the folder: a single entry means that no temporary file stays behind
    // after saving.
    int Entries = 0;
    for ([[maybe_unused]] const auto& E : std::filesystem::directory_iterator(Dir.Path()))
        ++Entries;
    EXPECT_EQ(Entries, 1);

    // Where the file cannot be written, nothing takes its place.
    std::filesystem::create_directory(Dir.File("folder.ini"));
    EXPECT_FALSE(Ini.Save(Dir.File("folder.ini")));
    EXPECT_TRUE(std::filesystem::is_directory(Dir.File("folder.ini")));
    // A missing parent folder makes Save fail; it is not created.
    EXPECT_FALSE(Ini.Save(Dir.File("no such folder/x.ini")));
}
