// Placement of the main window's controls and the splash screen.

#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "RichEditWithLinks.h"
#include "SplashImage.h"
#include "WindowGeometry.h"

#include <QPixmap>

void TMainForm::ArrangeMainWindow()
{
    if (!Memo || !ProgressLabel1 || !HelpLabel)
        return;
    const int W = Geometry::OuterWidth(this);
    const int H = Geometry::OuterHeight(this);
    Ui::TMainForm& C = *ui;

    C.Title->resize(W - 10, C.Title->height());
    C.CloseButton->move((W - C.CloseButton->width()) / 2, H - 70);
    C.InstProgressBarPanel->setGeometry((W - C.InstProgressBar1->width()) / 2, C.CloseButton->y() - 5,
                                        C.InstProgressBarPanel->width(), 30);
    C.InstProgressBar1->setGeometry(C.InstProgressBar1->x(), 0, C.InstProgressBar1->width(), 30);
    C.ContinueButton->move(C.CloseButton->x(), C.CloseButton->y());
    C.memoPanel->setGeometry(0, 0, W - 14, H - 80);
    Memo->setGeometry(0, 0, C.memoPanel->width(), C.memoPanel->height());
    C.ProgressPanel->setGeometry(C.memoPanel->x(), 180, C.memoPanel->width(), 70);
    ProgressLabel1->setGeometry(0, 0, C.ProgressPanel->width(), C.ProgressPanel->height());
    C.YesButton->move((W - C.YesButton->width() - C.NoButton->width() - 50) / 2, 250);
    C.NoButton->move(C.YesButton->x() + C.YesButton->width() + 50, C.YesButton->y());
    C.HelpPanel->setGeometry(0, 300, C.memoPanel->width(), 80);
    HelpLabel->setGeometry(1, 0, C.HelpPanel->width() - 6, C.HelpPanel->height());
    C.FtpSettings->move((W - C.FtpSettings->width()) / 2, C.HelpPanel->y() - C.FtpSettings->height() - 10);
    const int CfgTop = C.ProgressPanel->y() - 100;
    C.CfgSeln->setGeometry(5, CfgTop, W - 20, H - CfgTop - 30);
    C.CfgButton->move((C.CfgSeln->width() - C.CfgButton->width()) / 2, C.CfgSeln->height() - 30);
    C.FileSelect->setGeometry(C.FileSelect->x(), 30, 350, C.CfgSeln->height() - 170);
    const int HelpLeft = C.FileSelect->x() + C.FileSelect->width() + 10;
    C.CfgFileHelp->setGeometry(HelpLeft, C.FileSelect->y(), C.CfgSeln->width() - HelpLeft - 30,
                               C.FileSelect->height() - 100);
    C.ChosenOptionGroup->setGeometry(5, C.FileSelect->y() + C.FileSelect->height(), W - 30, 108);
    C.ChosenOptionMemo->setGeometry(5, 22, C.ChosenOptionGroup->width() - 9,
                                    C.ChosenOptionGroup->height() - 25);

    QPalette P = C.HelpPanel->palette();
    P.setColor(QPalette::Window, palette().color(QPalette::Window));
    C.HelpPanel->setPalette(P);
}

TWindowBounds TMainForm::WorkArea() const
{
    const QRect Work = Geometry::WorkArea(this);
    return {Work.left(), Work.top(), Work.width(), Work.height()};
}

bool TMainForm::ShowSplash()
{
    const auto Picture = Splash::LoadJpegFile("Splash.jpg");
    if (!Picture) {
        ui->Image1->clear();
        return false;
    }
    ui->Image1->setPixmap(QPixmap::fromImage(*Picture));
    ui->Image1->setGeometry(0, 0, Picture->width(), Picture->height());
    ui->Image1->show();

    // The design's margins: a window frame (border and title bar) around
    // the picture.
    const int W = ui->Image1->width() + 4;
    const int H = ui->Image1->height() + 25;
    ui->StartLabel->move((W - ui->StartLabel->width()) / 2, H - ui->StartLabel->height() - 50);
    const int Top = Core.MainWindowCentre.Y - H / 2;
    const int Left = Core.MainWindowCentre.X - W / 2;
    // Centred where the normal window's centre is, never off the top left.
    Geometry::SetOuterBounds(this, Left < 0 ? 0 : Left, Top < 0 ? 0 : Top, W, H);
    return true;
}

void TMainForm::ClickStart()
{
    if (ui->StartLabel->isHidden())
        return;
    ui->StartLabel->hide();
    ui->Image1->hide();
    ui->ProgressPanel->show();
    ProgressLabel1->show();
    const TWindowBounds& B = Core.MainWindowBounds;
    Geometry::SetOuterBounds(this, B.Left, B.Top, B.Width, B.Height);
    ui->DemoLabel->move((Geometry::OuterWidth(this) - ui->DemoLabel->width()) / 2, ui->DemoLabel->y());
    ArrangeMainWindow();
}
