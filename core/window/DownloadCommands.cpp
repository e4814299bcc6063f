// "LoadFiles:" and "InternetConnectionConditional:" through the form's one
// TDownloads, and what the downloads need of the window.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "DownloadHost.h"
#include "Downloads.h"

namespace {

class TFormDownloadHost final : public TDownloadHost {
public:
    explicit TFormDownloadHost(TMainForm& F) : Form(F) {}

    std::string InstallDir() const override { return Core.InstallDir; }
    bool DisplayProgress() const override { return Core.DisplayProgress; }
    void SetInstallFailed() override { Core.InstallFailed = true; }

    void ShowMsg(int Level, const std::string& Text) override { Form.ShowMsg(Level, Text); }
    void ShowHelpText(const std::string& Text) override { Form.ShowHelpText(Text); }
    void UpdateProgress(int Step) override { Form.UpdateProgress(Step); }

    // The panels' own visibility: the window itself may not be shown yet.
    bool ProgressPanelVisible() const override { return !Form.Controls()->ProgressPanel->isHidden(); }
    void SetProgressPanelVisible(bool Visible) override { Form.Controls()->ProgressPanel->setVisible(Visible); }
    bool StartLabelVisible() const override { return !Form.Controls()->StartLabel->isHidden(); }
    void HideHelpPanel() override { Form.Controls()->HelpPanel->hide(); }

private:
    TMainForm& Form;
};

}  // namespace

void TMainForm::CreateDownloads()
{
    DownloadsHost = std::make_unique<TFormDownloadHost>(*this);
    Downloads = std::make_unique<TDownloads>(*DownloadsHost);
}

bool TMainForm::DownloadWithRetry(const std::string& Argument) { return Downloads->DownloadWithRetry(Argument); }

// The URL still holds a "{POST}" marker; the request takes it out.
bool TMainForm::InternetConnectionAnswers(const std::string& Url)
{
    return Downloads->InternetConnectionConditional(Url);
}
