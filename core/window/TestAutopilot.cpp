/*
 * Feeds queued text actions to the main form, strictly in order. The constructor splits the action
 * list and checks each piece as it queues it; a 20 ms timer then offers the front action to
 * TryApply. TryApply either finds its target not ready, which leaves the action for the next tick,
 * or carries it out and lets it leave the queue. Clicks, key presses and edits are posted as
 * zero-delay single shots, so they run after the tick has returned.
 */
#include "TestAutopilot.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "MainForm.h"
#include "OnlineTest.h"
#include "TextRoutines.h"
#include "Tovik.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

TTestAutopilot::TTestAutopilot(TMainForm* F, const std::string& Actions) : QObject(F), Form(F)
{
    std::string Item;
    // The added ";" ends the last item, so no flush is needed after the loop: "start; yes" gives
    // "start" and "yes". Pieces that are empty after trimming, as from ";;", are dropped.
    for (char C : Actions + ";") {
        if (C == ';' || C == '\n') {
            Item = Text::Trim(Item);
            if (!Item.empty())
                Add(Item);
            Item.clear();
        } else {
            Item.push_back(C);
        }
    }
    // The timer is a child of this object and this object a child of the form, so Qt deletes both
    // with the form.
    Timer = new QTimer(this);
    Timer->setInterval(20);
    connect(Timer, &QTimer::timeout, this, &TTestAutopilot::Tick);
    Timer->start();
}

TTestAutopilot* TTestAutopilot::FromEnvironment(TMainForm* Form)
{
    // Applied before the queue is looked at, so the override also works when there are no actions
    // and the result is null.
    if (const char* Wanted = std::getenv("QUILLON_ONLINE")) {
        const std::string Answer = Wanted;
        if (Answer == "yes" || Answer == "no")
            Online::SetProbe([Answer] { return Answer == "yes"; });
    }
    const char* Actions = std::getenv("QUILLON_AUTOPILOT");
    if (!Actions || !*Actions)
        return nullptr;
    return new TTestAutopilot(Form, Actions);
}

void TTestAutopilot::Add(const std::string& Action)
{
    CheckKnown(Action);
    Queue.push_back(Action);
}

void TTestAutopilot::CheckKnown(const std::string& Action)
{
    // These names must match the whole action, those in WithValue only its start. Keep both lists
    // in step with TryApply: a name added only here would reach the end of TryApply and leave the
    // queue without effect.
    static const char* const Plain[] = {"start",    "yes",      "no",     "continue", "proceed",
                                        "close-button", "close", "abort-yes", "abort-no",
                                        "ok",       "key-F1",   "key-F2", "hide-log"};
    static const char* const WithValue[] = {"method=", "choose=", "id=", "wait-log=", "wait-file=", "set:"};
    for (const char* Name : Plain)
        if (Action == Name)
            return;
    for (const char* Prefix : WithValue)
        if (Text::StartsWith(Action, Prefix))
            return;
    std::fprintf(stderr, "Quillon test hook: unknown action \"%s\"\n", Action.c_str());
    // _Exit neither flushes the C streams nor runs destructors, so the streams are flushed here
    // first.
    std::fflush(nullptr);
    std::_Exit(UnknownActionExitCode);
}

void TTestAutopilot::Tick()
{
    // The action is popped only after TryApply returns. A click run directly inside it could enter
    // a waiting loop such as AskYesNo's, and a further tick would then apply the same action
    // again.
    if (!Queue.empty() && TryApply(Queue.front()))
        Queue.pop_front();
}

namespace {

// False keeps the action queued. The button is also the context object of the single shot, so a
// posted click is dropped if the button is destroyed first.
bool ClickIfShown(QAbstractButton* Button)
{
    // Shown with the whole screen it stands on (CfgButton in CfgSeln).
    if (!Button->isVisible() || !Button->isEnabled())
        return false;
    // Queued, so the click runs from the event loop like a real one.
    QTimer::singleShot(0, Button, &QAbstractButton::click);
    return true;
}

int ItemNumber(const std::string& Action)
{
    const auto N = Text::ToInt32(Action.substr(Action.find('=') + 1));
    // With -1, "choose=" clicks nothing and "id=" falls to ServerIDSeln0.
    return N ? *N : -1;
}

}  // namespace

