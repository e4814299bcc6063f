// The installation run: folders and command line, settings, splash screen,
// the main script with its early part, the Start step, an extra script, the
// compile, the connection and the statements, then the wrap-up.

#include "MainForm.h"

#include "ui_MainForm.h"

#include "ConnectionInput.h"
#include "CoreState.h"
#include "HostPaths.h"
#include "MessagePump.h"
#include "ScreenFields.h"
#include "ScriptCompiler.h"
#include "ScriptEngine.h"
#include "ScriptReader.h"
#include "Settings.h"
#include "StartupFolders.h"
#include "TextRoutines.h"
#include "Tovik.h"
#include "WindowGeometry.h"

#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace {

bool MakeCurrent(const std::string& Dir)
{
    const auto Host = HostPaths::ToHost(Dir);
    std::error_code Ec;
    if (!Host)
        return false;
    std::filesystem::current_path(*Host, Ec);
    return !Ec;
}

}  // namespace

void TMainForm::EnableInstallRun(const std::string& Program, const std::vector<std::string>& Args)
{
    ProgramFile = Program;
    Arguments = Args;
    InstallRunEnabled = true;
}

void TMainForm::InitInstallState()
{
    StartInstallSettings(ProgramFolder(ProgramFile));
    ShowMessageTimer->stop();
}

void TMainForm::DoActions() { TScriptEngine(*this).DoActions(); }

void TMainForm::RunEarlyPart()
{
    Core.EarlyPartRunning = true;
    DoActions();
    Core.EarlyPartRunning = false;
}

bool TMainForm::ReadScript(const std::string& FileName)
{
    return ReadConfigFile(FileName, *this, [this] { RunEarlyPart(); });
}

void TMainForm::DoInstall()
{
    if (!InstallRunEnabled || Core.InstallStarted || !Core.FormReady)
        return;
    Core.CommsFailed = false;
    Core.FinalCleanUp = false;
    Core.MessageTimeUp = true;
    Core.InstallStarted = true;
    Core.Aborting = false;

    Core.InstallDir = InstallFolderFor(ProgramFolder(ProgramFile), Arguments);
    TovikWindow->SetInstallDir(Core.InstallDir);
    if (!MakeCurrent(Core.InstallDir))
        ShowMsg(4, "IO failure while changing directory to " + Core.InstallDir);

    InitInstallState();
    const bool SettingsFound = ReadIni();
    Pump::HandleMessages();
    const int Left = Geometry::OuterLeft(this), Top = Geometry::OuterTop(this);
    const int W = Geometry::OuterWidth(this), H = Geometry::OuterHeight(this);
    Core.MainWindowCentre = {Left + W / 2, Top + H / 2};
    Core.MainWindowBounds = {Left, Top, W, H};

    if (HostPaths::FileExists("Splash.jpg") && ShowSplash()) {
        ui->StartLabel->show();
        ui->ProgressPanel->hide();
    } else {
        ArrangeMainWindow();
    }

    // The main script; a line with "#:" runs the early part while it is read.
    const std::string MainScript = MainScriptFor(Arguments, Core.InstallDir);
    for (TScriptLine& L : Core.ScriptLines)
        L = TScriptLine();
    Core.StatementCount = 0;
    Core.FirstLoad = true;
    const bool ReadOk = ReadScript(MainScript);
    if (Core.EarlyPartDone && Core.InstallFailed) {
        WrapUp();
        return;
    }
    Core.InstallFailed = !ReadOk;
    if (!Core.EarlyPartDone && !ReadOk) {
        // A script that failed its read runs nothing of it.
        WrapUp();
        return;
    }
    if (!Core.EarlyPartDone) {
        // No line with "#:": the whole script is the early part.
        if (CompileConditionals(*this))
            RunEarlyPart();
        else
            Core.InstallFailed = true;
        if (Core.InstallFailed) {
            WrapUp();
            return;
        }
        Core.StatementCount = 0;
        Core.EarlyPartDone = true;
    }
    Core.FirstLoad = false;

    // The Start step: the splash screen waits for its click.
    Pump::WaitUntil([this] { return ui->StartLabel->isHidden(); });

    if (!Core.InstallFailed && Core.AllowExtraCfg) {
        const std::string Name = ChooseCfgFile();
        if (Name.empty()) {
            Core.InstallFailed = true;
            ShowMsg(2, "Error: Extra \".cfg\" files expected but not found");
        } else {
            Core.InstallFailed = !ReadScript(Name);
        }
    }
    if (!Core.InstallFailed)
        Core.InstallFailed = !CompileConditionals(*this);
    if (Core.InstallFailed) {
        WrapUp();
        return;
    }

    ApplyF2Toggle();
    if (Core.ReceiverNeeded)
        ConnectToZivod(SettingsFound);

    Pump::HandleMessages();
    DoActions();
    ui->InstProgressBarPanel->hide();
    TovikWindow->AddLogLine(1, Core.InstallFailed ? Core.FailMsg : Core.SuccessMsg);
    WrapUp();
}

void TMainForm::ConnectToZivod(bool SettingsFound)
{
    ShowMsg(1, "");
    if (!SettingsFound)
        AskCommsSettings();
    Pump::HandleMessages();
    ShowMsg(1, "Trying to establish communication with Zivod");
    if (!MakeCurrent(Core.InstallDir))
        ShowMsg(4, "IO failure changing current directory to " + Core.InstallDir);

    // Repeated until it succeeds; only the abort question ends it otherwise.
    for (;;) {
        // The port as written, never cut to another one; a text that is no
        // number gives 0. The link refuses a port outside 1 to 65535 before
        // any traffic, as a failed log-on.
        const std::string Port = PortText();
        Core.FtpPort = PortNumber(Port);
        if (ui->ServerIDSeln0->isChecked()) {
            const QLineEdit* const Parts[] = {ui->IPA1, ui->IPA2, ui->IPA3, ui->IPA4};
            Core.FtpHost.clear();
            for (const QLineEdit* Part : Parts)
                Core.FtpHost += (Part == Parts[0] ? "" : ".") + MaskedFieldValue(FieldText(Part));
        } else {
            Core.FtpHost = FieldText(ui->ServerName);
        }
        if (Core.CommsMode != TConnectionMode::Demo) {
            switch (ItemIndex(CommsItems(*ui))) {
            case 0:
                Core.UseVistaDll = false;
                Core.CommsMode = TConnectionMode::Usb;
                break;
            case 1:
                Core.UseVistaDll = true;
                Core.CommsMode = TConnectionMode::Usb;
                break;
            case 2: Core.CommsMode = TConnectionMode::Ftp; break;
            default: break;
            }
        }
        if (Core.CommsMode == TConnectionMode::Ftp && !IsUsablePort(Port))
            ShowMsg(2, UnusablePortText(Port));
        if (Core.CommsMode == TConnectionMode::Ftp && !UnopenedPassword.empty() && FieldText(ui->Password).empty())
            ShowMsg(4, UnopenedPasswordText);
        const bool Ok = TovikWindow->Connect(Core.CommsMode, Core.TestMode, Core.FtpHost, FieldText(ui->UserName),
                                             FieldText(ui->Password), Core.FtpPort, Core.UseVistaDll, 60);
        Core.CommsFailed = !Ok;
        if (Ok)
            break;
        ShowMsg(1, "");
        AskCommsSettings();
        ShowMsg(1, "Trying to establish communication with Zivod");
        ShowHelpText("");
    }
    ShowMsg(1, "Successfully connected to Zivod");
    ShowHelpText("");
}
