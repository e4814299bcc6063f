#include "StartupFolders.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "TextRoutines.h"

std::string ProgramFolder(const std::string& ProgramFile)
{
    std::string Dir = ProgramFile;
    while (Dir.size() > 3 && Dir.back() != '/' && Dir.back() != '\\')
        Dir.pop_back();
    return Dir;
}

std::string InstallFolderFor(const std::string& ProgramDir, const std::vector<std::string>& Arguments)
{
    std::string Dir = ProgramDir;
    for (size_t I = 0; I < 2 && I < Arguments.size(); ++I)
        if (Text::Contains(Arguments[I], "/TestDir="))
            Dir = Ansi::CopyChars(Arguments[I], 10, 100);
    return Dir;
}

std::string MainScriptFor(const std::vector<std::string>& Arguments, const std::string& InstallDir)
{
    if (!Arguments.empty() && !Arguments[0].empty()) {
        const std::string& Name = Arguments[0];
        const bool Absolute = Name[0] == '/' || Name[0] == '\\' || HostPaths::HasDriveLetter(Name);
        if (HostPaths::FileExists(Absolute ? Name : InstallDir + Name))
            return Name;
    }
    return "Installer.cfg";
}
