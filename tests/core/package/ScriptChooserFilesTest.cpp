// The extra scripts the chooser offers: which files, their summaries and
// details, and the order of the screen's items.
#include "ScriptChooserFiles.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using TestSupport::TTempDir;
using TestSupport::WriteFile;

namespace {

using TMessages = std::vector<TMessage>;
using TNames = std::vector<std::string>;

std::vector<std::string> Summaries(const std::vector<TCfgCandidate>& Cs)
{
    std::vector<std::string> R;
    for (const auto& C : Cs)
        R.push_back(C.Summary);
    return R;
}

}  // namespace

TEST(FindCfgFiles, WhichEntriesAreCandidates)
{
    TTempDir Dir;
    for (const char* Name : {"Installer.cfg", "Installer2.cfg", "InstallerFull.cfg", "INSTALLER3.CFG",
                             "installer.cfg", "Installer.cfg.bak", "MyInstaller2.cfg", "Installer2.cfgx",
                             "Installer.txt", "InstallerDir.cfg/inner.txt"})
        WriteFile(Dir.File(Name), "x");
    // Folders count; letter case is ignored except for the main script's name.
    EXPECT_EQ(FindCfgFiles(Dir.Path()),
              (TNames{"installer.cfg", "Installer2.cfg", "INSTALLER3.CFG", "InstallerDir.cfg", "InstallerFull.cfg"}));

    TTempDir One;
    WriteFile(One.File("Installer.cfg"), "x");
    EXPECT_TRUE(FindCfgFiles(One.Folder()).empty());
    WriteFile(One.File("Installer2.cfg"), "x");
    EXPECT_EQ(FindCfgFiles(One.Folder()), (TNames{"Installer2.cfg"}));
}

TEST(FindCfgFiles, AtMostTenOfTwelve)
{
    TTempDir Dir;
    TNames Expected;
    for (int I = 12; I >= 1; --I) {
        const std::string Name = std::string("Installer") + (I < 10 ? "0" : "") + std::to_string(I) + ".cfg";
        WriteFile(Dir.File(Name), "??Summary: " + Name + "\n");
        if (I <= 10)
            Expected.insert(Expected.begin(), Name);
    }
    EXPECT_EQ(FindCfgFiles(Dir.Path()), Expected);
}

TEST(ReadCfgTexts, SummaryAndDetails)
{
    const std::string Long(80, 'S');
    const std::string LongDetails = std::string(1300, 'd');
    struct {
        const char* Why;
        std::string File;
        std::string Summary, Details;
    } const Cases[] = {
        {"no markers", "Title: x\r\n", "", ""},
        {"comment lines", "; ??Summary:  Full install \r\n;??Details: Everything\r\n", "Full install", "Everything"},
        {"cut to 50", "??Summary:" + Long + "\n", Long.substr(0, 50), ""},
        {"cut, then trimmed", "??Summary:" + std::string(49, ' ') + "AB\n", "A", ""},
        {"the last line counts", "??Details: one\n??Details: two\n??Summary: a\n??Summary: b\n", "b", "two"},
        {"an empty last summary", "??Summary: a\n??Summary:   \n", "", ""},
        {"one line with both", "# ??Summary: A ??Details: B\n", "A ??Details: B", "B"},
        {"lines ended by CR", "??Summary: a\r??Details: b\r", "a", "b"},
        {"details cut to 1250", "??Details:" + LongDetails, "", LongDetails.substr(0, 1250)},
        {"8-bit text", "??Summary: \xC4nderung\n", "\xC4nderung", ""},
    };
    for (const auto& C : Cases) {
        TTempDir Dir;
        WriteFile(Dir.File("Installer2.cfg"), C.File);
        TCfgCandidate Got{"Installer2.cfg", "", ""};
        EXPECT_TRUE(ReadCfgTexts(Dir.Path(), Got)) << C.Why;
        EXPECT_EQ(Got.Summary, C.Summary) << C.Why;
        EXPECT_EQ(Got.Details, C.Details) << C.Why;
    }
}

TEST(ReadCfgCandidates, NamesForMissingSummariesAndUnreadableEntries)
{
    TTempDir Dir;
    WriteFile(Dir.File("InstallerA.cfg"), "??Summary: Zeta\n??Details: last\n");
    WriteFile(Dir.File("InstallerB.cfg"), "CopyFile: x to /ProgramFiles/\n");
    WriteFile(Dir.File("InstallerC.cfg/inner.txt"), "x");
    TMessageLog Log;
    std::vector<double> Delays;
    const auto Cs = ReadCfgCandidates(Dir.Path(), FindCfgFiles(Dir.Path()), Log.Recorder(),
                                      [&](double S) { Delays.push_back(S); });
    ASSERT_EQ(Cs.size(), 3u);
    EXPECT_EQ(Summaries(Cs), (TNames{"InstallerB.cfg", "InstallerC.cfg", "Zeta"}));
    EXPECT_EQ(Cs[2].Name, "InstallerA.cfg");
    EXPECT_EQ(Cs[2].Details, "last");
    EXPECT_EQ(Log.Messages, (TMessages{{4, "IO failure reading InstallerC.cfg"}}));
    EXPECT_EQ(Delays, (std::vector<double>{0.2, 0.2, 0.2}));
    EXPECT_EQ(CfgChosenText(Cs[2]), "\r\nSelected cfg file with summary: Zeta");
}

TEST(SortCfgCandidates, ByFirstCharacterKeepingTies)
{
    const std::vector<std::pair<TNames, TNames>> Cases = {
        {{"Full install", "Basic", "full reset"}, {"Basic", "Full install", "full reset"}},
        {{"Zeta", "Alpha 2", "Alpha 1"}, {"Alpha 2", "Alpha 1", "Zeta"}},
        {{"\xC4nderung", "zebra", "1st", "Zulu", "10th"}, {"1st", "10th", "Zulu", "zebra", "\xC4nderung"}},
        {{"b", "a"}, {"a", "b"}},
        {{"only"}, {"only"}},
    };
    for (const auto& [Input, Expected] : Cases) {
        std::vector<TCfgCandidate> Cs;
        for (size_t I = 0; I < Input.size(); ++I)
            Cs.push_back({"Installer" + std::to_string(I) + ".cfg", Input[I], "details " + Input[I]});
        SortCfgCandidates(Cs);
        EXPECT_EQ(Summaries(Cs), Expected);
        for (const auto& C : Cs)
            EXPECT_EQ(C.Details, "details " + C.Summary) << "name, summary and details move together";
    }
}

TEST(ReadCfgTexts, InAnInstallFolderWithADriveLetter)
{
    const TestSupport::TDriveLetter Drive('d');
    WriteFile(Drive.Host("Pkg/Installer2.cfg"), "??Summary: On drive D\n");
    TCfgCandidate Got{"Installer2.cfg", "", ""};
    EXPECT_TRUE(ReadCfgTexts("D:\\Pkg\\", Got));
    EXPECT_EQ(Got.Summary, "On drive D");
    TCfgCandidate Missing{"Installer2.cfg", "", ""};
    EXPECT_FALSE(ReadCfgTexts("E:\\Pkg\\", Missing));
}
