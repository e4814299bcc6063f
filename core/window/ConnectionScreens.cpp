// The connection screens: the connection method and the FTP settings, each
// waiting for Continue while the window goes on working, then the save.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "ConnectionInput.h"
#include "ControlColours.h"
#include "CoreState.h"
#include "MessagePump.h"
#include "RichEditWithLinks.h"
#include "ScreenFields.h"

namespace {

void WaitForContinue()
{
    Core.AwaitingContinue = true;
    Pump::WaitUntil([] { return !Core.AwaitingContinue; });
}

}  // namespace

void TMainForm::AskCommsSettings()
{
    AskCommsMethod();
    if (ui->CommsSeln2->isChecked())
        AskFtpSettings();
    WriteIni();
}

void TMainForm::ShowSettingsHelp() { ShowHelpText(SettingsHelpText(Core.CommsFailed, ItemIndex(CommsItems(*ui)))); }

void TMainForm::UpdateSettingsHelp() { ShowSettingsHelp(); }

void TMainForm::UseIPAddress() { ui->ServerIDSeln0->setChecked(true); }

void TMainForm::UseServerName() { ui->ServerIDSeln1->setChecked(true); }

void TMainForm::DoContinue() { Core.AwaitingContinue = false; }

void TMainForm::AskCommsMethod()
{
    Ui::TMainForm& C = *ui;
    // The screen follows the script's progress styling.
    if (ProgressLabel1)
        SetFontColour(C.CommsSeln, FontColour(ProgressLabel1));
    C.CommsSeln->show();
    ShowSettingsHelp();
    C.ContinueButton->show();
    C.InstProgressBarPanel->hide();
    SetStayOnTop(true);
    WaitForContinue();
    C.HelpPanel->hide();
    C.CommsSeln->hide();
    C.ContinueButton->hide();
    SetStayOnTop(false);
}

void TMainForm::AskFtpSettings()
{
    Ui::TMainForm& C = *ui;
    if (ProgressLabel1) {
        const QColor Progress = FontColour(ProgressLabel1);
        for (QWidget* W : {static_cast<QWidget*>(C.FtpSettings), static_cast<QWidget*>(C.FtpLabel),
                           static_cast<QWidget*>(C.Label3), static_cast<QWidget*>(C.Label5),
                           static_cast<QWidget*>(C.Label4)})
            SetFontColour(W, Progress);
    }
    for (QLineEdit* Field : {C.IPA1, C.IPA2, C.IPA3, C.IPA4, C.port, C.UserName, C.Password})
        SetFontColour(Field, Qt::black);

    C.FtpSettings->show();
    SetStayOnTop(true);
    ShowHelpText(FtpSettingsHelpText);
    C.ContinueButton->show();
    for (;;) {
        WaitForContinue();
        TFtpInput In;
        const QLineEdit* const Address[] = {C.IPA1, C.IPA2, C.IPA3, C.IPA4};
        for (size_t I = 0; I < In.IPField.size(); ++I)
            In.IPField[I] = FieldText(Address[I]);
        In.ServerName = FieldText(C.ServerName);
        In.IDType = ItemIndex(ServerIDItems(C));
        In.Port = FieldText(C.port);
        if (const auto Target = CheckFtpInput(In)) {
            Core.FtpPort = Target->FtpPort;
            Core.FtpHost = Target->FtpHost;
            break;
        }
        // The hint's band is the help line's: it covers the help line while
        // it is up, so it can be read.
        C.FtpLabel->setText(Ansi::ToQString(InvalidFtpInputText));
        SetControlColour(C.FtpLabel, ControlColour(this));
        C.FtpLabel->raise();
        C.FtpLabel->show();
    }
    C.FtpLabel->hide();
    C.FtpSettings->hide();
    C.ContinueButton->hide();
    SetStayOnTop(false);
}
