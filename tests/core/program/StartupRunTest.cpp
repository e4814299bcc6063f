// Start-up with the real program, as a table of command lines: which script
// runs (its title names the log), the install folder (where the result text
// is looked for), the current folder (where a bare log name lands) and the
// log folder (the program's own).
#include "PackageCases.h"

using namespace PackageCases;
using TestSupport::TPackageRun;

namespace {

struct TStartRun {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string LogFile;                 // relative to the package folder
    std::vector<std::string> Expected;   // "{pkg}" is the package folder
};

std::string Script(const std::string& Title, const std::string& More = "") { return "MsgTime: 0\nTitle: " + Title + "\n" + More; }

std::string Expand(std::string S, const std::string& Pkg)
{
    for (size_t At; (At = S.find("{pkg}")) != std::string::npos;)
        S.replace(At, 5, Pkg);
    return S;
}

}  // namespace

TEST(StartupRun, CommandLines)
{
    const TestSupport::TPackage Package = WithResultTexts(
        {"",
         {{"Installer.cfg", Script("Main")},
          {"Other.cfg", Script("Other")},
          {"test/Installer.cfg", Script("Test")},
          {"test/Other.cfg", Script("Test Other")},
          {"test/Install Success.txt", "from the test folder\n"},
          {"here/Installer.cfg", Script("Here", "SaveLog to:\n")},
          {"here/Install Success.txt", "here\n"}}});
    const std::string Shown = "              Displaying text file: ";
    const TStartRun Cases[] = {
        {"no argument", {}, "Main_log.txt", {Shown + "{pkg}Install Success.txt"}},
        {"a script that exists", {"Other.cfg"}, "Other_log.txt", {"      Title set to \"Other\""}},
        {"a script that does not", {"Missing.cfg"}, "Main_log.txt", {"      Title set to \"Main\""}},
        {"TestDir first", {"/TestDir={pkg}test/"}, "Test_log.txt", {Shown + "{pkg}test/Install Success.txt"}},
        {"TestDir second", {"Other.cfg", "/TestDir={pkg}test/"}, "Test Other_log.txt",
         {Shown + "{pkg}test/Install Success.txt"}},
        {"TestDir without its separator", {"/TestDir={pkg}test"}, "Test_log.txt",
         {"      Unable to to find text file: {pkg}testInstall Success.txt"}},
        {"the current folder is the install folder", {"/TestDir={pkg}here/"}, "here/Here_log.txt",
         {"      Setting directory for log file to \"\"", Shown + "{pkg}here/Install Success.txt"}},
    };
    for (const TStartRun& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPackageRun Run(Package);
        ExpectExit(Run.Run(TestSupport::Answering("close-button", C.Arguments)), 0);
        ASSERT_TRUE(Run.HasPackageFile(C.LogFile));
        std::vector<std::string> Wanted;
        for (const std::string& E : C.Expected)
            Wanted.push_back(Expand(E, Run.Folder()));
        ExpectInOrder(TestSupport::TextLines(Run.ReadPackageFile(C.LogFile)), Wanted);
    }
}

TEST(StartupRun, WindowThatCannotBeMadeEndsWithItsReason)
{
    // A step of the window's creation before the receiver window fails (a
    // preloaded library makes the message timer throw): no crash, the reason
    // on stderr and exit code 1, and no run.
    TPackageRun Run({"", {{"Installer.cfg", Script("Main")}}});
    TestSupport::TRunOptions Options;
    Options.Environment = {{"LD_PRELOAD", TestSupport::BinDir() + "/libquillon_failing_timer.so"}};
    const TestSupport::TRunResult R = Run.Run(Options);
    EXPECT_FALSE(R.Crashed);
    EXPECT_FALSE(R.TimedOut);
    EXPECT_EQ(R.ExitCode, 1);
    EXPECT_NE(R.Stderr.find("Quillon could not start: the message timer cannot be made\n"), std::string::npos)
        << R.Stderr;
    EXPECT_FALSE(Run.HasPackageFile("Main_log.txt"));
}

TEST(StartupRun, AnUnknownTestHookActionEndsTheProgramWithItsOwnCode)
{
    // A typo among the hook's actions, anywhere in the queue, ends the
    // program before the run: its text on stderr and exit code 3, never a
    // time-out of the step that waits for it.
    const struct {
        const char* Actions;
        const char* Unknown;
    } Cases[] = {
        {"start; contiue; close-button", "contiue"},
        {"close-button; method=1; Yes", "Yes"},
        {"wait-log; close-button", "wait-log"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Actions);
        TPackageRun Run({"", {{"Installer.cfg", Script("Main")}}});
        const TestSupport::TRunResult R = Run.Run(TestSupport::Answering(C.Actions));
        ExpectExit(R, 3);
        EXPECT_NE(R.Stderr.find(std::string("Quillon test hook: unknown action \"") + C.Unknown + "\"\n"),
                  std::string::npos)
            << R.Stderr;
        EXPECT_FALSE(Run.HasPackageFile("Main_log.txt"));
    }
}
