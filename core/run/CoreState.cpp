#include "CoreState.h"

TCoreState Core;

void ResetCoreState() { Core = TCoreState(); }

void StartInstallSettings(const std::string& LogFolder)
{
    static const TCoreState Start;
    Core.CommsMode = Start.CommsMode;
    Core.SuccessMsg = Start.SuccessMsg;
    Core.FailMsg = Start.FailMsg;
    Core.LogDir = LogFolder;
    Core.SuccessTxtFile = Start.SuccessTxtFile;
    Core.ErrorTxtFile = Start.ErrorTxtFile;
    Core.AllowExtraCfg = Start.AllowExtraCfg;
    Core.MessageTimeUp = Start.MessageTimeUp;
    Core.MsgTime = Start.MsgTime;
    Core.DisplayProgress = Start.DisplayProgress;
    Core.TestMode = Start.TestMode;
}
