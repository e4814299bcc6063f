#pragma once
// What the whole-installation runs over USB and over FTP share: the package
// (tests/packages/link-install, in normal or in test mode), the log lines its
// script must leave, and the check that every plug-in reached the receiver
// byte for byte.

#include "PackageCases.h"
#include "UsbStandIn.h"

#include <string>
#include <vector>

namespace LinkInstall {

// The plug-ins the script's wildcard copies, in the order it copies them.
const std::vector<std::string>& PlugIns();

using TLines = std::vector<std::string>;

// A package of tests/packages with its result texts and settings file; in
// test mode its script begins with "UseTestMode".
TestSupport::TPackage Package(const std::string& Case, const TestSupport::TLocalSettings& Settings, bool TestMode);

// The installation package (tests/packages/link-install) with a large binary
// plug-in added.
TestSupport::TPackage InstallPackage(const TestSupport::TLocalSettings& Settings, bool TestMode);

// The installation script's log lines, in order, for a run in the package
// folder.
TLines ScriptLog(const std::string& Folder, bool TestMode);

TLines Join(std::initializer_list<TLines> Parts);

// Every plug-in of the package stands in HostFolder with its exact bytes, and
// nothing else does (no temporary file, no file the wildcard does not match).
void ExpectPlugIns(const TestSupport::TPackageRun& Run, const std::string& HostFolder);

// Options for a run over USB: XP.dll and Vista.dll beside the program, the
// stand-in's disk, trace and control file in its environment.
TestSupport::TRunOptions OverUsb(const TestSupport::TUsbStandIn& StandIn, const std::string& Autopilot);

// Fails the test when Text holds Secret.
void ExpectNotIn(const std::string& Where, const std::string& Text, const std::string& Secret);

}  // namespace LinkInstall
