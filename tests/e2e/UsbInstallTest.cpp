// Whole installations over USB through the real program: the stand-in driver
// library beside the copied program, its disk a fresh folder, offscreen. The
// same package in normal and in test mode, with either library build chosen,
// and with the chosen build blind so the link falls back to the other.
#include "LinkInstall.h"

#include <algorithm>
#include <filesystem>

using namespace PackageCases;
using TestSupport::TPackageRun;
using TestSupport::TUsbStandIn;
using LinkInstall::Join;
using Lines = LinkInstall::TLines;

namespace {

const Lines Opening{"Trying to establish communication with Zivod", "              Tovik: Drivers initialised correctly",
                    "      Tovik: Trying to open direct USB connection to Zivod",
                    "              Tovik: Trying to detect Zivod device..."};
const Lines Found{"              Tovik: Zivod device found. Ready to proceed.",
                  "      Tovik: Checking communication with the Zivod", "              Tovik: Found USB driver DLL.",
                  "      Tovik: Checking communication with the Zivod",
                  "              Tovik: Checking existence of directory #:\\ProgramFiles",
                  "              Tovik: Communicating with Zivod OK"};
const Lines XpBlind{"      Tovik: Error: Unable to connect to receiver. Timeout reached.",
                    "      Tovik: Failed to establish USB connection with XP DLL - will try the Vista DLL",
                    "      Tovik: Trying to open direct USB connection to Zivod",
                    "              Tovik: Trying to detect Zivod device..."};
const Lines TestFolderMade{"              Tovik: Checking existence of directory #:\\TProgramFiles",
                           "              Tovik: Creating directory #:\\TProgramFiles"};
const Lines Connected{"Successfully connected to Zivod"};

long Errors(const Lines& L)
{
    return std::count_if(L.begin(), L.end(), [](const std::string& S) { return S.find("Error") != std::string::npos; });
}

std::string Other(const std::string& Build) { return Build == "XP" ? "Vista" : "XP"; }

}  // namespace

TEST(UsbInstall, MakesAFolderCopiesTestsAndResets)
{
    const struct {
        const char* Name;
        int Mode;  // the stored connection method: 0 XP build, 1 Vista build
        bool TestMode;
        std::string Control;
        std::string Build;  // the build that carries the installation
        Lines Connection;
    } Cases[] = {
        {"XP build", 0, false, "", "XP", Join({Opening, Found, Connected})},
        {"Vista build", 1, false, "", "Vista", Join({Opening, Found, Connected})},
        {"test mode", 0, true, "", "XP", Join({Opening, Found, TestFolderMade, Connected})},
        {"the XP build blind: the Vista build takes over", 0, false, "blind=XP", "Vista",
         Join({Opening, XpBlind, Found, Connected})},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TUsbStandIn StandIn(Case.Control);
        std::filesystem::create_directories(StandIn.DiskPath("ProgramFiles"));
        TestSupport::TLocalSettings Settings;
        Settings.Mode = Case.Mode;
        TPackageRun Run(LinkInstall::InstallPackage(Settings, Case.TestMode));
        ExpectExit(Run.Run(LinkInstall::OverUsb(StandIn, "close-button")), 0);

        const auto Log = Run.LogLines("Link Install");
        ExpectLogHeader(Log, "Link Install");
        ExpectInOrder(Log, Join({Case.Connection, LinkInstall::ScriptLog(Run.Folder(), Case.TestMode)}));
        // No error beyond the fallback's own.
        EXPECT_EQ(Errors(Log), Errors(Case.Connection));

        const std::string Installed = Case.TestMode ? "TProgramFiles" : "ProgramFiles";
        LinkInstall::ExpectPlugIns(Run, StandIn.DiskPath(Installed + "/Auto Start"));
        if (Case.TestMode) {
            EXPECT_TRUE(std::filesystem::is_empty(StandIn.DiskPath("ProgramFiles")));
        }

        // The reset reached the receiver once, through the build in use, and
        // never in test mode; the other build carried nothing.
        const std::string Build = Case.Build;
        EXPECT_EQ(StandIn.TraceWith(Build + " UsbTaskFileSend(").size(), LinkInstall::PlugIns().size());
        EXPECT_EQ(StandIn.TraceWith(Build + " reset").size(), Case.TestMode ? 0u : 1u);
        EXPECT_EQ(StandIn.TraceWith(Build + " UsbCommandSend(0x0101, ").size(), Case.TestMode ? 0u : 1u);
        EXPECT_TRUE(StandIn.TraceWith(Other(Build) + " UsbCommandSend(").empty());
        EXPECT_TRUE(StandIn.TraceWith(Other(Build) + " UsbTaskFileSend(").empty());
    }
}
