// The end of a run and of the program: the wrap-up with the result text, the
// close request with its abort question, and the abort.

#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "Downloads.h"
#include "MessagePump.h"
#include "RichEditWithLinks.h"
#include "Tovik.h"
#include "WindowGeometry.h"

#include <QCloseEvent>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process at once: the run, wherever it waits, never resumes, and
// no destructor runs (a download's worker thread may still be joinable).
[[noreturn]] void EndProcessNow(int Code)
{
    std::fflush(nullptr);
    std::_Exit(Code);
}

}  // namespace

void TMainForm::ReleaseHttpComponent() { Downloads->ReleaseHttpComponent(); }

void TMainForm::WrapUp()
{
    ReleaseHttpComponent();
    ui->InstProgressBarPanel->hide();
    SetStayOnTop(true);
    Pump::HandleMessages();
    SetStayOnTop(false);
    ui->InstProgressBar1->hide();
    ShowTextFile(Core.InstallDir +
                 (Core.CommsFailed || Core.InstallFailed ? Core.ErrorTxtFile : Core.SuccessTxtFile));
    ui->CloseButton->show();
    WriteIni();
    if (Core.FinalCleanUp) {
        ClearSourceDir();
        CleanMainDir();
    }
    SaveLogFile(Core.LogDir);
}

void TMainForm::closeEvent(QCloseEvent* Event)
{
    bool CanClose = true;
    ShutDown(CanClose);
    if (!CanClose) {
        Event->ignore();
        return;
    }
    DoWrapUp();
    Event->accept();
}

void TMainForm::ShutDown(bool& CanClose)
{
    CanClose = !ui->CloseButton->isHidden();
    if (!CanClose) {
        QWidget* Panel = ui->AYS;
        Panel->move((Geometry::OuterWidth(this) - Panel->width()) / 2,
                    (Geometry::OuterHeight(this) - Panel->height()) / 2);
        Panel->show();
        Panel->raise();
    }
    SaveLogFile(Core.LogDir);
}

void TMainForm::DoWrapUp()
{
    WriteIni();
    SaveLogFile(Core.LogDir);
    TovikWindow->CloseConnection();
    TovikWindow->hide();
    if (THttpComponent* Http = Downloads->HttpComponent())
        Http->AbortRequest();
}

void TMainForm::DoClose() { close(); }

void TMainForm::DoReturn() { ui->AYS->hide(); }

void TMainForm::DoAbort()
{
    if (!Core.Aborting)
        AbortInstall();
}

void TMainForm::EndOnSignal(const std::string& Signal)
{
    if (Core.Aborting)
        return;
    const bool RunOver = !ui->CloseButton->isHidden();
    Core.Aborting = true;
    if (!RunOver)
        TovikWindow->AddLogLine(2, "Error: Quillon was ended by " + Signal + " before the installation finished");
    DoWrapUp();
    EndProcessNow(RunOver ? 0 : 1);
}

void TMainForm::AbortInstall()
{
    Core.Aborting = true;
    TovikWindow->CloseConnection();
    TovikWindow->hide();
    ReleaseHttpComponent();
    // From here on the message routine only logs: nothing touches a view
    // that is gone.
    for (TRichEditWithLinks** View : {&ProgressLabel1, &HelpLabel, &Memo}) {
        delete *View;
        *View = nullptr;
    }
    close();
    EndProcessNow(1);
}
