#pragma once
// The installer core's run state: one instance, under the names the rest of
// the core uses, so a test can reset it between cases.

#include <array>
#include <string>

struct TCoreState {
    // Start-up and the installation run.
    bool InstallStarted = false;
    bool FormReady = false;
    std::string InstallDir;
    std::string LogDir;
    bool InstallFailed = false;
    bool CommsFailed = false;
    bool Aborting = false;
    int CommsMode = 1;
    bool UseVistaDll = false;
    bool TestMode = false;

    // Message display.
    double MsgTime = 2.0;
    bool DisplayProgress = false;
    std::string CurrentMessage;
    std::string PreviousText;
    bool MessageTimeUp = true;
    bool F2Pending = false;
    int ProgressPosition = 0;

    // Window places: left, top, width, height of the transfer log window for
    // F1; the main window's bounds and centre for the splash screen.
    std::array<int, 4> LogWindowBounds{0, 0, 700, 465};
    std::array<int, 4> MainWindowBounds{0, 0, 700, 465};
    std::array<int, 2> MainWindowCentre{350, 232};
};

extern TCoreState Core;

// Back to the values the program starts with.
void ResetCoreState();
