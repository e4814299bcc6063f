#include "FileCommands.h"

#include "CoreState.h"
#include "HostPaths.h"
#include "MainForm.h"
#include "PcFiles.h"
#include "ScriptHost.h"
#include "ScriptPaths.h"
#include "TextRoutines.h"
#include "Tovik.h"
#include "WriteGuard.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string NoWildcardWarningOption = ":NoWildcardWarning";
const std::string NoOverwriteOption = ":NoOverwrite";

// Removes the option at its first occurrence; true when it was there.
bool TakeOption(std::string& Argument, const std::string& Option)
{
    const int At = Text::Pos(Option, Argument);
    if (At == 0)
        return false;
    Argument = Text::Trim(Text::Delete(Argument, At, static_cast<int>(Option.size())));
    return true;
}

// Demo mode acts on nothing.
bool Simulated() { return Core.CommsMode == TConnectionMode::Demo; }

// The host path of a PC path; a drive missing here is reported.
bool HostPathOf(const std::string& PcPath, fs::path& Host, TScriptMessages& Out)
{
    const auto Mapped = HostPaths::ToHost(PcPath);
    if (!Mapped) {
        Out.ShowMsg(2, HostPaths::NoDriveMessage(PcPath));
        return false;
    }
    // A trailing separator would make the tests below follow a link.
    Host = *Mapped;
    while (!Host.has_filename() && Host.has_relative_path())
        Host = Host.parent_path();
    return true;
}

// Exactly the one file named: the PC side expands no wildcards and never
// deletes a folder.
bool DeletePcFile(const std::string& Path, TScriptMessages& Out)
{
    fs::path Host;
    return Path.find_first_of("*?") == std::string::npos && HostPathOf(Path, Host, Out) && PcFiles::DeleteFile(Host);
}

// One level: the parent must exist.
bool MakePcFolder(const std::string& Path, TScriptMessages& Out)
{
    fs::path Host;
    if (!HostPathOf(Path, Host, Out))
        return false;
    std::error_code Ec;
    fs::create_directory(Host, Ec);
    return !Ec;
}

// One empty folder, never a tree, a file or a link.
bool RemovePcFolder(const std::string& Path, TScriptMessages& Out)
{
    fs::path Host;
    if (!HostPathOf(Path, Host, Out))
        return false;
    std::error_code Ec;
    if (fs::is_directory(fs::symlink_status(Host, Ec)) && fs::remove(Host, Ec) && !Ec)
        return true;
    Out.ShowMsg(4, "IO failure deleting " + Path);
    return false;
}

void Failed(TScriptMessages& Out, const std::string& Text)
{
    Out.ShowMsg(2, Text);
    Core.InstallFailed = true;
}

// The closing text of a command on Path.
void Conclude(TScriptMessages& Out, bool Done, const std::string& Success, const std::string& Failure,
              const std::string& Path)
{
    if (Done)
        Out.ShowMsg(4, Success + " \"" + Path + "\"");
    else
        Failed(Out, Failure + " \"" + Path + "\"");
}

}  // namespace

