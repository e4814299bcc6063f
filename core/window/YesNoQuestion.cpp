// The yes/no question of "UserConditional:" and its two buttons.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "MessagePump.h"
#include "RichEditWithLinks.h"
#include "TextRoutines.h"

bool TMainForm::AskYesNo(const std::string& Question, const std::string& Help)
{
    ShowMsg(1, Question);
    ShowHelpText(Help);
    ShowMsg(4, "Waiting for answer to \"" + Question + "\"");
    // Cleared before the buttons appear, so the answer to an earlier question cannot end the wait
    // below at once.
    Core.UserAnswered = false;
    // A question of the early part waits for the Start click.
    if (!ui->StartLabel->isHidden())
        Pump::WaitUntil([this] { return ui->StartLabel->isHidden(); });
    ui->YesButton->show();
    ui->NoButton->show();
    if (HelpLabel && !HelpLabel->isHidden())
        ui->HelpPanel->show();
    SetStayOnTop(true);
    // The caller is held here while events are still handled; ChooseYes and ChooseNo set the
    // awaited flag through Answer.
    Pump::WaitUntil([] { return Core.UserAnswered; });
    ui->HelpPanel->hide();
    ui->YesButton->hide();
    ui->NoButton->hide();
    SetStayOnTop(false);
    ShowMsg(4, "Answer to \"" + Question + (Core.UserAnswer ? "\": Yes" : "\": No"));
    return Core.UserAnswer;
}

namespace {

void Answer(TMainForm& Form, bool Yes)
{
    Core.UserAnswered = true;
    Core.UserAnswer = Yes;
    Core.MessageTimeUp = true;
    // For the simulate question in Demo mode the earlier text, Core.PreviousText, is put back as
    // the message; any other answer shows an empty text instead.
    if (Text::StartsWith(Core.CurrentMessage, "Do you want to simulate") && Core.CommsMode == TConnectionMode::Demo)
        Form.ShowMsg(1, Core.PreviousText);
    else
        Form.ShowTimedText("", false, 0.01);
    Form.Controls()->HelpPanel->hide();
}

}  // namespace

void TMainForm::ChooseYes() { Answer(*this, true); }
void TMainForm::ChooseNo() { Answer(*this, false); }
