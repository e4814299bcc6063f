#include "Downloads.h"

#include "AnsiText.h"
#include "DownloadFile.h"
#include "DownloadHost.h"
#include "HostPaths.h"
#include "KofUtil.h"
#include "MessagePump.h"
#include "PathPieces.h"
#include "TextRoutines.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

const char* const ProgressText = "Internet Download Progress: ";

int64_t SteadyTickMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The separator the install folder is written with.
std::string SeparatorOf(const std::string& Folder)
{
    if (!Folder.empty() && (Folder.back() == '\\' || Folder.back() == '/'))
        return std::string(1, Folder.back());
    return "/";
}

// A name a downloaded file can be stored under: a plain name, no folder.
bool NamesAFile(const std::string& FileName)
{
    return !FileName.empty() && TZipComponent::BaseName(FileName) == FileName;
}

bool SameFolder(const std::string& A, const std::string& B)
{
    const auto HostA = HostPaths::ToHost(A), HostB = HostPaths::ToHost(B);
    std::error_code Ec;
    return HostA && HostB && std::filesystem::equivalent(*HostA, *HostB, Ec) && !Ec;
}

}  // namespace

TDownloads::TDownloads(TDownloadHost& H) : Tick(SteadyTickMs), Host(H), Http(std::make_unique<THttpComponent>())
{
    Http->OnPacketRead = [this](THttpComponent& Sender) { DoPacketRead(Sender); };
}

TDownloads::~TDownloads() = default;

void TDownloads::ReleaseHttpComponent()
{
    if (!Http)
        return;
    Http->AbortRequest();
    // Moved out first: the release may run inside the component's own event.
    std::unique_ptr<THttpComponent> Gone = std::move(Http);
    Gone.reset();
}

bool TDownloads::DownloadWithRetry(const std::string& Argument)
{
    bool Ok = false;
    for (int Try = 1; Try <= 3 && !Ok; ++Try) {
        if (Try > 1)
            Host.ShowMsg(1, "About to retry internet download");
        Ok = DownloadAndUnzip(Argument);
    }
    if (!Ok)
        Host.SetInstallFailed();
    return Ok;
}

bool TDownloads::DownloadAndUnzip(const std::string& Argument)
{
    const std::string InstallDir = Host.InstallDir();
    const std::string SourceDir = InstallDir + "Source" + SeparatorOf(InstallDir);
    std::string Folder;
    std::string Url;
    const char Prefix = Argument.empty() ? '\0' : Argument[0];
    if (Prefix == 'S') {
        Folder = SourceDir;
        Url = Text::Trim(Text::CopyFrom(Argument, 2));
        if (!HostPaths::DirectoryExists(SourceDir)) {
            const auto HostSource = HostPaths::ToHost(SourceDir);
            std::error_code Ec;
            if (HostSource)
                std::filesystem::create_directory(*HostSource, Ec);
            if (!HostSource || Ec)
                Host.ShowMsg(4, "IO failure to make directory " + SourceDir);
        }
    } else if (Prefix == 'M') {
        Folder = InstallDir;
        Url = Text::Trim(Text::CopyFrom(Argument, 2));
    } else {
        Folder = HostPaths::DirectoryExists(SourceDir) ? SourceDir : InstallDir;
        Url = Argument;
    }

    const bool PanelWasVisible = Host.ProgressPanelVisible();
    if (!Host.StartLabelVisible())
        Host.SetProgressPanelVisible(true);
    const bool Ok = Attempt(Folder, Url);
    Host.SetProgressPanelVisible(PanelWasVisible);
    return Ok;
}

