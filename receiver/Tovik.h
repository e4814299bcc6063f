#pragma once
// TTovik, the receiver-interface window: the one object through which the
// installer reaches the receiver. This file holds its window side, the
// levelled transfer log with its status and help-line events.

#include "ConnectionMode.h"
#include "ReceiverPresence.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QTimer;
namespace Ui {
class TTovik;
}

class TTovik : public QWidget {
    Q_OBJECT

public:
    explicit TTovik(QWidget* Owner = nullptr);
    ~TTovik() override;

    // The last status message (level digit, ": Tovik: ", text) and the last
    // help-line text.
    std::string MainMsg;
    std::string HelpMsg;

    // A line of the core: indented by level, no prefix, no event.
    void AddLogLine(int Level, const std::string& Text);
    // The link's own report: status message, ShowMainMsg, then the log line.
    void ReportStatus(int Level, const std::string& Text);
    void SetHelpText(const std::string& Text);
    void SignalUsbConnected();
    void ShowLog(bool Visible, int Left, int Top, int Width, int Height);
    // Replaces the log's first two lines and writes the whole log to FileName
    // (through a temporary file, so a failed save leaves an earlier file
    // whole). False with Error set when the file cannot be written.
    bool SaveLog(const std::string& Line0, const std::string& Line1, const std::string& FileName,
                 std::string* Error = nullptr);

    // The report target of the link's module-level routines.
    static void SetInstance(TTovik* Form);
    static TTovik* CurrentTovik();

    const std::vector<std::string>& LogLines() const { return Lines; }
    QTimer* KeepAliveTimer = nullptr;

    // Connecting and closing the link.
    bool Connect(TConnectionMode Mode, bool TestMode, const std::string& Server, const std::string& User,
                 const std::string& Password, int Port, bool UseVista, int KeepAliveSecs);
    bool CloseConnection();

    // The core's install folder, set before the script runs.
    void SetInstallDir(const std::string& Dir);

    // Receiver operations; paths are receiver paths ("#:\...") unless said.
    std::string TranslatePath(const std::string& Path) const;
    bool DirectoryExists(const std::string& Path);
    // The folder and file tests with their third answer. Exact asks for the
    // very name; otherwise a USB receiver takes the last component as a mask
    // (a name without "." with any extension). "Could not tell" reports why
    // and is remembered for TakeUnanswered.
    Link::TPresence DirectoryPresence(const std::string& Path, bool Exact);
    Link::TPresence FilePresence(const std::string& Path, bool Exact);
    // Whether a receiver test could not tell since the last call.
    bool TakeUnanswered();
    // A link has been opened (Connect was called); before that the receiver
    // is not reached at all.
    bool LinkOpened() const;
    bool CreateDir(const std::string& Path);
    bool RemoveDir(const std::string& Path);
    bool FileExists(const std::string& Path);
    // A receiver path is tested on the receiver, any other path on the PC.
    bool FileExistsAnywhere(const std::string& Path);
    bool DeleteFiles(const std::string& Path, bool NoWildcardWarning);
    bool DeleteOneFile(const std::string& Path);
    int FindMatchingFiles(const std::string& Pattern);
    bool ResetZivod();
    bool LoadFirmware(TConnectionMode Mode, const std::string& FirmwareFile, const std::string& BaseDir);
    // Copies one file or every match of a wildcard source between PC and
    // receiver, within the PC or within the receiver.
    bool CopyFiles(const std::string& Src, const std::string& Dst, bool NoOverwrite, bool NoWildcardWarning);

public slots:
    void HideLog();
    void DoKeepAlive();

signals:
    void ShowMainMsg();
    void ShowHelpMsg();
    void WindowChanged();
    void SendUsbConnectedMsg();

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void ArrangeControls();
    void AppendLine(const std::string& Line);
    // While the window is hidden its log takes lines without laying them
    // out; it is laid out once when the window is shown.
    void HoldLogLayout(bool Hold);

    // Inner steps of Connect.
    bool CreateDrivers(bool UseVista);
    bool OpenConnection(const std::string& Server, const std::string& User, const std::string& Password, int Port);
    bool OpenUsb();
    bool OpenFtp(const std::string& Server, const std::string& User, const std::string& Password, int Port);
    bool CheckCommunication();

    // The copy engine.
    bool CopyOneFile(const std::string& Src, const std::string& Dst, bool NoOverwrite);
    bool CopyWithinPc(const std::string& Src, const std::string& Dst, bool NoOverwrite);
    bool TransferFile(const std::string& Src, const std::string& Dst, bool NoOverwrite);
    bool StartCopy(const std::string& Src, const std::string& Dst);
    int GetCopyPercent();
    int PerFileLevel() const;

    // The answer of a wildcard copy or delete that matched nothing.
    bool NoMatchResult(const std::string& Pattern, bool NoWildcardWarning);
    int FindOnReceiver(const std::string& Dir, const std::string& Mask);
    int FindOnPc(const std::string& Dir, const std::string& Mask);
    bool LoadFirmwareOverUsb(const std::string& FirmwareFile, std::string BaseDir);
    bool LoadFirmwareOverFtp(const std::string& FirmwareFile);
    // The peer's own words for a failed transfer, at level 4, just before the
    // failure's own text.
    void ReportFailureDetail();
    // A receiver path whose every name the receiver can hold; a longer one is
    // reported.
    bool NameFitsReceiver(const std::string& Path);
    // The host path of a PC path; a drive missing on this host is reported.
    bool HostPathOf(const std::string& PcPath, std::filesystem::path& HostPath);

    std::unique_ptr<Ui::TTovik> ui;
    std::vector<std::string> Lines;
};
