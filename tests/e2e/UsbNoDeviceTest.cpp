// No receiver on the USB cable, through the real program: each attempt tries
// the chosen library build and then the other, the screens come again after
// the failed attempt and the next attempt takes what was chosen on them; the
// loop has no end of its own, so the user's abort ends the program with exit
// code 1 and a written log.
#include "IniFile.h"
#include "LinkInstall.h"

#include <filesystem>

using namespace PackageCases;
using TestSupport::TPackageRun;
using TestSupport::TUsbStandIn;
using LinkInstall::Join;
using Lines = LinkInstall::TLines;

TEST(UsbNoDevice, TheConnectionLoopRunsUntilTheUserAborts)
{
    TUsbStandIn StandIn("present=0");
    std::filesystem::create_directories(StandIn.DiskPath("ProgramFiles"));
    TPackageRun Run(LinkInstall::InstallPackage({}, false));
    // The method screen after the failed attempt: the Vista build, Continue;
    // then the abort during the second attempt.
    const auto R = Run.Run(LinkInstall::OverUsb(
        StandIn, "method=1; continue; wait-log=Failed to establish USB connection with Vista DLL; close; abort-yes"));
    ExpectExit(R, 1);

    const auto Log = Run.LogLines("Link Install");
    ExpectLogHeader(Log, "Link Install");
    const Lines Attempt{"      Tovik: Trying to open direct USB connection to Zivod",
                        "              Tovik: Trying to detect Zivod device...",
                        "              Tovik: Waiting for Zivod device...",
                        "      Tovik: Error: Unable to connect to receiver. Timeout reached."};
    const Lines Start{"Trying to establish communication with Zivod", "              Tovik: Drivers initialised correctly"};
    ExpectInOrder(Log, Join({Start, Attempt,
                             {"      Tovik: Failed to establish USB connection with XP DLL - will try the Vista DLL"},
                             Attempt,
                             {"      Tovik: Error: Unable to find Zivod - check Zivod is on, USB cable connected, and "
                              "VERIDE has been closed"},
                             Start, Attempt,
                             {"      Tovik: Failed to establish USB connection with Vista DLL - will try the XP DLL"}}));
    EXPECT_FALSE(Has(Log, "Successfully connected to Zivod"));
    EXPECT_FALSE(Has(Log, "MkDir:"));
    EXPECT_FALSE(Has(Log, "Displaying text file"));

    // The screens' choice was stored before the second attempt.
    TIniFile Ini;
    Ini.Load(Run.Folder() + "Quillon.ini");
    EXPECT_EQ(Ini.ReadString("Comms Settings", "Mode", "(none)"), "1");

    // Both builds looked for the device; nothing was sent to a receiver.
    EXPECT_GE(StandIn.TraceWith("XP InitDevice()").size(), 2u);
    EXPECT_GE(StandIn.TraceWith("Vista InitDevice()").size(), 2u);
    EXPECT_TRUE(StandIn.TraceWith("UsbCommandSend(").empty());
    EXPECT_TRUE(std::filesystem::is_empty(StandIn.DiskPath("ProgramFiles")));
}

// A device that will not identify itself: the application's error box "Can
// not connect to Receiver." comes for each build, and the test hook answers
// it, so the attempt fails as any other and the loop goes on until the abort.
TEST(UsbNoDevice, AnIdentificationFailureIsAnsweredAndTheAttemptFails)
{
    TUsbStandIn StandIn("idfail=1");
    std::filesystem::create_directories(StandIn.DiskPath("ProgramFiles"));
    TPackageRun Run(LinkInstall::InstallPackage({}, false));
    const auto R = Run.Run(LinkInstall::OverUsb(
        StandIn, "ok; ok; wait-log=Unable to find Zivod; close; abort-yes"));
    ExpectExit(R, 1);
    const std::string Answered = "Quillon test hook answered a message box: Can not connect to Receiver.";
    EXPECT_GE(TestSupport::FindLine(TestSupport::TextLines(R.Stderr), Answered), 0) << R.Stderr;
    const auto Log = Run.LogLines("Link Install");
    EXPECT_TRUE(Has(Log, "Error: Unable to find Zivod"));
    EXPECT_FALSE(Has(Log, "Successfully connected to Zivod"));
    EXPECT_TRUE(std::filesystem::is_empty(StandIn.DiskPath("ProgramFiles")));
}