bool TDownloads::Attempt(const std::string& Folder, std::string Url)
{
    Url = Text::ReplaceAll(Url, "\\", "/");
    // The name is taken before "{POST}" is removed, so a marker or a query
    // after the last "/" belongs to it.
    const std::string FileName = PathPieces::NameAfterLast(Url, "/");

    if (!THttpComponent::IsOnline()) {
        Host.ShowMsg(2, "Error: Internet Explorer appears to be in Offline mode  - please correct and try again");
        return false;
    }
    Host.ShowMsg(4, "Downloading latest version from the internet");
    Pump::HandleMessages();

    // The body goes straight into the file that replaces the target once the
    // attempt has succeeded; a failed attempt leaves nothing behind.
    const auto File = std::make_shared<TDownloadFile>(Folder + FileName, NamesAFile(FileName));
    std::string Status;
    try {
        Status = ExecuteRequest(Url, File);
    } catch (const EHttpError&) {
        Host.ShowMsg(2, "Error:Failed to access internet - check your firewall settings");
        return false;
    }
    if (Status != "OK") {
        Host.ShowMsg(2, "Error:Failed to access internet with error report \"" + Status +
                            "\" - check your internet connection and firewall settings");
        return false;
    }

    if (Host.DisplayProgress())
        Host.ShowHelpText(std::string(ProgressText) + "100%");
    KofUtil::Delay(true, 1.0);
    if (Host.DisplayProgress())
        Host.ShowHelpText("");
    Host.HideHelpPanel();

    // The wait above handles window messages, and an abort may have released
    // the component meanwhile.
    if (!Http) {
        Host.ShowMsg(2, "Error:Failed to access internet - check your firewall settings");
        return false;
    }
    const bool Secure = Http->SecureTransfer();
    if (!Store(Folder, FileName, *File, Secure))
        return false;
    Host.UpdateProgress(5);

    if (!Text::Contains(Text::LowerCase(FileName), ".zip")) {
        Host.ShowMsg(4, "Not a zip file - stored as received");
        return true;
    }
    return Unzip(Folder, FileName, Secure);
}

std::string TDownloads::ExecuteRequest(std::string Url, std::shared_ptr<THttpBodySink> Sink)
{
    if (!Http)
        throw EHttpError("The HTTP component has been released");
    const int Marker = Text::Pos("{POST}", Url);
    if (Marker > 0) {
        Url = Text::Delete(Url, Marker, 6);
        Http->SetRequestMethod("POST");
    } else {
        Http->SetRequestMethod("GET");
    }
    return Http->ExecuteURL(Url, std::move(Sink));
}

bool TDownloads::InternetConnectionConditional(const std::string& Url)
{
    // Any answer of a reachable server is a connection; an error status
    // fails a download, not this test.
    try {
        return THttpComponent::IsOnline() && (ExecuteRequest(Url) == "OK" || (Http && Http->ServerAnswered()));
    } catch (const EHttpError&) {
        return false;
    }
}

std::string TDownloads::RefusedTarget(const std::string& Folder, const std::string& Name, bool Secure) const
{
    // Of the two folders a download lands in, only the install folder holds
    // the program's own files; the "Source" folder is data.
    if (!SameFolder(Folder, Host.InstallDir()))
        return std::string();
    const QFileInfo Program(QCoreApplication::applicationFilePath());
    const std::string Lower = Text::LowerCase(Name);
    // The program itself and the driver libraries it loads would run
    // unchecked; the firmware tool is accepted from an authenticated server.
    if (Lower == Text::LowerCase(Ansi::FromHostText(Program.fileName())) || Lower == "xp.dll" ||
        Lower == "vista.dll")
        return "Error: Download refused - it would replace the program file \"" + Name + "\"";
    if (Lower == "tfdn_usb.exe" && !Secure)
        return "Error: Download refused - \"" + Name + "\" is replaced only from an https address";
    return std::string();
}

bool TDownloads::Store(const std::string& Folder, const std::string& FileName, TDownloadFile& File, bool Secure)
{
    const std::string Refused = RefusedTarget(Folder, FileName, Secure);
    if (!Refused.empty()) {
        Host.ShowMsg(2, Refused);
        return false;
    }
    std::string Error;
    if (!NamesAFile(FileName))
        Error = "the address names no file";
    else
        File.Commit(Error);
    if (Error.empty())
        return true;
    Host.ShowMsg(4, "IO failure storing " + Folder + FileName + ": " + Error);
    Host.ShowMsg(2, "Error: Failed to store downloaded file \"" + FileName + "\"");
    return false;
}

