#pragma once
// The line format of the transfer log and of the link's status message.

#include <string>
#include <vector>

namespace TransferLog {

// The blanks that stand before a log line of the given message level.
std::string Indent(int Level);
std::string FormatLine(int Level, const std::string& Text);
// The level digit, ": Tovik: " and the text, as the core reads it back.
std::string StatusMessage(int Level, const std::string& Text);
// The four lines a new log window starts with.
std::vector<std::string> InitialLines();
// Every line ended by CR LF, as the saved log file holds them: 8-bit text,
// unless a line holds a host path with characters the code page lacks (a
// package in a folder named in Cyrillic letters); then the whole file is
// UTF-8 behind its byte-order mark, so it still reads as written.
std::string Serialize(const std::vector<std::string>& Lines);

}  // namespace TransferLog
