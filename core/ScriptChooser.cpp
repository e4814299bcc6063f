// Placeholder until the script chooser is in place: the extra scripts
// "Installer*.cfg" of the install folder are found, and without a choice
// screen the first one found is taken.
#include "MainForm.h"

#include "AnsiText.h"
#include "TextRoutines.h"

#include <filesystem>
#include <system_error>

std::string TMainForm::ChooseCfgFile()
{
    std::error_code Ec;
    for (const auto& Entry : std::filesystem::directory_iterator(".", Ec)) {
        const std::string Name = Ansi::FromHostPath(Entry.path().filename());
        if (Name != "Installer.cfg" && Text::StartsWith(Name, "Installer") && Text::EndsWith(Name, ".cfg"))
            return Name;
    }
    return std::string();
}
