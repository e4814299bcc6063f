// The message display: every core text is logged by level and shown in the
// progress area for its minimum time; the help line, the progress bar and the
// F1 and F2 keys.

#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "MessagePump.h"
#include "RichEditWithLinks.h"
#include "TextRoutines.h"
#include "Tovik.h"

#include <QTimer>

#include <cmath>

void TMainForm::ShowMsg(int Level, const std::string& Message)
{
    if (Level < 1 || Level > 4)
        return;
    // A copy: callers pass the display's own state (PreviousText), which
    // showing the text changes.
    const std::string Text = Message;
    TovikWindow->AddLogLine(Level, Text);
    // After an abort has released the views the text is only logged.
    if (!ProgressLabel1)
        return;
    switch (Level) {
    case 1:
        ShowTimedText(Text, true, Core.MsgTime, TTextAlign::Centred);
        Core.CurrentMessage = Text;
        break;
    case 2: ShowTimedText(Text, true, 5.0, TTextAlign::Centred); break;
    case 3:
        if (Core.DisplayProgress)
            ShowTimedText(Core.CurrentMessage + ":\r\n   " + Text, true, Core.MsgTime, TTextAlign::Left);
        break;
    default: break;
    }
}

void TMainForm::ShowTimedText(const std::string& Shown, bool Force, double Seconds, TTextAlign Align)
{
    const std::string Text = Shown;
    if (Seconds == 0 || (!Force && !Core.DisplayProgress) || !ProgressLabel1) {
        Core.MessageTimeUp = true;
        return;
    }
    Pump::WaitUntil([] { return Core.MessageTimeUp; });

    ShowMessageTimer->stop();
    Core.MessageTimeUp = false;
    const double Ms = std::round(Seconds * 1000.0 + 50.0);
    ShowMessageTimer->setInterval(Ms > 2.0e9 ? 2000000000 : static_cast<int>(Ms));
    ShowMessageTimer->start();
    Pump::HandleMessages();

    if (ui->StartLabel->isHidden()) {
        ui->ProgressPanel->show();
        ProgressLabel1->show();
    }
    Core.PreviousText = ProgressLabel1->FirstLine();
    ProgressLabel1->ClearText();
    // Aligned only now: the text on display keeps its own alignment for the
    // whole of its time.
    if (Align != TTextAlign::Keep)
        ProgressLabel1->SetCentred(Align == TTextAlign::Centred);
    ProgressLabel1->AddLine(Text);
    ui->HelpPanel->hide();
    Pump::HandleMessages();
}

void TMainForm::ShowTimeComplete()
{
    Core.MessageTimeUp = true;
    ShowMessageTimer->stop();
}

void TMainForm::ShowHelpText(const std::string& Text)
{
    if (!HelpLabel)
        return;
    if (Text.empty()) {
        HelpLabel->hide();
        return;
    }
    if (ui->StartLabel->isHidden())
        ui->HelpPanel->show();
    HelpLabel->ClearText();
    HelpLabel->AddLine("");
    HelpLabel->AddLine(Text);
    HelpLabel->show();
    HelpLabel->FitBelowEmptyFirstLine();
    Pump::HandleMessages();
    // The text begins after the empty first line and its line break.
    for (const TLinkRun& Run : FindLinkRuns(Text, "http"))
        HelpLabel->MarkLink(1 + Run.Start, Run.Length);
    HelpLabel->ResetCaret();
}

void TMainForm::UpdateProgress(int Step)
{
    const bool Screen = !ui->ContinueButton->isHidden() || !ui->CfgSeln->isHidden() ||
                        !ui->StartLabel->isHidden();
    ui->InstProgressBarPanel->setVisible(!Screen);
    Core.ProgressPosition += Step;
    if (Core.ProgressPosition > 100)
        Core.ProgressPosition = 0;
    ui->InstProgressBar1->setValue(Core.ProgressPosition);
}

void TMainForm::DoKeyPress(int Key)
{
    if (Key == VK_F2) {
        Core.F2Pending = true;
        ShowMsg(3, "F2 key pressed");
        ShowHelpText("F2 key press recognised - will be implemented on completion of current action");
    } else if (Key == VK_F1) {
        ShowMsg(3, "F1 key pressed");
        const TWindowBounds& B = Core.LogWindowBounds;
        TovikWindow->ShowLog(true, B.Left, B.Top, B.Width, B.Height);
    }
}

void TMainForm::ApplyF2Toggle()
{
    if (!Core.F2Pending)
        return;
    Core.F2Pending = false;
    Core.DisplayProgress = !Core.DisplayProgress;
    ShowMsg(1, Core.CurrentMessage);
    ShowHelpText("");
}

void TMainForm::DoShowMainMsg()
{
    if (!ProgressLabel1)
        return;
    const std::string& Msg = TovikWindow->MainMsg;
    const int Level = !Msg.empty() && Msg[0] >= '0' && Msg[0] <= '9' ? Msg[0] - '0' : 0;
    const std::string Shown = Text::Trim(Msg.size() > 2 ? Msg.substr(2) : std::string());

    switch (Level) {
    case 1:
        UpdateProgress(5);
        ShowTimedText(Shown, true, Core.MsgTime, TTextAlign::Centred);
        break;
    case 2:
        UpdateProgress(5);
        ShowTimedText(Shown, true, 5.0, TTextAlign::Centred);
        break;
    case 3:
        UpdateProgress(5);
        // Left-aligned as every step text; a step text that is not shown
        // leaves the text on display as it stands.
        if (Core.DisplayProgress)
            ShowTimedText(Core.CurrentMessage + ":\r\n\t" + Shown, true, Core.MsgTime, TTextAlign::Left);
        break;
    case 4: UpdateProgress(5); break;
    default: break;
    }
}

void TMainForm::DoShowHelpMsg()
{
    if (Core.DisplayProgress)
        ShowHelpText(TovikWindow->HelpMsg);
}
