#include "Tovik.h"

#include "ui_Tovik.h"

#include "AnsiText.h"
#include "LinkState.h"
#include "MessagePump.h"
#include "StoredFile.h"
#include "TransferLog.h"
#include "WindowGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace {
TTovik* Instance = nullptr;
}

TTovik::TTovik(QWidget* Owner)
    // An owned window (a dialog of its owner) stays above the main window,
    // also while that one stays on top; a title bar without border icons.
    : QWidget(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TTovik>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    KeepAliveTimer = new QTimer(this);
    KeepAliveTimer->setObjectName(QStringLiteral("KeepAliveTimer"));
    KeepAliveTimer->setInterval(10000);
    connect(KeepAliveTimer, &QTimer::timeout, this, &TTovik::DoKeepAlive);
    Lines = TransferLog::InitialLines();
    QStringList Start;
    for (const std::string& L : Lines)
        Start << Ansi::ToQString(L);
    ui->LogMemo->setPlainText(Start.join(QLatin1Char('\n')));
    connect(ui->CloseButton, &QPushButton::clicked, this, &TTovik::HideLog);
    HoldLogLayout(true);
}

TTovik::~TTovik()
{
    Link::ReleaseTransportsOwnedBy(this);
    if (Instance == this)
        Instance = nullptr;
}

void TTovik::AppendLine(const std::string& Line)
{
    Lines.push_back(Line);
    ui->LogMemo->appendPlainText(Ansi::ToQString(Line));
}

void TTovik::AddLogLine(int Level, const std::string& Text)
{
    AppendLine(TransferLog::FormatLine(Level, Text));
}

void TTovik::ReportStatus(int Level, const std::string& Text)
{
    MainMsg = TransferLog::StatusMessage(Level, Text);
    emit ShowMainMsg();
    AddLogLine(Level, "Tovik: " + Text);
}

void TTovik::SetHelpText(const std::string& Text)
{
    HelpMsg = Text;
    Pump::HandleMessages();
    emit ShowHelpMsg();
    Pump::HandleMessages();
}

void TTovik::SignalUsbConnected()
{
    emit SendUsbConnectedMsg();
    Pump::HandleMessages();
}

void TTovik::ArrangeControls()
{
    const int W = Geometry::OuterWidth(this);
    const int H = Geometry::OuterHeight(this);
    ui->LogMemo->setGeometry(8, 8, W - 20, H - 70);
    ui->CloseButton->move((W - ui->CloseButton->width()) / 2, H - 58);
    Pump::HandleMessages();
}

void TTovik::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    ArrangeControls();
    emit WindowChanged();
}

void TTovik::ShowLog(bool Visible, int Left, int Top, int Width, int Height)
{
    Geometry::SetOuterBounds(this, Left, Top, Width, Height);
    Pump::HandleMessages();
    ArrangeControls();
    setVisible(Visible);
    if (Visible) {
        // The frame of a window shown for the first time is known only once
        // the window manager has framed it; it may differ from the one taken.
        Geometry::WaitUntilFramed(this);
        if (Geometry::OuterLeft(this) != Left || Geometry::OuterTop(this) != Top ||
            Geometry::OuterWidth(this) != Width || Geometry::OuterHeight(this) != Height) {
            Geometry::SetOuterBounds(this, Left, Top, Width, Height);
            ArrangeControls();
        }
    }
}

void TTovik::HoldLogLayout(bool Hold)
{
    QTextDocument* Doc = ui->LogMemo->document();
    // A hidden view shows nothing: laying out each line as it comes costs
    // more than the transfer of a small file.
    Doc->documentLayout()->blockSignals(Hold);
    if (!Hold)
        Doc->markContentsDirty(0, Doc->characterCount());
}

void TTovik::showEvent(QShowEvent* Event)
{
    HoldLogLayout(false);
    QWidget::showEvent(Event);
}

void TTovik::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    HoldLogLayout(true);
}

void TTovik::closeEvent(QCloseEvent* Event)
{
    // The window has no close box; a window manager that shows one anyway
    // closes nothing with it. Its Close button hides the log.
    Event->ignore();
}

void TTovik::HideLog()
{
    hide();
    emit WindowChanged();
}

bool TTovik::SaveLog(const std::string& Line0, const std::string& Line1, const std::string& FileName,
                     std::string* Error)
{
    // Lines 0 and 1 are always the log's two single-line start lines.
    Lines[0] = Line0;
    Lines[1] = Line1;
    QTextDocument* Doc = ui->LogMemo->document();
    for (int I = 0; I < 2; ++I) {
        QTextCursor Cursor(Doc->findBlockByNumber(I));
        Cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        Cursor.insertText(Ansi::ToQString(Lines[static_cast<size_t>(I)]));
    }

    const std::string Bytes = TransferLog::Serialize(Lines);
    std::string Failure;
    if (!StoreHostFile(Ansi::ToHostPath(FileName), Bytes, Failure)) {
        if (Error)
            *Error = Failure;
        return false;
    }
    return true;
}

void TTovik::SetInstance(TTovik* Form) { Instance = Form; }

TTovik* TTovik::CurrentTovik() { return Instance; }
