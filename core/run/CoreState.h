#pragma once
// The installer core's run state: one instance, under the names the rest of
// the core uses, so a test can reset it between cases.

#include "ConnectionMode.h"
#include "WindowBounds.h"

#include <array>
#include <string>

// The fixed tables of the script engine. They are bounds: no index ever
// passes them, whatever the script holds.
constexpr int MaxScriptLines = 1000;
constexpr int MaxStatements = 1200;
constexpr int MaxNesting = 10;

// A script line or a statement slot with the line of the file it came from
// (0 for a slot the compiler wrote), so a script error can name its line.
struct TScriptLine {
    std::string Text;
    int Line = 0;
    // A jump the compiler wrote; only these are obeyed.
    bool Jump = false;
};

struct TCoreState {
    // Start-up and the installation run.
    bool InstallStarted = false;
    bool FormReady = false;
    std::string InstallDir;
    std::string LogDir;
    bool InstallFailed = false;
    bool CommsFailed = false;
    bool Aborting = false;
    TConnectionMode CommsMode = TConnectionMode::Usb;
    bool UseVistaDll = false;
    bool TestMode = false;
    std::string FtpHost;
    int FtpPort = 0;
    bool AllowExtraCfg = false;
    bool FinalCleanUp = false;
    std::string SuccessMsg = "Completed satisfactorily";
    std::string FailMsg = "Sorry - not completed satisfactorily";
    std::string SuccessTxtFile = "Install Success.txt";
    std::string ErrorTxtFile = "Install Error.txt";

    // The script read last (numbered from 1; entry 0 is never used), its
    // statement table and the reader's flags.
    std::array<TScriptLine, MaxScriptLines + 1> ScriptLines;
    std::array<TScriptLine, MaxStatements + 1> Statements;
    int StatementCount = 0;
    std::string ScriptFile;
    bool FirstLoad = false;
    bool EarlyPartDone = false;
    bool ReceiverNeeded = false;
    // The statement table being run is the script's early part: only there
    // do the demo and test switches act.
    bool EarlyPartRunning = false;

    // Yes/No questions.
    bool UserAnswered = false;
    bool UserAnswer = false;
    // A connection screen waits for its Continue click.
    bool AwaitingContinue = false;
    // The script choice has been confirmed.
    bool CfgChosen = false;

    // Message display.
    double MsgTime = 2.0;
    bool DisplayProgress = false;
    std::string CurrentMessage;
    std::string PreviousText;
    bool MessageTimeUp = true;
    bool F2Pending = false;
    int ProgressPosition = 0;

    // Window places: the transfer log window's for F1; the main window's
    // bounds and centre for the splash screen.
    TWindowBounds LogWindowBounds = DefaultWindowBounds;
    TWindowBounds MainWindowBounds = DefaultWindowBounds;
    TWindowCentre MainWindowCentre{350, 232};
};

extern TCoreState Core;

// Back to the values the program starts with.
void ResetCoreState();

// The settings the script's keywords change, and the message display's
// clock, back to the values an installation starts with: the initialisers
// above are their one home. The log goes to LogFolder.
void StartInstallSettings(const std::string& LogFolder);
