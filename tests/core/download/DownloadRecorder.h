/*
 * Lets tests drive the download code without a window and see what it told its host. The recording
 * host answers questions from public fields that a test sets beforehand, and keeps the results,
 * such as failure, progress steps and help texts, in others that the test reads afterwards. The
 * fixture forces the online answer, starts the server, makes the install folder and only then
 * builds the downloads object on the host. Teardown takes back the probe, which the whole process
 * shares.
 */
#pragma once
// A download host that records what the downloads show, and a fixture with
// an install folder, the test HTTP server and the online test set to "online".

#include "DownloadHost.h"
#include "Downloads.h"
#include "HttpTestServer.h"
#include "MessageRecorder.h"
#include "OnlineTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TRecordingHost : public TDownloadHost, public TMessageLog {
public:
    std::string Dir;
    bool Display = false;
    bool Failed = false;
    bool PanelVisible = false;
    bool StartLabel = false;
    int Progress = 0;
    int HelpPanelHides = 0;
    std::vector<std::string> HelpTexts;
    // Called with each help text, after it is recorded.
    std::function<void(const std::string&)> OnHelpText;

    std::string InstallDir() const override { return Dir; }
    bool DisplayProgress() const override { return Display; }
    void SetInstallFailed() override { Failed = true; }
    void ShowMsg(int Level, const std::string& Text) override { Record(Level, Text); }
    void ShowHelpText(const std::string& Text) override
    {
        HelpTexts.push_back(Text);
        if (OnHelpText)
            OnHelpText(Text);
    }
    // Sums the steps, so a test can compare one number: 3 packets of 1 and a stored file of 5
    // leave 8.
    void UpdateProgress(int Step) override { Progress += Step; }
    bool ProgressPanelVisible() const override { return PanelVisible; }
    void SetProgressPanelVisible(bool Visible) override { PanelVisible = Visible; }
    bool StartLabelVisible() const override { return StartLabel; }
    void HideHelpPanel() override { ++HelpPanelHides; }
};

class TDownloadFixture : public ::testing::Test {
protected:
    TestSupport::TTempDir Root;
    std::unique_ptr<TestSupport::THttpTestServer> Server;
    TRecordingHost Host;
    std::unique_ptr<TDownloads> Downloads;

    void SetUp() override
    {
        Online::SetProbe([] { return true; });
        Server = std::make_unique<TestSupport::THttpTestServer>();
        Host.Dir = Root.Folder() + "install/";
        std::filesystem::create_directories(Host.Dir);
        Downloads = std::make_unique<TDownloads>(Host);
    }
    void TearDown() override
    {
        // Goes first, while the host it was built on still exists.
        Downloads.reset();
        Online::SetProbe(nullptr);
    }

    std::string Url(const std::string& Path) const { return Server->Url(Path); }
    std::string Installed(const std::string& Name) const { return Host.Dir + Name; }
};
