// New firmware for the receiver: over USB the link is closed and the outside
// firmware tool takes over; over FTP the file is uploaded.
#include "Tovik.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "KofUtil.h"
#include "ShellOpen.h"
#include "LinkState.h"
#include "PcFiles.h"

using Link::State;

namespace {

const char* const FirmwareTool = "TFDN_USB.exe";

}  // namespace

bool TTovik::LoadFirmware(TConnectionMode Mode, const std::string& FirmwareFile, const std::string& BaseDir)
{
    // A script that never connected reaches no receiver: as in demo mode.
    if (!State().ConnectCalled)
        Mode = TConnectionMode::Demo;
    try {
        if (Mode == TConnectionMode::Usb)
            return LoadFirmwareOverUsb(FirmwareFile, BaseDir);
        if (Mode == TConnectionMode::Ftp)
            return LoadFirmwareOverFtp(FirmwareFile);
        return true;
    } catch (...) {
        ReportStatus(2, "Error: Firmware download failure");
        return false;
    }
}

bool TTovik::LoadFirmwareOverUsb(const std::string& FirmwareFile, std::string BaseDir)
{
    // The tool needs the receiver to itself; in test mode too the link stays
    // closed from here on.
    CloseConnection();
    KofUtil::Delay(true, 1.0);
    while (BaseDir.size() > 3 && BaseDir.back() != '/' && BaseDir.back() != '\\')
        BaseDir.pop_back();

    bool Ok = true;
    if (!State().LinkTestMode) {
        const std::string Tool = BaseDir + FirmwareTool;
        const auto HostTool = HostPaths::ToHost(Tool);
        std::filesystem::path HostDir, HostFirmware;
        if (!HostTool || !PcFiles::FileExists(*HostTool)) {
            ReportStatus(2, "Error: Unable to locate TFDN_USB.exe");
            Ok = false;
        } else if (FirmwareFile.find('"') != std::string::npos) {
            // A double quote (never part of a Windows file name) would split
            // the tool's one argument into several.
            ReportStatus(2, "Error: The firmware file name holds a double quote and cannot be given to "
                            "TFDN_USB.exe: " + FirmwareFile);
            Ok = false;
        } else if (!HostPathOf(FirmwareFile, HostFirmware) || !HostPathOf(BaseDir, HostDir)) {
            // HostPathOf has named the drive that is missing.
            Ok = false;
        } else {
            std::string Msg;
            KofUtil::ShellOpenStr(Ansi::FromHostPath(*HostTool), "\"" + Ansi::FromHostPath(HostFirmware) + "\"",
                                  Ansi::FromHostPath(HostDir), this, Msg);
            if (Msg == "OK") {
                ReportStatus(3, "Starting \"TFDN_USB.exe\" with selected firmware file");
            } else {
                ReportStatus(2, "Error: Unable to start TFDN_USB.exe: " +
                                    (Msg.empty() ? std::string("the program could not be started") : Msg));
                Ok = false;
            }
        }
    }
    KofUtil::Delay(true, 3.0);
    return Ok;
}

bool TTovik::LoadFirmwareOverFtp(const std::string& FirmwareFile)
{
    ReportStatus(3, "Firmware download initiated");
    if (State().LinkTestMode)
        return true;
    const Link::TLinkState& L = State();
    std::filesystem::path HostFirmware;
    if (L.Connected && L.Transport && HostPathOf(FirmwareFile, HostFirmware) &&
        L.Transport->LoadNewFirmware(Ansi::FromHostPath(HostFirmware)))
        return true;
    ReportStatus(2, "Error: Firmware download to server failure");
    return false;
}
