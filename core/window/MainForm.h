#pragma once
// TMainForm, the installer's main window: built from its layout, placed by
// ArrangeMainWindow, and host of the installation run and its screens.

#include "MainWindowSize.h"
#include "ScriptHost.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class TTovik;
class TRichEditWithLinks;
class TDownloadHost;
class TDownloads;
namespace Ui {
class TMainForm;
}

class TMainForm : public QWidget, public TScriptHost {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    Ui::TMainForm* Controls() const { return ui.get(); }

    // Objects made at creation.
    TTovik* TovikWindow = nullptr;
    TRichEditWithLinks* Memo = nullptr;
    TRichEditWithLinks* ProgressLabel1 = nullptr;
    TRichEditWithLinks* HelpLabel = nullptr;
    QTimer* ShowMessageTimer = nullptr;
    // "LoadFiles:" and the internet condition; it owns the HTTP component,
    // which is released once, at wrap-up or abort.
    std::unique_ptr<TDownloads> Downloads;
    // Empty when the guarded steps of the creation succeeded.
    std::string CreateError;

    // The installation run starts at the window's first activation once the
    // program has given its own file and command line (the arguments after
    // the program's name). Without this call the window never starts one.
    void EnableInstallRun(const std::string& ProgramFile, const std::vector<std::string>& Arguments);

    // Layout and splash screen.
    void ArrangeMainWindow();
    bool ShowSplash();
    void ClickStart();
    // The part of the screen the window may take.
    TWindowBounds WorkArea() const;
    // Stay-on-top style while a screen waits for the user.
    void SetStayOnTop(bool OnTop);

    // Message display.
    void ShowMsg(int Level, const std::string& Text) override;
    // Align: how the text stands in the progress area while it is shown;
    // Keep leaves the area's alignment as it is.
    enum class TTextAlign { Keep, Centred, Left };
    void ShowTimedText(const std::string& Text, bool Force, double Seconds, TTextAlign Align = TTextAlign::Keep);
    void ShowHelpText(const std::string& Text) override;
    void UpdateProgress(int Step);
    void ApplyF2Toggle() override;
    void DoKeyPress(int Key);
    void DoShowMainMsg();
    void DoShowHelpMsg();
    void ShowTimeComplete();

    // The installation run; runs once per program start.
    void DoInstall();
    void InitInstallState();
    void DoActions();

    // Wrap-up, closing and abort.
    void WrapUp();
    void ShutDown(bool& CanClose);
    void DoWrapUp();
    // The program is asked to end from outside (a signal): the log is
    // written as it stands and the program ends, as a close of the window.
    void EndOnSignal(const std::string& Signal);
    void DoClose();
    void DoAbort();
    void DoReturn();

    // Result text and installation log.
    void ShowTextFile(const std::string& FileName);
    void SaveLogFile(const std::string& Folder);
    void Memo1HyperlinkClicked(const std::string& Link);
    void ProgressLabelHyperlinkClicked(const std::string& Link);
    void HelpLabelHyperlinkClicked(const std::string& Link);

    // Settings file, connection screens, script chooser.
    bool ReadIni();
    void WriteIni();
    // The program's folder + "Quillon.ini"; empty for a window that was given
    // no program file (EnableInstallRun), which then keeps no settings.
    std::string SettingsFile() const;
    // The port the connection uses and the settings keep: the port field's
    // text, or the stored text while the field still shows what it gave.
    std::string PortText() const;
    void AskCommsSettings();
    void AskCommsMethod();
    void AskFtpSettings();
    void ShowSettingsHelp();
    void UpdateSettingsHelp();
    void UseIPAddress();
    void UseServerName();
    void DoContinue();
    std::string ChooseCfgFile();
    void ChooseFile();

    // Yes/No buttons.
    void ChooseYes();
    void ChooseNo();

    // What the script engine needs of the window (TScriptHost).
    void HandleMessages() override;
    void Delay(double Seconds) override;
    void ShowProgressBarPanel() override;
    void ShowDemoLabel(const std::string& Caption) override;
    void SetCfgFileHelp(const std::string& Text) override;
    void SetTitle(const std::string& Title) override;
    void SetBackgroundColour(const std::string& Statement) override;
    void SetStyleColour(TStyleColour Which, uint32_t Colour) override;
    void SetStyleFontSize(TStyleFont Which, int Size) override;
    void SetWindowWidth(int Pixels) override;
    void ScriptCopyFile(const std::string& Argument) override;
    void ScriptDeleteFile(const std::string& Argument) override;
    void ScriptMkDir(const std::string& Argument) override;
    void ScriptRmDir(const std::string& Argument) override;
    void ScriptLoadFirmware(const std::string& Argument) override;
    bool TargetExists(const std::string& Path, const std::string& Help) override;
    bool AskYesNo(const std::string& Question, const std::string& Help) override;
    bool InternetConnectionAnswers(const std::string& Url) override;
    bool DownloadWithRetry(const std::string& Argument) override;
    void ClearSourceDir() override;
    void CleanMainDir() override;
    bool ResetZivod() override;
    bool ReceiverUnanswered() override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void CreateDownloads();
    void DoResize();
    void ApplyLayoutFonts();
    // The statement table as the script's early part (the switches act).
    void RunEarlyPart();
    bool ReadScript(const std::string& FileName);
    void ConnectToZivod(bool SettingsFound);
    void AbortInstall();
    void ReleaseHttpComponent();
    void OpenLink(const std::string& Link);
    // Writes the installation log to FileName (8-bit); false with the reason.
    bool WriteLogFile(const std::string& FileName, const std::string& Line0, const std::string& Line1,
                      std::string& Error);

    std::unique_ptr<Ui::TMainForm> ui;
    // The form's side of the downloads; the destructor ends Downloads first.
    std::unique_ptr<TDownloadHost> DownloadsHost;
    // The transfer log window has been on screen in this run.
    bool LogWindowShown = false;
    bool InstallRunEnabled = false;
    std::string ProgramFile;
    std::vector<std::string> Arguments;
    // The last text about a log file that could not be written as named.
    std::string LastLogFileReport;
    // The port as the settings file stored it, and what the port field
    // showed of it.
    std::optional<std::string> StoredPort;
    std::string StoredPortShown;
    // The stored password value that could not be opened, if any.
    std::string UnopenedPassword;
};

// Windows virtual-key codes of the two keys the installer reacts to.
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
