// The shape of an installation run, with the real program on package folders
// (offscreen; screens and questions answered by the autopilot).
#include "PackageCases.h"

using namespace PackageCases;
using TestSupport::TPackageRun;

TEST(RunShape, AScriptWithoutReceiverRunsBeforeTheStartStep)
{
    TPackageRun Run(FromFixture("no-receiver", true));
    // The last statement is logged while the splash still waits for its
    // click; a close then is refused, and the run goes on after Start.
    const auto R = Run.Run(TestSupport::Answering("wait-log=Line 5:  ShowMessage: Last; close; abort-no; start; close-button"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Shape Test");
    ExpectLogHeader(Log, "Shape Test");
    ExpectInOrder(Log, ExpectedLog("no-receiver"));
    // After the Start step the statement table is empty.
    const int Second = TestSupport::FindLine(Log, "Starting main installation script activities",
                                             TestSupport::FindLine(Log, "Line 5:") + 1);
    ASSERT_GT(Second, 0);
    EXPECT_EQ(TestSupport::FindLine(Log, "Line ", Second), -1);
    EXPECT_FALSE(Has(Log, "Trying to establish communication with Zivod"));
    EXPECT_TRUE(Has(Log, "Displaying text file: " + Run.Folder() + "Install Success.txt"));
}

TEST(RunShape, AFailedEarlyPartEndsBeforeTheStartClick)
{
    TPackageRun Run(FromFixture("early-failure", true));
    // No "start" action: the Close button comes without the Start click.
    const auto R = Run.Run(TestSupport::Answering("close-button"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Early Failure");
    ExpectInOrder(Log, ExpectedLog("early-failure"));
    EXPECT_TRUE(Has(Log, "Displaying text file: " + Run.Folder() + "Install Error.txt"));
    EXPECT_FALSE(Has(Log, "Trying to establish communication with Zivod"));
    EXPECT_FALSE(Has(Log, "MkDir:"));
    // Ended at once, without the final log line of a run.
    EXPECT_FALSE(Has(Log, "Sorry - not completed satisfactorily"));
}

TEST(RunShape, AScriptWhoseCompileFailsRunsNothing)
{
    // The early part's compile fails: none of its lines runs.
    TPackageRun Early(FromFixture("early-compile-failure", true));
    ExpectExit(Early.Run(TestSupport::Answering("close-button")), 0);
    auto Log = Early.LogLines();
    EXPECT_FALSE(Has(Log, "Line "));
    ExpectInOrder(Log, {"      Script error: Too many \"EndCondition:\" statements in configuration file",
                        "              (at line 3 of Installer.cfg)"});
    EXPECT_TRUE(Has(Log, "Install Error.txt"));

    // The main part's compile fails after the Start step: nothing of it runs
    // and the receiver is never connected.
    TPackageRun Main(FromFixture("main-compile-failure"));
    ExpectExit(Main.Run(TestSupport::Answering("close-button")), 0);
    Log = Main.LogLines("Main Compile");
    ExpectInOrder(Log, {"      Line 3:  Title: Main Compile ",
                        "      Script Error: Not enough \"EndCondition:\" statements in configuration file",
                        "              (at line 5 of Installer.cfg)"});
    EXPECT_EQ(TestSupport::FindLine(Log, "Line ", TestSupport::FindLine(Log, "Not enough")), -1);
    EXPECT_FALSE(Has(Log, "Trying to establish communication with Zivod"));
    EXPECT_TRUE(Has(Log, "Install Error.txt"));
}

TEST(RunShape, DemoModeConnectsRunsAndEndsWithTheSuccessText)
{
    TPackageRun Run(WithSettings(FromFixture("demo-connect")));
    const auto R = Run.Run(TestSupport::Answering("no; close-button"));
    ExpectExit(R, 0);
    const auto Log = Run.LogLines("Demo Run");
    ExpectLogHeader(Log, "Demo Run");
    ExpectInOrder(Log, ExpectedLog("demo-connect"));
    EXPECT_TRUE(Has(Log, "Displaying text file: " + Run.Folder() + "Install Success.txt"));
    EXPECT_FALSE(Has(Log, "IO failure"));
    // Named after the title, in the program's folder only.
    EXPECT_FALSE(Run.HasPackageFile("QUILLON_log.txt"));
}

// A script that failed its read runs nothing of it, not even the lines
// before the bad one.
TEST(RunShape, ABadLineFailsTheRunBeforeAnythingRuns)
{
    TPackageRun Run(FromFixture("bad-line"));
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines("QUILLON");
    ExpectInOrder(Log, ExpectedLog("bad-line", Run.Folder()));
    EXPECT_TRUE(Has(Log, "Install Error.txt"));
    for (const char* Never : {"Line 1:", "Title set to", "still runs", "Starting main installation script"})
        EXPECT_FALSE(Has(Log, Never)) << Never;
}

TEST(RunShape, SaveLogToMovesTheLogFile)
{
    TestSupport::TPackage P = WithResultTexts(
        {"", {{"Installer.cfg", "MsgTime: 0\nTitle: Moved\nSaveLog to: logs\n"}, {"logs/keep", ""}}});
    TPackageRun Run(P);
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    EXPECT_FALSE(Run.HasPackageFile("Moved_log.txt"));
    const auto Log = TestSupport::TextLines(Run.ReadPackageFile("logs/Moved_log.txt"));
    ExpectLogHeader(Log, "Moved");
    ExpectInOrder(Log, {"      Setting directory for log file to \"logs\""});
}

TEST(RunShape, ExitInTheEarlyPartEndsOnlyTheEarlyPart)
{
    TPackageRun Run(WithSettings(WithResultTexts(
        {"",
         {{"Installer.cfg", "UseDemoMode\nMsgTime: 0\nExit:\nTitle: Never\n"
                            "ShowMessage: Main run to #:\\ProgramFiles\nTitle: Main\n"}}})));
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines("Main");
    EXPECT_FALSE(Has(Log, "Never"));
    ExpectInOrder(Log, {"      Line 3:  Exit: ", "Successfully connected to Zivod",
                        "      Line 1:  ShowMessage: Main run to #:\\ProgramFiles ", "      Line 2:  Title: Main ",
                        "Completed satisfactorily"});
}

// A script that fails its read (more than 1000 lines, or a "GoTo:" line of
// its own) runs nothing, before or after its first "#:" line, and the run
// ends at once: a rejected jump never loops.
TEST(RunShape, AScriptThatFailsItsReadRunsNothing)
{
    std::string Long = "ShowMessage: early\nTitle: Long\n";
    for (int I = 0; I < 999; ++I)
        Long += "ShowMessage: line " + std::to_string(I) + "\n";
    const struct {
        const char* Name;
        std::string Script;
        const char* Error;
    } Cases[] = {
        {"1001 lines", Long, "Script error: Too many lines in configuration file"},
        {"1001 lines after an early part", "ShowMessage: early\nMkDir: #:\\ProgramFiles\\x\n" + Long,
         "Script error: Too many lines in configuration file"},
        {"a jump of its own", "ShowMessage: early\nGoTo: 1\n", "configuration file line: GoTo: 1(N := 0)"},
        {"a jump after an early part", "ShowMessage: early\nDeleteFile: #:\\ProgramFiles\\x\nGoTo: 2\n",
         "configuration file line: GoTo: 2(N := 0)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPackageRun Run(WithSettings(WithResultTexts({"", {{"Installer.cfg", C.Script}}})));
        TestSupport::TRunOptions O = TestSupport::Answering("close-button");
        O.TimeoutSeconds = 20;
        ExpectExit(Run.Run(O), 0);
        const auto Log = Run.LogLines("QUILLON");
        EXPECT_TRUE(Has(Log, C.Error));
        EXPECT_TRUE(Has(Log, "Install Error.txt"));
        for (const char* Never : {"Line 1:", "early", "Starting main installation script", "Trying to establish"})
            EXPECT_FALSE(Has(Log, Never)) << Never;
    }
}
