// New firmware over USB through the real program: the link closes, then the
// firmware tool of the install folder (here a script that records its
// arguments) is started with the firmware file as its one argument; in test
// mode the link closes all the same and no tool is started. The receiver is
// not reached again after the load.
#include "LinkInstall.h"

#include <filesystem>

using namespace PackageCases;
using TestSupport::TPackageRun;
using TestSupport::TUsbStandIn;

TEST(UsbFirmware, TheLinkClosesAndTheToolTakesTheFile)
{
    const std::string Starting = "      Tovik: Starting \"TFDN_USB.exe\" with selected firmware file";
    for (bool TestMode : {false, true}) {
        SCOPED_TRACE(TestMode ? "test mode" : "normal");
        TUsbStandIn StandIn;
        std::filesystem::create_directories(StandIn.DiskPath("ProgramFiles"));
        TPackageRun Run(LinkInstall::Package("usb-firmware", {}, TestMode));
        TestSupport::MakeRecordingTool(Run.Folder(), "TFDN_USB.exe");
        ExpectExit(Run.Run(LinkInstall::OverUsb(StandIn, "close-button")), 0);

        const auto Log = Run.LogLines("Firmware");
        std::vector<std::string> Wanted{"Successfully connected to Zivod", "Receiver ready",
                                        "      Line 5:  LoadFw: Zivod Firmware.tfd ",
                                        "Tovik: Closed Zivod Connection"};
        if (!TestMode)
            Wanted.push_back(Starting);
        Wanted.insert(Wanted.end(), {"              Not Found: #:/ProgramFiles\\", "Receiver left to the firmware tool",
                                     "Completed satisfactorily"});
        ExpectInOrder(Log, Wanted);
        EXPECT_FALSE(Has(Log, "Error"));

        // The tool was started in the install folder with the whole path of
        // the firmware file, blanks and all, as its one argument.
        const std::string Args = Run.Folder() + "args.txt";
        if (TestMode) {
            EXPECT_FALSE(Has(Log, Starting));
            EXPECT_FALSE(TestSupport::Exists(Args));
        } else {
            ASSERT_TRUE(TestSupport::PumpUntil([&Args] { return TestSupport::Exists(Args); }));
            EXPECT_EQ(TestSupport::ReadFile(Args), Run.Folder() + "Source/Zivod Firmware.tfd\n");
        }
    }
}
