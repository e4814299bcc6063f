#pragma once
// A whole installation run inside the test's own process, on the real main
// window: the package folder is also the program's own folder, and the
// autopilot answers the screens. For tests that link quillon_core.

#include "MainForm.h"
#include "PackageRun.h"
#include "TestAutopilot.h"
#include "TestSupport.h"
#include "Tovik.h"
#include "ui_MainForm.h"

#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace TestSupport {

struct TInstallRun {
    // Settings: the text of "Quillon.ini"; empty for none.
    explicit TInstallRun(const std::string& Script, const std::string& Settings = "")
    {
        WriteFile(Dir.File("Installer.cfg"), Script);
        WriteFile(Dir.File("Install Success.txt"), "Installed\r\n");
        WriteFile(Dir.File("Install Error.txt"), "Not installed\r\n");
        if (!Settings.empty())
            WriteFile(Dir.File("Quillon.ini"), Settings);
        Form.EnableInstallRun(Dir.File("Quillon"), {});
    }

    // Runs to the wrap-up. A run that waits on a screen nobody answers would
    // never come back: the watchdog then ends the test with what stood open.
    bool Run(const std::string& Actions)
    {
        new TTestAutopilot(&Form, Actions);
        QTimer::singleShot(120000, &Form, [this] {
            const Ui::TMainForm& C = *Form.Controls();
            std::fprintf(stderr, "the run did not end; method screen %s, FTP screen %s, script choice %s\n",
                         C.CommsSeln->isHidden() ? "hidden" : "shown", C.FtpSettings->isHidden() ? "hidden" : "shown",
                         C.CfgSeln->isHidden() ? "hidden" : "shown");
            for (const std::string& Line : Log())
                std::fprintf(stderr, "  log: %s\n", Line.c_str());
            std::abort();
        });
        Form.show();
        return QTest::qWaitFor([this] { return !Form.Controls()->CloseButton->isHidden(); }, 120000);
    }

    const std::vector<std::string>& Log() const { return Form.TovikWindow->LogLines(); }
    bool Logged(const std::string& Part) const { return FindLine(Log(), Part) >= 0; }

    TTempDir Dir;
    TMainForm Form;
};

}  // namespace TestSupport
