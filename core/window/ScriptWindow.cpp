// The window side of the script engine: the parts of the main window that
// statements change, and the calls that reach the receiver.
#include "MainForm.h"

#include "FileCommands.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "KofUtil.h"
#include "MessagePump.h"
#include "Tovik.h"
#include "WindowGeometry.h"

void TMainForm::HandleMessages() { Pump::HandleMessages(); }

void TMainForm::Delay(double Seconds) { KofUtil::Delay(true, Seconds); }

void TMainForm::ShowProgressBarPanel()
{
    if (ui->StartLabel->isHidden())
        ui->InstProgressBarPanel->show();
}

void TMainForm::ShowDemoLabel(const std::string& Caption)
{
    QLabel* Label = ui->DemoLabel;
    if (!Caption.empty()) {
        Label->setText(Ansi::ToQString(Caption));
        Label->adjustSize();
    }
    Label->move((Geometry::OuterWidth(this) - Label->width()) / 2, Label->y());
    Label->show();
}

void TMainForm::SetCfgFileHelp(const std::string& Text) { ui->CfgFileHelp->setText(Ansi::ToQString(Text)); }

bool TMainForm::ResetZivod()
{
    if (!FileCommands::ReceiverReady(*TovikWindow, *this))
        return false;
    return TovikWindow->ResetZivod();
}

bool TMainForm::ReceiverUnanswered() { return TovikWindow->TakeUnanswered(); }