bool TTestAutopilot::TryApply(const std::string& Action)
{
    Ui::TMainForm& C = *Form->Controls();
    if (Action == "start") {
        if (C.StartLabel->isHidden())
            return false;
        QTimer::singleShot(0, Form, &TMainForm::ClickStart);
        return true;
    }
    if (Action == "yes")
        return ClickIfShown(C.YesButton);
    if (Action == "no")
        return ClickIfShown(C.NoButton);
    if (Action == "continue")
        return ClickIfShown(C.ContinueButton);
    if (Action == "proceed")
        return ClickIfShown(C.CfgButton);
    if (Action == "close-button")
        return ClickIfShown(C.CloseButton);
    if (Action == "abort-yes")
        return !C.AYS->isHidden() && ClickIfShown(C.AYS_Yes);
    if (Action == "abort-no")
        return !C.AYS->isHidden() && ClickIfShown(C.AYS_No);
    if (Action == "ok") {
        // A message box of the program (the application's error box): its
        // text goes to the error output, so a test can tell which it was.
        for (QWidget* W : QApplication::topLevelWidgets()) {
            // The cast gives null for other kinds of window. One "ok" answers one visible box; a
            // second box needs a second "ok".
            auto* Box = qobject_cast<QMessageBox*>(W);
            if (!Box || !Box->isVisible())
                continue;
            std::fprintf(stderr, "Quillon test hook answered a message box: %s\n", Box->text().toLocal8Bit().constData());
            std::fflush(stderr);
            // The default button is preferred, then the first one; a box without buttons is closed
            // through accept.
            QAbstractButton* Button = Box->defaultButton();
            if (!Button && !Box->buttons().isEmpty())
                Button = Box->buttons().first();
            if (Button)
                QTimer::singleShot(0, Button, &QAbstractButton::click);
            else
                QTimer::singleShot(0, Box, &QDialog::accept);
            return true;
        }
        return false;
    }
    if (Action == "close") {
        QTimer::singleShot(0, Form, &QWidget::close);
        return true;
    }
    if (Action == "hide-log") {
        if (Form->TovikWindow->isHidden())
            return false;
        QTimer::singleShot(0, Form->TovikWindow, &TTovik::HideLog);
        return true;
    }
    if (Action == "key-F1" || Action == "key-F2") {
        const int Key = Action == "key-F1" ? VK_F1 : VK_F2;
        QTimer::singleShot(0, Form, [this, Key] { Form->DoKeyPress(Key); });
        return true;
    }
    if (Text::StartsWith(Action, "method=")) {
        if (C.CommsSeln->isHidden())
            return false;
        const auto Buttons = C.CommsSeln->findChildren<QRadioButton*>();
        const int N = ItemNumber(Action);
        // Matched by object name, not by position: "method=3" looks for CommsSeln3. If no button
        // has that name, nothing is clicked and the action still leaves the queue.
        const QString Name = QStringLiteral("CommsSeln%1").arg(N);
        for (QRadioButton* B : Buttons)
            if (B->objectName() == Name)
                QTimer::singleShot(0, B, &QAbstractButton::click);
        return true;
    }
    if (Text::StartsWith(Action, "choose=")) {
        if (C.CfgSeln->isHidden())
            return false;
        // Here the number is a zero-based position among the radio buttons found: "choose=0" is
        // the first. A number out of range is used up without a click.
        const auto Buttons = C.FileSelect->findChildren<QRadioButton*>();
        const int N = ItemNumber(Action);
        if (N >= 0 && N < Buttons.size())
            QTimer::singleShot(0, Buttons[N], &QAbstractButton::click);
        return true;
    }
    if (Text::StartsWith(Action, "id=")) {
        if (C.FtpSettings->isHidden())
            return false;
        QAbstractButton* B = ItemNumber(Action) == 1 ? C.ServerIDSeln1 : C.ServerIDSeln0;
        QTimer::singleShot(0, B, &QAbstractButton::click);
        return true;
    }
    if (Text::StartsWith(Action, "wait-log=")) {
        // The log is searched from its first line, so text logged before this action reached the
        // front satisfies it at once. The 9 is the length of "wait-log=".
        const std::string Wanted = Action.substr(9);
        for (const std::string& Line : Form->TovikWindow->LogLines())
            if (Text::Contains(Line, Wanted))
                return true;
        return false;
    }
    if (Text::StartsWith(Action, "wait-file=")) {
        std::error_code Ec;
        // With an error code, exists does not throw on a file system error but gives false, so the
        // wait goes on.
        return std::filesystem::exists(std::filesystem::u8path(Action.substr(10)), Ec);
    }
    if (Text::StartsWith(Action, "set:")) {
        const std::string Rest = Action.substr(4);
        // The first "=" splits name and value, so "set:Host=a=b" puts "a=b" into Host.
        const size_t Eq = Rest.find('=');
        if (Eq == std::string::npos)
            return true;
        auto* Edit = Form->findChild<QLineEdit*>(Ansi::ToQString(Rest.substr(0, Eq)));
        if (!Edit || Edit->window()->isHidden())
            return false;
        if (auto* Group = Edit->parentWidget(); Group && Group->isHidden())
            return false;
        const QString Value = Ansi::ToQString(Rest.substr(Eq + 1));
        // With everything selected, insert replaces the old text. Unlike setText, it also has the
        // result checked by the field's validator, if it has one.
        QTimer::singleShot(0, Edit, [Edit, Value] {
            Edit->setFocus();
            Edit->selectAll();
            Edit->insert(Value);
        });
        return true;
    }
    // Add has let only the hook's own actions in.
    CheckKnown(Action);
    return true;
}
