// Placement of the main window's controls and the splash screen.

#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "MainLayoutTable.h"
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
    using namespace Layout;

    C.Title->resize(W - Title::WidthLess, C.Title->height());
    C.CloseButton->move((W - C.CloseButton->width()) / 2, H - CloseButton::TopFromBottom);
    C.InstProgressBarPanel->setGeometry((W - C.InstProgressBar1->width()) / 2,
                                        C.CloseButton->y() - InstProgressBarPanel::AboveCloseButton,
                                        C.InstProgressBarPanel->width(), InstProgressBarPanel::Height);
    C.InstProgressBar1->setGeometry(C.InstProgressBar1->x(), InstProgressBar1::Top, C.InstProgressBar1->width(),
                                    InstProgressBar1::Height);
    C.ContinueButton->move(C.CloseButton->x(), C.CloseButton->y());
    C.memoPanel->setGeometry(0, 0, W - MemoPanel::WidthLess, H - MemoPanel::HeightLess);
    Memo->setGeometry(0, 0, C.memoPanel->width(), C.memoPanel->height());
    C.ProgressPanel->setGeometry(C.memoPanel->x(), ProgressPanel::Top, C.memoPanel->width(), ProgressPanel::Height);
    ProgressLabel1->setGeometry(0, 0, C.ProgressPanel->width(), C.ProgressPanel->height());
    C.YesButton->move((W - C.YesButton->width() - C.NoButton->width() - YesButton::GapToNoButton) / 2,
                      YesButton::Top);
    C.NoButton->move(C.YesButton->x() + C.YesButton->width() + YesButton::GapToNoButton, C.YesButton->y());
    C.HelpPanel->setGeometry(0, HelpPanel::Top, C.memoPanel->width(), HelpPanel::Height);
    HelpLabel->setGeometry(HelpLabel::Left, 0, C.HelpPanel->width() - HelpLabel::WidthLess, C.HelpPanel->height());
    C.FtpSettings->move((W - C.FtpSettings->width()) / 2,
                        C.HelpPanel->y() - C.FtpSettings->height() - FtpSettings::AboveHelpPanel);
    const int CfgTop = C.ProgressPanel->y() - CfgSeln::AboveProgressPanel;
    C.CfgSeln->setGeometry(CfgSeln::Left, CfgTop, W - CfgSeln::WidthLess, H - CfgTop - CfgSeln::BottomMargin);
    C.CfgButton->move((C.CfgSeln->width() - C.CfgButton->width()) / 2,
                      C.CfgSeln->height() - CfgButton::AboveCfgSelnBottom);
    C.FileSelect->setGeometry(C.FileSelect->x(), FileSelect::Top, FileSelect::Width,
                              C.CfgSeln->height() - FileSelect::HeightLess);
    const int HelpLeft = C.FileSelect->x() + C.FileSelect->width() + CfgFileHelp::GapAfterFileSelect;
    C.CfgFileHelp->setGeometry(HelpLeft, C.FileSelect->y(), C.CfgSeln->width() - HelpLeft - CfgFileHelp::RightMargin,
                               C.FileSelect->height() - CfgFileHelp::HeightLess);
    C.ChosenOptionGroup->setGeometry(ChosenOptionGroup::Left, C.FileSelect->y() + C.FileSelect->height(),
                                     W - ChosenOptionGroup::WidthLess, ChosenOptionGroup::Height);
    C.ChosenOptionMemo->setGeometry(ChosenOptionMemo::Left, ChosenOptionMemo::Top,
                                    C.ChosenOptionGroup->width() - ChosenOptionMemo::WidthLess,
                                    C.ChosenOptionGroup->height() - ChosenOptionMemo::HeightLess);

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

    const int W = ui->Image1->width() + Layout::Splash::FrameWidth;
    const int H = ui->Image1->height() + Layout::Splash::FrameHeight;
    ui->StartLabel->move((W - ui->StartLabel->width()) / 2,
                         H - ui->StartLabel->height() - Layout::Splash::StartLabelAboveBottom);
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