bool TDownloads::Unzip(const std::string& Folder, const std::string& FileName, bool Secure)
{
    Host.ShowMsg(4, "Unzipping downloaded files");
    const std::string Path = Folder + FileName;
    if (!KofUtil::WaitForFile(Text::Copy(Path, 1, 255), 10)) {
        Host.ShowMsg(2, "Error: Failed to find zip file \"" + FileName + "\"");
        return false;
    }

    std::string List;
    bool Failed = false;
    size_t Count = 0;
    if (!TZipComponent::IsValidArchive(Path) || !Zip.SetZipFileName(Path)) {
        Host.ShowMsg(2, "Error - Downloaded file is not a valid zip file");
        Failed = true;
    } else {
        Count = Zip.Entries.size();
        List = Text::IntToStr(static_cast<long long>(Count)) + " files: ";
        for (const std::string& Entry : Zip.Entries)
            List += Entry + ", ";
        for (const std::string& Entry : Zip.Entries) {
            const std::string Refused = RefusedTarget(Folder, TZipComponent::BaseName(Entry), Secure);
            if (!Refused.empty() && !Failed) {
                Host.ShowMsg(2, Refused);
                Failed = true;
            }
        }
        if (!Failed) {
            Zip.ExtrBaseDir = Folder;
            try {
                Zip.Extract();
            } catch (const EZipError& E) {
                Host.ShowMsg(4, std::string("IO error unzipping: ") + E.what());
                Host.ShowMsg(2, "Error in zip extraction; Fatal DLL Exception in mainunit");
                Failed = true;
            }
        }
    }
    if (Failed || Count == 0) {
        Host.ShowMsg(2, "Error: Problem unzipping downloaded files: " + List + ", or invalid web address");
        return false;
    }
    Host.ShowMsg(4, "Successfully unzipped and stored " + List);
    return true;
}

void TDownloads::DoPacketRead(THttpComponent& Sender)
{
    ShowDownloadProgress(Sender.BytesReceived(), Sender.ExpectedLength());
}

void TDownloads::ShowDownloadProgress(uint64_t Received, uint64_t Expected)
{
    const int64_t Percent = DownloadPercent(Received, Expected);
    Host.UpdateProgress(1);
    if (!Host.DisplayProgress())
        return;
    const int64_t Now = Tick();
    // Shown only when the percentage moved by 10 or more, went back, or
    // 100 ms have passed.
    if (Percent >= LastDownloadPercent && Percent - LastDownloadPercent <= 9 && Now - LastDownloadTick <= 100)
        return;
    Host.ShowHelpText(ProgressText + Text::IntToStr(Percent) + "%");
    LastDownloadPercent = Percent;
    LastDownloadTick = Now;
    KofUtil::Delay(false, 0.3);
}

int64_t TDownloads::DownloadPercent(uint64_t Received, uint64_t Expected)
{
    if (Expected == 0)
        Expected = 1;
    // Received * 100 as a 128-bit number (Hi, Lo).
    const uint64_t A = Received >> 32, B = Received & 0xFFFFFFFFu;
    const uint64_t T = A * 100;
    uint64_t Hi = T >> 32;
    const uint64_t Shifted = T << 32;
    const uint64_t Lo = Shifted + B * 100;
    if (Lo < Shifted)
        ++Hi;

    // Long division, one bit at a time.
    uint64_t Quotient = 0, Rest = 0;
    bool TooLarge = false;
    for (int Bit = 127; Bit >= 0; --Bit) {
        const uint64_t Next = Bit >= 64 ? (Hi >> (Bit - 64)) & 1 : (Lo >> Bit) & 1;
        const bool Carry = (Rest >> 63) != 0;
        Rest = (Rest << 1) | Next;
        if ((Quotient >> 63) != 0)
            TooLarge = true;
        Quotient <<= 1;
        if (Carry || Rest >= Expected) {
            Rest -= Expected;
            Quotient |= 1;
        }
    }
    // Halves to even.
    const uint64_t Other = Expected - Rest;
    if (Rest > Other || (Rest == Other && (Quotient & 1) != 0)) {
        if (Quotient == UINT64_MAX)
            TooLarge = true;
        ++Quotient;
    }
    if (TooLarge || Quotient > static_cast<uint64_t>(INT64_MAX))
        return INT64_MAX;
    return static_cast<int64_t>(Quotient);
}
