#include "InstallLog.h"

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

std::string LogTitleLine(const std::string& Title) { return "Log file for installation of " + Title; }

std::string LogFinishedLine(const std::string& Time, const std::string& Date)
{
    return "Finished @ " + Time + " on " + Date;
}
