// "FileConditional:" and "DirConditional:": does the file or folder exist, on
// the receiver or on the PC.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "CoreState.h"
#include "HostPaths.h"
#include "ScriptPaths.h"
#include "TextRoutines.h"
#include "Tovik.h"

namespace {

bool HasWildcard(const std::string& Path) { return Path.find_first_of("*?") != std::string::npos; }

// The trailing "\" only marks a folder test: a bare folder name before it
// resolves into the install folder like any bare name.
std::string ResolveTarget(const std::string& Path)
{
    const std::string P = Text::Trim(Path);
    const std::string Name = P.substr(0, P.size() - 1);
    if (Text::EndsWith(P, "\\") && !Name.empty() && Name.find_first_of("/\\") == std::string::npos)
        return Text::Trim(ExpandScriptPath(Name, true)) + "\\";
    return Text::Trim(ExpandScriptPath(P, true));
}

}  // namespace

bool TMainForm::TargetExists(const std::string& Path, const std::string& Help)
{
    const std::string P = ResolveTarget(Path);
    ShowMsg(4, "Checking to see if \"" + P + "\" exists");
    if (!Help.empty())
        ShowHelpText(Help);

    const bool Folder = Text::EndsWith(P, "\\");
    bool Found = false;
    if (Text::StartsWith(P, "#:")) {
        // A pattern is never looked for on the receiver.
        if (!HasWildcard(P))
            Found = Folder ? TovikWindow->DirectoryExists(P) : TovikWindow->FileExists(P);
    } else if (!HasWildcard(P)) {
        Found = Folder ? HostPaths::DirectoryExists(P) : HostPaths::FileExists(P);
    }

    if (Core.DisplayProgress)
        ui->HelpPanel->hide();
    ShowMsg(4, (Found ? "Found " : "Not Found: ") + P);
    return Found;
}
