#pragma once
// The installation log file's name and header lines.

#include <string>

// Folder, then Title, then "_log.txt". A folder that does not end in a
// separator has its blanks trimmed and "\" added; an empty folder leaves the
// bare name (the current folder). Empty when the title holds a "/" or "\",
// which would put the file outside the folder.
std::string InstallLogFileName(const std::string& Folder, const std::string& Title);

// The log's first two lines: "Log file for installation of " and the title;
// "Finished @ ", the time, " on " and the date.
std::string LogTitleLine(const std::string& Title);
std::string LogFinishedLine(const std::string& Time, const std::string& Date);
