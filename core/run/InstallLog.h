#pragma once
// The installation log file's name and header lines.

#include <string>

// Folder, then Title, then "_log.txt". A folder that does not end in a
// separator has its blanks trimmed and "\" added; an empty folder leaves the
// bare name (the current folder). Empty when the title holds a "/" or "\",
// which would put the file outside the folder.
std::string InstallLogFileName(const std::string& Folder, const std::string& Title);

// The log file's name ("..._log.txt") in the program's folder when the title
// cannot give one: every character that no file name may hold, here or on Windows (a
// separator, one of :*?"<>| and codes below 32), becomes "_", blanks and
// dots at the end go, and the name is cut to whole characters so that it and
// "_log.txt" stay within MaxLogFileNameBytes of this host's file name.
std::string SafeLogFileName(const std::string& Title);
// File systems take names of 255 bytes; the save writes a temporary file
// under the name and a suffix first, which needs room too.
constexpr size_t MaxLogFileNameBytes = 200;

// The log's first two lines: "Log file for installation of " and the title;
// "Finished @ ", the time, " on " and the date.
std::string LogTitleLine(const std::string& Title);
std::string LogFinishedLine(const std::string& Time, const std::string& Date);
