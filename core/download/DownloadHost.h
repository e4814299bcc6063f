#pragma once
// What the downloads need of the main window. The main window implements it;
// tests implement it with a recorder.

#include <string>

class TDownloadHost {
public:
    virtual ~TDownloadHost() = default;

    // The install folder with its trailing separator.
    virtual std::string InstallDir() const = 0;
    // The detail display is on: percentages go to the help line.
    virtual bool DisplayProgress() const = 0;
    virtual void SetInstallFailed() = 0;

    virtual void ShowMsg(int Level, const std::string& Text) = 0;
    // An empty text clears the help line.
    virtual void ShowHelpText(const std::string& Text) = 0;
    virtual void UpdateProgress(int Step) = 0;

    virtual bool ProgressPanelVisible() const = 0;
    virtual void SetProgressPanelVisible(bool Visible) = 0;
    // The splash screen's Start label is showing.
    virtual bool StartLabelVisible() const = 0;
    virtual void HideHelpPanel() = 0;
};
