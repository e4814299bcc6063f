#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "MainLayoutTable.h"
#include "DownloadHost.h"
#include "Downloads.h"
#include "MessagePump.h"
#include "RichEditWithLinks.h"
#include "Tovik.h"
#include "WindowGeometry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <exception>

namespace {

void SetPixelFont(QWidget* W, const char* Family, int Pixels, bool Bold = false)
{
    QFont F(QString::fromLatin1(Family));
    F.setPixelSize(Pixels);
    F.setBold(Bold);
    W->setFont(F);
}

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : QWidget(Parent), ui(std::make_unique<Ui::TMainForm>())
{
    ui->setupUi(this);
    ApplyLayoutFonts();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The downloads report to their host until they are gone.
    Downloads.reset();
}

void TMainForm::ApplyLayoutFonts()
{
    // Where Tahoma and Arial are missing, fonts of about their width keep the
    // texts inside the controls the layout sizes for them.
    static const bool Substituted = [] {
        const QStringList Narrow{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                 QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), Narrow);
        QFont::insertSubstitutions(QStringLiteral("Arial"), Narrow);
        return true;
    }();
    (void)Substituted;
    // The layout gives font sizes as character heights in pixels.
    SetPixelFont(this, "Tahoma", 11);
    SetPixelFont(ui->Title, "Arial", 35, true);
    SetPixelFont(ui->DemoLabel, "Tahoma", 21);
    SetPixelFont(ui->FtpLabel, "Tahoma", 16);
    SetPixelFont(ui->StartLabel, "Tahoma", 21);
    SetPixelFont(ui->CloseButton, "Tahoma", 16);
    SetPixelFont(ui->ContinueButton, "Tahoma", 16);
    SetPixelFont(ui->YesButton, "Tahoma", 19);
    SetPixelFont(ui->NoButton, "Tahoma", 19);
    SetPixelFont(ui->CfgSeln, "Tahoma", 16);
    SetPixelFont(ui->CommsSeln, "Tahoma", 16);
    SetPixelFont(ui->FtpSettings, "Tahoma", 16);
    SetPixelFont(ui->ServerName, "Tahoma", 16);
    SetPixelFont(ui->AYS, "Tahoma", 19);
    for (QWidget* Dot : {ui->Label3, ui->Label5, ui->Label4})
        SetPixelFont(Dot, "Tahoma", 16, true);

    QPalette Red = ui->DemoLabel->palette();
    Red.setColor(QPalette::Window, Qt::red);
    ui->DemoLabel->setPalette(Red);
    ui->DemoLabel->adjustSize();
    ui->StartLabel->adjustSize();
}

