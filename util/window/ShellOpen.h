#pragma once
// The shell's open operation as the program uses it, with the readable text
// of each failure (KofUtil::ApplyShellResult).

#include <string>

class QWidget;

namespace KofUtil {

// Opens File (a program, a document or a link) with the parameter text Params
// in the working folder Dir. Msg becomes "OK" or the readable text of the
// failure; a failure without a known text leaves Msg as it was.
void ShellOpen(const char* File, const char* Params, const char* Dir, QWidget* Wnd, std::string& Msg);
void ShellOpenStr(const std::string& File, const std::string& Params, const std::string& Dir,
                  QWidget* Wnd, std::string& Msg);

}  // namespace KofUtil
