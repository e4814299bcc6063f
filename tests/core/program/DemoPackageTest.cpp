// The demo package of examples/demo, run by the real program as the README's
// demo command runs it (offscreen; the splash, the connection method screen,
// which a package without a settings file shows, the questions and the close
// answered by the autopilot), so the demo always runs to its end.
#include "PackageCases.h"

using namespace PackageCases;
using TestSupport::TPackageRun;

namespace {

const std::string Simulate = "Do you want to simulate \"#:\\ProgramFiles\\Settings\\Settings.ini\" being present (Y/N)?";

std::string Copied(const std::string& Name, const std::string& Folder)
{
    return "                      Tovik: Successfully copied \"" + Name + "\" to \"#:\\ProgramFiles\\" + Folder + "\\" +
           Name + "\"";
}

}  // namespace

TEST(DemoPackage, InstallsThePlugInsAndTheSettings)
{
    TPackageRun Run({TestSupport::SourceDir() + "/examples/demo", {}});
    ExpectExit(Run.Run(TestSupport::Answering("start; continue; yes; no; close-button")), 0);
    const auto Log = Run.LogLines("Quillon Demo");
    ExpectLogHeader(Log, "Quillon Demo");
    ExpectInOrder(Log, {"      Selecting demo mode", "Successfully connected to Zivod", "Welcome to the Quillon demo",
                        "              Answer to \"Install the demo plug-ins?\": Yes", Copied("Clock.tap", "Auto Start"),
                        Copied("Tuner.tap", "Auto Start"), Copied("Weather.tap", "Auto Start"), Simulate,
                        "Looking for earlier settings", "              Answer to \"" + Simulate + "\": No",
                        "              Tovik: Successfully copied \"Settings.ini\" to "
                        "\"#:\\ProgramFiles\\Settings\\Settings.ini\"",
                        "The demo is complete", "The demo installation has finished",
                        "              Displaying text file: " + Run.Folder() + "Install Success.txt"});
    EXPECT_FALSE(Has(Log, "Error"));
}

TEST(DemoPackage, SkipsWhatTheAnswersDecline)
{
    TPackageRun Run({TestSupport::SourceDir() + "/examples/demo", {}});
    ExpectExit(Run.Run(TestSupport::Answering("start; continue; no; yes; close-button")), 0);
    const auto Log = Run.LogLines("Quillon Demo");
    ExpectInOrder(Log, {"              Answer to \"Install the demo plug-ins?\": No", "The plug-ins are skipped",
                        "              Answer to \"" + Simulate + "\": Yes", "The earlier settings are kept",
                        "The demo installation has finished",
                        "              Displaying text file: " + Run.Folder() + "Install Success.txt"});
    EXPECT_FALSE(Has(Log, "Copying"));
    EXPECT_FALSE(Has(Log, "Error"));
}