void TMainForm::FormCreate()
{
    CreateDownloads();
    auto MakeView = [this](QWidget* Panel, const char* Name) {
        auto* View = new TRichEditWithLinks(Panel);
        View->setObjectName(QString::fromLatin1(Name));
        View->installEventFilter(this);
        View->hide();
        return View;
    };
    Memo = MakeView(ui->memoPanel, "Memo");
    Memo->setGeometry(0, 0, ui->memoPanel->width(), ui->memoPanel->height());

    ProgressLabel1 = MakeView(ui->ProgressPanel, "ProgressLabel1");
    ProgressLabel1->setGeometry(0, 0, ui->ProgressPanel->width(), ui->ProgressPanel->height());
    ProgressLabel1->SetCentred(true);
    ProgressLabel1->setFrameShape(QFrame::NoFrame);

    HelpLabel = MakeView(ui->HelpPanel, "HelpLabel");
    HelpLabel->setGeometry(Layout::HelpLabel::StartLeft, 0, ui->HelpPanel->width() - Layout::HelpLabel::WidthLess,
                           ui->HelpPanel->height());
    HelpLabel->SetCentred(true);
    HelpLabel->setFrameShape(QFrame::NoFrame);
    // The help line is four lines of text high; the usual inner margin would
    // take the room of one.
    HelpLabel->document()->setDocumentMargin(2);
    for (TRichEditWithLinks* View : {ProgressLabel1, HelpLabel}) {
        QPalette P = View->palette();
        P.setColor(QPalette::Base, palette().color(QPalette::Button));
        View->setPalette(P);
        QFont F = View->font();
        F.setPointSize(12);
        View->setFont(F);
    }

    ShowMessageTimer = new QTimer(this);
    ShowMessageTimer->setObjectName(QStringLiteral("ShowMessageTimer"));
    ShowMessageTimer->setSingleShot(true);
    // A coarse timer may fire early; a text must stay up its whole time.
    ShowMessageTimer->setTimerType(Qt::PreciseTimer);
    connect(ShowMessageTimer, &QTimer::timeout, this, &TMainForm::ShowTimeComplete);

    connect(Memo, &TRichEditWithLinks::HyperlinkClicked, this, &TMainForm::Memo1HyperlinkClicked);
    connect(ProgressLabel1, &TRichEditWithLinks::HyperlinkClicked, this, &TMainForm::ProgressLabelHyperlinkClicked);
    connect(HelpLabel, &TRichEditWithLinks::HyperlinkClicked, this, &TMainForm::HelpLabelHyperlinkClicked);
    connect(ui->CloseButton, &QPushButton::clicked, this, &TMainForm::DoClose);
    connect(ui->AYS_Yes, &QPushButton::clicked, this, &TMainForm::DoAbort);
    connect(ui->AYS_No, &QPushButton::clicked, this, &TMainForm::DoReturn);
    connect(ui->YesButton, &QPushButton::clicked, this, &TMainForm::ChooseYes);
    connect(ui->NoButton, &QPushButton::clicked, this, &TMainForm::ChooseNo);
    connect(ui->ContinueButton, &QPushButton::clicked, this, &TMainForm::DoContinue);
    connect(ui->CfgButton, &QPushButton::clicked, this, &TMainForm::ChooseFile);
    for (QRadioButton* Item : {ui->CommsSeln0, ui->CommsSeln1, ui->CommsSeln2})
        connect(Item, &QRadioButton::clicked, this, &TMainForm::UpdateSettingsHelp);
    // Also when the settings file fills the fields.
    for (QLineEdit* Part : {ui->IPA1, ui->IPA2, ui->IPA3, ui->IPA4})
        connect(Part, &QLineEdit::textChanged, this, &TMainForm::UseIPAddress);
    connect(ui->ServerName, &QLineEdit::textChanged, this, &TMainForm::UseServerName);

    ui->Image1->installEventFilter(this);
    ui->StartLabel->installEventFilter(this);
    ui->ChosenOptionMemo->installEventFilter(this);

    try {
        TovikWindow = new TTovik(this);
        TovikWindow->installEventFilter(this);
        TTovik::SetInstance(TovikWindow);
        connect(TovikWindow, &TTovik::ShowMainMsg, this, &TMainForm::DoShowMainMsg);
        connect(TovikWindow, &TTovik::ShowHelpMsg, this, &TMainForm::DoShowHelpMsg);
        Pump::HandleMessages();
    } catch (const std::exception& E) {
        CreateError = E.what();
        setVisible(false);
    }
    Core.FormReady = true;
}

void TMainForm::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_F1)
        DoKeyPress(VK_F1);
    else if (Event->key() == Qt::Key_F2)
        DoKeyPress(VK_F2);
    else
        QWidget::keyPressEvent(Event);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == TovikWindow) {
        if (Event->type() == QEvent::Show)
            LogWindowShown = true;
        return QWidget::eventFilter(Watched, Event);
    }
    if (Event->type() == QEvent::MouseButtonPress &&
        (Watched == ui->Image1 || Watched == ui->StartLabel)) {
        ClickStart();
        return true;
    }
    if (Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_F1 || Key == Qt::Key_F2) {
            DoKeyPress(Key == Qt::Key_F1 ? VK_F1 : VK_F2);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TMainForm::mousePressEvent(QMouseEvent* Event)
{
    ClickStart();
    QWidget::mousePressEvent(Event);
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* Event)
{
    ClickStart();
    QWidget::mouseDoubleClickEvent(Event);
}

void TMainForm::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    DoResize();
}

void TMainForm::DoResize()
{
    // FtpLabel keeps its layout distances to all four edges.
    using namespace Layout;
    ui->FtpLabel->setGeometry(FtpLabel::Left, FtpLabel::Top, width() - FtpLabel::Left - FtpLabel::RightMargin,
                              height() - FtpLabel::Top - FtpLabel::BottomMargin);
    ArrangeMainWindow();
}

void TMainForm::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &TMainForm::DoInstall);
}

void TMainForm::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // Without a window manager a shown window may never be activated.
    QTimer::singleShot(0, this, &TMainForm::DoInstall);
}

void TMainForm::SetStayOnTop(bool OnTop)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == OnTop)
        return;
    // Told to the shown window as it is: setting the flag on the widget would
    // make a new native window, which the window manager places anew and
    // which the log window is no longer owned by.
    const Qt::WindowFlags Flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, OnTop);
    overrideWindowFlags(Flags);
    if (QWindow* Native = windowHandle())
        Native->setFlags(Flags);
}
