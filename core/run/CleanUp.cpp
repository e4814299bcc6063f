#include "CleanUp.h"

#include "AnsiText.h"
#include "FolderListing.h"
#include "HostPaths.h"
#include "TextRoutines.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

struct TDeletion {
    std::string Name;  // 8-bit path for the log
    std::filesystem::path HostPath;
};

// The files (not folders) of Dir that Wanted picks, at most MaxDeletions of
// them: once the list is full, every further file takes the last place.
template <typename TWanted>
std::vector<TDeletion> DeletionList(const std::string& Dir, TWanted Wanted)
{
    std::vector<TDeletion> List;
    for (const TFolderEntry& E : ListFolder(Dir)) {
        if (E.IsFolder || !Wanted(E.Name))
            continue;
        TDeletion D{Dir + E.Name, E.HostPath};
        if (List.size() < static_cast<size_t>(TCleanUp::MaxDeletions))
            List.push_back(std::move(D));
        else
            List.back() = std::move(D);
    }
    return List;
}

// An install-folder path on this host; nothing (an empty path) where its
// drive is missing, so every operation on it fails.
std::filesystem::path HostOf(const std::string& Path)
{
    return HostPaths::ToHost(Path).value_or(std::filesystem::path());
}

bool RemoveListed(const TDeletion& D)
{
    std::error_code Ec;
    return std::filesystem::remove(D.HostPath, Ec) && !Ec;
}

}  // namespace

TCleanUp::TCleanUp(const std::string& InstallDir, const std::string& ProgramFile, TShowMsgFn ShowMsg,
                   TDelayFn Delay, const std::string& ProgramSuffix)
    // Without its separator, "<folder>" + pattern would search the parent.
    : Dir(WithTrailingSeparator(InstallDir)),
      ProgramName(Ansi::FromHostPath(Ansi::ToHostPath(ProgramFile).filename())),
      ProgramSuffix(ProgramSuffix),
      ShowMsg(std::move(ShowMsg)),
      Delay(std::move(Delay))
{
    InitProtectedFiles();
}

void TCleanUp::InitProtectedFiles()
{
    ProtectedFiles = {"DelZip179.dll", "", "Installer.cfg", "Quilrun.exe", "Splash.jpg", "Quillon.ini",
                      "TFDN_USB.exe", "Vista.dll", "XP.dll", "SetUp.exe", "Quillon.exe", "Install Error.txt",
                      "Install Success.txt", "FwLoad.tap", "oRym.tfd", "", "", "", "", ""};
    ProtectedFiles[1] = ProgramName;
    if (!ProgramSuffix.empty())
        return;
    size_t Free = 15;
    for (size_t I = 0; I < 15; ++I)
        if (Text::EndsWith(Text::LowerCase(ProtectedFiles[I]), ".exe"))
            ProtectedFiles[Free++] = ProtectedFiles[I].substr(0, ProtectedFiles[I].size() - 4);
}

bool TCleanUp::IsProtectedFile(const std::string& Name) const
{
    const std::string Lower = Text::LowerCase(Name);
    if (Text::Contains(Lower, ".log"))
        return true;
    for (const std::string& Slot : ProtectedFiles)
        if (!Slot.empty() && Text::LowerCase(Slot) == Lower)
            return true;
    return false;
}

void TCleanUp::ClearSourceDir()
{
    const std::string Source = Dir + "Source";
    std::error_code Ec;
    // A link named "Source" leads out of the install folder: not entered.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(HostOf(Source), Ec))) {
        ShowMsg(3, "\"Source\" subdirectory does not exist");
        return;
    }
    ShowMsg(3, "Deleting \"Source\" subdirectory and its contents");
    const std::string SourceDir = Source + Dir.back();
    for (const TDeletion& D : DeletionList(SourceDir, [](const std::string&) { return true; })) {
        const bool Deleted = RemoveListed(D);
        Delay(0.1);
        if (!Deleted)
            ShowMsg(4, "IO failure deleting " + D.Name);
    }
    std::filesystem::current_path(HostOf(Dir), Ec);
    if (Ec)
        ShowMsg(4, "IO failure to change current directory to " + Dir);
    // Only an empty folder goes; one that still holds anything stays.
    if (!std::filesystem::remove(HostOf(Source), Ec) || Ec)
        ShowMsg(4, "IO failure deleting " + SourceDir);
}

void TCleanUp::CleanMainDir()
{
    ShowMsg(3, "Clearing old configuration etc files");
    InitProtectedFiles();
    for (const TDeletion& D : DeletionList(Dir, [this](const std::string& Name) { return !IsProtectedFile(Name); }))
        if (!RemoveListed(D))
            ShowMsg(4, "IO failure deleting " + D.Name);
}

std::string RunningProgramFile()
{
    return HostPaths::RunningProgramFile();
}
