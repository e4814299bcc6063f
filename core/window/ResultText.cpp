// The result text shown at the end, with its links, and the installation log
// file.

#include "MainForm.h"

#include "ui_MainForm.h"

#include "AnsiText.h"
#include "CoreState.h"
#include "HostPaths.h"
#include "InstallLog.h"
#include "RichEditWithLinks.h"
#include "StartupFolders.h"
#include "ShellOpenHost.h"
#include "TextRoutines.h"
#include "Tovik.h"

#include <QDateTime>
#include <QLocale>


namespace {

const char* const Acknowledgements =
    "Quillon is built with the Qt toolkit, libcurl, libzip, zlib and libsodium, and reads JPEG pictures "
    "with libjpeg-turbo; this software is based in part on the work of the Independent JPEG Group. "
    "Many thanks to the authors of all these components.";

// The most of a result text that is shown: a few hundred pages. A larger
// file is no text the user would read, and is not read at all.
constexpr std::uintmax_t MaxResultTextBytes = 1024 * 1024;

// The system's long time format, without the time zone Qt adds to it.
std::string LongTime(const QTime& Time)
{
    const QLocale Locale = QLocale::system();
    QString Format = Locale.timeFormat(QLocale::LongFormat);
    Format.remove(QLatin1Char('t'));
    return Ansi::FromQString(Locale.toString(Time, Format.trimmed()));
}

}  // namespace

void TMainForm::ShowTextFile(const std::string& FileName)
{
    if (!HostPaths::FileExists(FileName)) {
        ShowMsg(2, "Unable to to find text file: " + FileName);
        return;
    }
    ArrangeMainWindow();
    ui->ProgressPanel->hide();
    if (!Memo)
        return;
    Memo->ClearText();
    Memo->SetCentred(false);

    // A pipe, a device, a file too large or one that is no text (a NUL in
    // it) shows nothing of itself.
    std::string Bytes;
    if (HostPaths::ReadWholeFile(FileName, Bytes, MaxResultTextBytes) != HostPaths::TReadResult::Ok ||
        Bytes.find('\0') != std::string::npos) {
        Bytes.clear();
        ShowMsg(4, "IO failure reading " + FileName);
    }
    // The link search text holds the file's own lines only, joined the way
    // the view joins its lines, so its positions are the view's.
    std::string Search;
    std::string Line;
    auto Add = [&] {
        Memo->AddLine(Line);
        Search += Line + "\n";
        Line.clear();
    };
    for (char C : Bytes) {
        if (C == '\n')
            Add();
        else if (C != '\r')
            Line.push_back(C);
    }
    if (!Line.empty())
        Add();
    ShowMsg(4, "Displaying text file: " + FileName);

    for (int I = 0; I < 3; ++I)
        Memo->AddLine("");
    Memo->AddLine(Acknowledgements);
    ui->memoPanel->show();
    Memo->show();
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    for (const TLinkRun& Run : FindLinkRuns(Search, "http"))
        Memo->MarkLink(Run.Start, Run.Length);
    for (const TLinkRun& Run : FindLinkRuns(Search, "mailto:", 9))
        Memo->MarkLink(Run.Start, Run.Length);
    Memo->ResetCaret();
}

bool TMainForm::WriteLogFile(const std::string& FileName, const std::string& Line0, const std::string& Line1,
                             std::string& Error)
{
    const auto Host = HostPaths::ToHost(FileName);
    if (!Host) {
        Error = "no folder on this computer stands for its drive";
        return false;
    }
    return TovikWindow->SaveLog(Line0, Line1, Ansi::FromHostPath(*Host), &Error);
}

void TMainForm::SaveLogFile(const std::string& Folder)
{
    const std::string Title = Ansi::FromQString(ui->Title->text());
    const std::string FileName = InstallLogFileName(Folder, Title);
    const QDateTime Now = QDateTime::currentDateTime();
    const std::string Line0 = LogTitleLine(Title);
    const std::string Line1 =
        LogFinishedLine(LongTime(Now.time()), Ansi::FromQString(QLocale::system().toString(Now.date(), QLocale::ShortFormat)));

    std::string Error = "the title \"" + Title + "\" is no file name";
    if (!FileName.empty() && WriteLogFile(FileName, Line0, Line1, Error))
        return;
    // Still written, beside the program under a name the title gives safely
    // (a window without a program file has no folder of its own).
    std::string Report = "Error: Unable to write log file " + (FileName.empty() ? Title : FileName) + " (" + Error + ")";
    const std::string Fallback = ProgramFile.empty() ? std::string() : ProgramFolder(ProgramFile) + SafeLogFileName(Title);
    std::string FallbackError;
    const bool Written = !Fallback.empty() && Fallback != FileName && WriteLogFile(Fallback, Line0, Line1, FallbackError);
    if (Written)
        Report += "; it is written as " + Fallback;
    // The user sees it once; each later save that fails alike only logs it,
    // so closing the window never waits for the text again. The caller's
    // steps go on; the log window keeps every line.
    const bool Repeated = Report == LastLogFileReport;
    LastLogFileReport = Report;
    ShowMsg(Core.Aborting || Repeated ? 4 : 2, Report);
    if (Written)
        WriteLogFile(Fallback, Line0, Line1, FallbackError);
}

void TMainForm::OpenLink(const std::string& Link)
{
    // Only web and mail links are opened: a run that merely begins with
    // "http" could name a program of the package folder.
    if (Text::StartsWith(Link, "http://") || Text::StartsWith(Link, "https://") || Text::StartsWith(Link, "mailto:"))
        ShellHost::Open(Link, "", "", this, ShellHost::Show::Hidden);
}

void TMainForm::Memo1HyperlinkClicked(const std::string& Link) { OpenLink(Link); }
void TMainForm::ProgressLabelHyperlinkClicked(const std::string& Link) { OpenLink(Link); }
void TMainForm::HelpLabelHyperlinkClicked(const std::string& Link) { OpenLink(Link); }