namespace FileCommands {

bool ReceiverReady(const TTovik& Link, TScriptMessages& Out)
{
    if (Core.CommsMode == TConnectionMode::Demo || Link.LinkOpened())
        return true;
    Failed(Out, "Error: Not connected to the Zivod yet - a command that changes the receiver must come after the "
                "script's first line with \"#:\"");
    return false;
}

void CopyFile(const std::string& Argument, TTovik& Link, TScriptMessages& Out)
{
    std::string A = Argument;
    const bool NoWildcardWarning = TakeOption(A, NoWildcardWarningOption);
    // The option takes the character before it and what follows it; at the
    // very start it is no option.
    bool NoOverwrite = false;
    if (const int At = Text::Pos(NoOverwriteOption, A); At >= 2) {
        NoOverwrite = true;
        A = Text::Trim(Text::Delete(A, At - 1, 100));
    }
    const int To = Text::Pos(" to ", A);
    if (To == 0) {
        // The reader has reported the line; copying from a guessed source to
        // a guessed destination would only do harm.
        Failed(Out, "Error: Unable to copy \"" + Argument + "\" - no \" to \" between source and destination");
        return;
    }
    const std::string Src = ExpandScriptPath(Text::Trim(Text::Copy(A, 1, To - 1)), false);
    const std::string Dst = ExpandScriptPath(Text::Trim(Text::Copy(A, To + 4, 100)), true);
    if (!IsWriteAllowed(Dst, Out))
        return;
    if ((IsReceiverPath(Src) || IsReceiverPath(Dst)) && !ReceiverReady(Link, Out))
        return;
    if (!Link.CopyFiles(Src, Dst, NoOverwrite, NoWildcardWarning))
        Core.InstallFailed = true;
}

void DeleteFile(const std::string& Argument, TTovik& Link, TScriptMessages& Out)
{
    if (!IsWriteAllowed(Argument, Out)) {
        Out.ShowMsg(2, "Error: \"" + Argument + "\" is protected by Installer so unable to delete");
    } else {
        Out.ShowMsg(4, "Deleting: " + Argument);
        std::string P = Text::Trim(ExpandScriptPath(Argument, true));
        const bool NoWildcardWarning = TakeOption(P, NoWildcardWarningOption);
        bool Deleted = true;
        if (IsReceiverPath(P) && !ReceiverReady(Link, Out))
            Deleted = false;
        else if (!Simulated())
            Deleted = IsReceiverPath(P) ? Link.DeleteFiles(P, NoWildcardWarning) : DeletePcFile(P, Out);
        Conclude(Out, Deleted, "Successfully deleted", "Error: Failed to delete", P);
    }
    Out.HandleMessages();
}

void MkDir(const std::string& Argument, TTovik& Link, TScriptMessages& Out)
{
    std::string P = Text::Trim(ExpandScriptPath(Argument, true));
    if (Text::EndsWith(P, "\\"))
        P.pop_back();
    const bool Receiver = IsReceiverPath(P);
    if (Receiver && !ReceiverReady(Link, Out)) {
        Conclude(Out, false, "", "Error: Failed to make directory", P);
        Out.HandleMessages();
        return;
    }
    // The folder is asked for by its very name: "Skins.old" is no "Skins".
    // A receiver that cannot tell gets nothing made on a guess.
    const Link::TPresence There = Receiver ? Link.DirectoryPresence(P, true)
                                           : (HostPaths::DirectoryExists(P) ? Link::TPresence::Found
                                                                            : Link::TPresence::Absent);
    if (There == Link::TPresence::Found) {
        Out.ShowMsg(4, "Directory \"" + P + "\" already exists");
    } else if (There == Link::TPresence::Unknown) {
        Conclude(Out, false, "", "Error: Failed to make directory", P);
    } else {
        Out.ShowMsg(4, "Making directory \"" + P + "\"");
        bool Made = true;
        if (!Simulated())
            Made = Receiver ? Link.CreateDir(P) : MakePcFolder(P, Out);
        Conclude(Out, Made, "Successfully made directory", "Error: Failed to make directory", P);
    }
    Out.HandleMessages();
}

void RmDir(const std::string& Argument, TTovik& Link, TScriptMessages& Out)
{
    const std::string P = Text::Trim(ExpandScriptPath(Argument, true));
    if (IsReceiverPath(P) && !ReceiverReady(Link, Out)) {
        Conclude(Out, false, "", "Error: Failed to delete directory", P);
        Out.HandleMessages();
        return;
    }
    const bool Sim = Simulated();
    if (!Sim && !DirectoryExistsAnywhere(P, [&Link](const std::string& D) { return Link.DirectoryExists(D); })) {
        Out.ShowMsg(4, "Directory \"" + P + "\" already deleted");
    } else {
        Out.ShowMsg(4, "Deleting directory \"" + P + "\"");
        bool Removed = true;
        if (!Sim)
            Removed = IsReceiverPath(P) ? Link.RemoveDir(P) : RemovePcFolder(P, Out);
        Conclude(Out, Removed, "Successfully deleted directory", "Error: Failed to delete directory", P);
    }
    Out.HandleMessages();
}

void LoadFirmware(const std::string& Argument, TTovik& Link, TScriptMessages& Out)
{
    std::string File = Argument;
    // A bare name is looked for in the Source subfolder only.
    if (!Text::Contains(File, "/") && !Text::Contains(File, "\\"))
        File = Core.InstallDir + "Source" + InstallDirSeparator() + Argument;
    const int Tfd = Text::Pos(".tfd", File);
    if (Tfd == 0 || Tfd + 3 != static_cast<int>(File.size()) || !HostPaths::FileExists(File)) {
        Failed(Out, "Error: Invalid/Missing firmware file");
        return;
    }
    if (!ReceiverReady(Link, Out))
        return;
    if (!Link.LoadFirmware(Core.CommsMode, File, Core.InstallDir))
        Core.InstallFailed = true;
}

}  // namespace FileCommands

void TMainForm::ScriptCopyFile(const std::string& Argument) { FileCommands::CopyFile(Argument, *TovikWindow, *this); }
void TMainForm::ScriptDeleteFile(const std::string& Argument) { FileCommands::DeleteFile(Argument, *TovikWindow, *this); }
void TMainForm::ScriptMkDir(const std::string& Argument) { FileCommands::MkDir(Argument, *TovikWindow, *this); }
void TMainForm::ScriptRmDir(const std::string& Argument) { FileCommands::RmDir(Argument, *TovikWindow, *this); }
void TMainForm::ScriptLoadFirmware(const std::string& Argument)
{
    FileCommands::LoadFirmware(Argument, *TovikWindow, *this);
}
