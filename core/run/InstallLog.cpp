#include "InstallLog.h"

#include "AnsiText.h"
#include "TextRoutines.h"

std::string InstallLogFileName(const std::string& Folder, const std::string& Title)
{
    if (Text::Contains(Title, "/") || Text::Contains(Title, "\\"))
        return std::string();
    std::string Dir = Folder;
    if (!Dir.empty() && Dir.back() != '\\' && Dir.back() != '/')
        Dir = Text::Trim(Dir) + "\\";
    return Dir + Title + "_log.txt";
}

std::string SafeLogFileName(const std::string& Title)
{
    std::string Name;
    for (char C : Title)
        Name.push_back(static_cast<unsigned char>(C) < 32 || Text::Contains("\\/:*?\"<>|", std::string(1, C)) ? '_' : C);
    while (!Name.empty() && (Name.back() == ' ' || Name.back() == '.'))
        Name.pop_back();
    const auto HostBytes = [](const std::string& N) { return Ansi::ToHostPath(N + "_log.txt").native().size(); };
    for (int Chars = Ansi::CharCount(Name); Chars > 0 && HostBytes(Name) > MaxLogFileNameBytes; --Chars)
        Name = Ansi::CopyChars(Name, 1, Chars - 1);
    return Name + "_log.txt";
}

std::string LogTitleLine(const std::string& Title) { return "Log file for installation of " + Title; }

std::string LogFinishedLine(const std::string& Time, const std::string& Date)
{
    return "Finished @ " + Time + " on " + Date;
}
