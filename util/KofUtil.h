#pragma once
// The routines that the receiver link and the installer core share: waits that
// keep the windows responsive, the shell's open operation with readable error
// texts, and the number, decimal and colour parsers of the script.

#include <cstdint>
#include <string>

class QWidget;

namespace KofUtil {

// Waits Seconds; with Pump the windows keep handling messages meanwhile.
// At least one pass is made and the wait ends only once more than Seconds
// have passed.
void Delay(bool Pump, double Seconds);

// Handles window messages until a file (not a folder) called Name exists or
// more than Seconds have passed.
bool WaitForFile(const std::string& Name, double Seconds);

// Opens File (a program, a document or a link) with the parameter text Params
// in the working folder Dir. Msg becomes "OK" or the readable text of the
// failure; a failure without a known text leaves Msg as it was.
void ShellOpen(const char* File, const char* Params, const char* Dir, QWidget* Wnd, std::string& Msg);
void ShellOpenStr(const std::string& File, const std::string& Params, const std::string& Dir,
                  QWidget* Wnd, std::string& Msg);
// The readable text for a shell result code, as ShellOpen sets it.
void ApplyShellResult(int Result, std::string& Msg);

bool IsNumeric(const std::string& S, int MaxLen);
bool IsDecimal(const std::string& S);
std::string KeepDigits(const std::string& S);
double ParseDecimal(const std::string& S);
// A colour R + G*256 + B*65536 from "r,g,b)"; black when malformed.
uint32_t ParseRGB(const std::string& S);
int LastPos(const std::string& Sub, const std::string& S);

}  // namespace KofUtil
