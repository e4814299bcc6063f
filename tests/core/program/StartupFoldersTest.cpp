// Start-up as a table of command lines: the install folder, the main script
// and the log folder each gives (the current folder and the run itself are
// checked with the real program in the package tests).
#include "InstallLog.h"
#include "StartupFolders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TStartCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string InstallDir;  // "{p}" stands for the program's folder
    std::string MainScript;
};

std::string Expand(std::string S, const std::string& P)
{
    const size_t At = S.find("{p}");
    return At == std::string::npos ? S : S.replace(At, 3, P);
}

}  // namespace

TEST(Startup, ProgramFolder)
{
    EXPECT_EQ(ProgramFolder("/opt/pkg/Quillon"), "/opt/pkg/");
    EXPECT_EQ(ProgramFolder("C:\\Pkg\\Quillon.exe"), "C:\\Pkg\\");
    EXPECT_EQ(ProgramFolder("C:\\Quillon.exe"), "C:\\");
    EXPECT_EQ(ProgramFolder("abc"), "abc");
}

TEST(Startup, CommandLines)
{
    TestSupport::TTempDir Pkg;
    TestSupport::WriteFile(Pkg.File("Installer.cfg"), "Title: main\n");
    TestSupport::WriteFile(Pkg.File("Other.cfg"), "Title: other\n");
    const std::string P = Pkg.Folder();
    const std::string Long = "/TestDir=/" + std::string(150, 'L');

    const TStartCase Cases[] = {
        {"no argument", {}, "{p}", "Installer.cfg"},
        {"a script that exists", {"Other.cfg"}, "{p}", "Other.cfg"},
        {"a script that does not", {"Missing.cfg"}, "{p}", "Installer.cfg"},
        {"an absolute script", {P + "Other.cfg"}, "{p}", P + "Other.cfg"},
        {"TestDir first", {"/TestDir=/srv/test/"}, "/srv/test/", "Installer.cfg"},
        {"TestDir without separator", {"/TestDir=/srv/test"}, "/srv/test", "Installer.cfg"},
        {"TestDir with a drive", {"/TestDir=D:\\Test\\"}, "D:\\Test\\", "Installer.cfg"},
        {"TestDir second", {"Other.cfg", "/TestDir=/srv/second/"}, "/srv/second/", "Other.cfg"},
        {"second wins", {"/TestDir=/srv/one/", "/TestDir=/srv/two/"}, "/srv/two/", "Installer.cfg"},
        {"third is ignored", {"a", "b", "/TestDir=/srv/three/"}, "{p}", "Installer.cfg"},
        {"at most 100 characters", {Long}, "/" + std::string(99, 'L'), "Installer.cfg"},
        {"from the 10th character", {"x/TestDir=/srv/"}, "=/srv/", "Installer.cfg"},
    };
    for (const TStartCase& C : Cases) {
        const std::string Install = InstallFolderFor(ProgramFolder(P + "Quillon"), C.Arguments);
        EXPECT_EQ(Install, Expand(C.InstallDir, P)) << C.Name;
        // The script is looked for in the program's own folder here, which is
        // the install folder when no "/TestDir=" moves it.
        EXPECT_EQ(MainScriptFor(C.Arguments, P), C.MainScript) << C.Name;
    }
}

TEST(InstallLog, FileName)
{
    const std::pair<std::pair<const char*, const char*>, const char*> Cases[] = {
        {{"/opt/pkg/", "QUILLON"}, "/opt/pkg/QUILLON_log.txt"},
        {{"C:\\Logs\\", "My Plug-ins"}, "C:\\Logs\\My Plug-ins_log.txt"},
        {{"C:\\Logs", "T"}, "C:\\Logs\\T_log.txt"},
        {{" C:\\Logs ", "T"}, "C:\\Logs\\T_log.txt"},
        {{"", "T"}, "T_log.txt"},
        // A title that would lead out of the folder is no file name.
        {{"/opt/pkg/", "../../etc/x"}, ""},
        {{"/opt/pkg/", "a\\b"}, ""},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(InstallLogFileName(In.first, In.second), Out) << In.first << " + " << In.second;
    EXPECT_EQ(LogTitleLine("Demo"), "Log file for installation of Demo");
}

TEST(InstallLog, SafeFileName)
{
    const std::pair<std::string, std::string> Cases[] = {
        {"QUILLON", "QUILLON_log.txt"},
        {"../../etc/x", ".._.._etc_x_log.txt"},
        {"a\\b", "a_b_log.txt"},
        {"Set-up: \"v2\" <beta>|*?", "Set-up_ _v2_ _beta_____log.txt"},
        {"tab\there", "tab_here_log.txt"},
        // Windows drops blanks and dots at the end of a name.
        {"Version 2. ", "Version 2_log.txt"},
        {"", "_log.txt"},
        {"caf\xE9", "caf\xE9_log.txt"},
        // Cut so that the name and "_log.txt" fit 200 bytes.
        {std::string(300, 'x'), std::string(192, 'x') + "_log.txt"},
    };
    for (const auto& [Title, Name] : Cases)
        EXPECT_EQ(SafeLogFileName(Title), Name) << Title;
    // Cut to whole characters: one the code page lacks is 3 bytes in UTF-8,
    // so 64 of them and "_log.txt" fit.
    std::string Cjk;
    for (int I = 0; I < 70; ++I)
        Cjk += "\x81" "004E0B";
    const std::string Cut = SafeLogFileName(Cjk);
    EXPECT_EQ(Cut, Cjk.substr(0, 64 * 7) + "_log.txt");
    EXPECT_EQ(LogFinishedLine("10:11:12", "1/2/27"), "Finished @ 10:11:12 on 1/2/27");
}
