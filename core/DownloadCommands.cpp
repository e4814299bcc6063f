// Placeholder until the downloads are in place: "LoadFiles:" fails with a
// level-2 text, and the internet condition is false without a request.
#include "MainForm.h"

#include "CoreState.h"

bool TMainForm::DownloadWithRetry(const std::string& Argument)
{
    ShowMsg(2, "Error: Downloads are not available in this build (" + Argument + ")");
    Core.InstallFailed = true;
    return false;
}

bool TMainForm::InternetConnectionAnswers(const std::string&) { return false; }
