// File commands, existence tests and questions end to end: the real program
// on package folders (offscreen; questions and the close answered by the
// autopilot).
#include "PackageCases.h"

#include <algorithm>

using namespace PackageCases;
using TestSupport::TPackageRun;

TEST(CommandsRun, ADemoInstallationMakesFoldersCopiesTestsAndEnds)
{
    TPackageRun Run(WithSettings(FromFixture("demo-install")));
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines("Demo Install");
    ExpectLogHeader(Log, "Demo Install");
    ExpectInOrder(Log, ExpectedLog("demo-install", Run.Folder()));
    EXPECT_FALSE(Has(Log, "Error"));
    // The copy within the PC is real.
    EXPECT_EQ(Run.ReadPackageFile("Readme.txt"), "Read me first.\r\n");
}

TEST(CommandsRun, OneFailingCopyEndsWithTheFailureText)
{
    // A folder stands where the copy within the PC would put its file.
    TestSupport::TPackage P = WithSettings(FromFixture("demo-install"));
    P.Files.push_back({"Readme.txt/in the way", ""});
    TPackageRun Run(P);
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines("Demo Install");
    const std::string Pkg = Run.Folder();
    ExpectInOrder(Log, {"                      Tovik: Successfully copied \"Beta.tap\" to \"#:\\ProgramFiles\\Auto Start\\Beta.tap\"",
                        "      Line 4:  CopyFile: Readme.txt to Readme.txt ",
                        "      Tovik: Error: Failed to copy " + Pkg + "Source/Readme.txt to " + Pkg + "Readme.txt",
                        "              (at line 10 of Installer.cfg)",
                        "      Line 5:  FileConditional: Readme.txt ",
                        "              Not Found: " + Pkg + "Readme.txt",
                        "Readme missing",
                        "Sorry - not completed satisfactorily",
                        "              Displaying text file: " + Pkg + "Install Error.txt"});
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Demo installed"), 0);
}

TEST(CommandsRun, CopyOptionsPathsAndFailures)
{
    TPackageRun Run(WithSettings(FromFixture("copy-cases")));
    ExpectExit(Run.Run(TestSupport::Answering("close-button")), 0);
    const auto Log = Run.LogLines("Copy Cases");
    ExpectInOrder(Log, ExpectedLog("copy-cases", Run.Folder()));
    // Nothing reached the PC: every copy went to the simulated receiver.
    EXPECT_FALSE(Run.HasPackageFile("MyTap.tap"));
    EXPECT_FALSE(Has(Log, "Lost.tap\" to \""));
}

TEST(CommandsRun, QuestionsTakeEitherAnswer)
{
    TPackageRun Run(WithSettings(FromFixture("questions")));
    ExpectExit(Run.Run(TestSupport::Answering("yes; no; close-button")), 0);
    ExpectInOrder(Run.LogLines("Questions"), ExpectedLog("questions", Run.Folder()));

    TPackageRun Other(WithSettings(FromFixture("questions")));
    ExpectExit(Other.Run(TestSupport::Answering("no; yes; close-button")), 0);
    const auto Log = Other.LogLines("Questions");
    const std::string Simulate = "Do you want to simulate \"#:\\ProgramFiles\\MyTap.tap\" being present (Y/N)?";
    ExpectInOrder(Log, {"              Answer to \"Install the extras?\": No", "Extras declined", Simulate,
                        "Looking at the receiver", "              Answer to \"" + Simulate + "\": Yes",
                        "MyTap.tap taken as present", "Auto Start not found", "Completed satisfactorily"});
    EXPECT_FALSE(Has(Log, "Extras chosen"));
    EXPECT_FALSE(Has(Log, "taken as absent"));
}
