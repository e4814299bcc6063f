#pragma once
// The host's "open" operation: start a program, or hand a document or a link
// to the desktop. Answers a shell result code: above 32 for success, else one
// of the shell's documented error codes (2 file not found, 3 path not found,
// 5 access denied, 11 bad format, 31 no association).

#include <string>
#include <vector>

class QWidget;

namespace ShellHost {

enum class Show { Normal, Hidden };

int Open(const std::string& File, const std::string& Params, const std::string& Dir, QWidget* Owner,
         Show How);

// Splits a parameter text into arguments the way a Windows command line is
// split: blanks separate, double quotes group and are removed.
std::vector<std::string> SplitParams(const std::string& Params);

}  // namespace ShellHost
