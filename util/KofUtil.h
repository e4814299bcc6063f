#pragma once
// The routines that the receiver link and the installer core share: waits that
// keep the windows responsive, the readable texts of the shell's open
// operation (ShellOpen.h starts it), and the number, decimal and colour
// parsers of the script.

#include <cstdint>
#include <string>

namespace KofUtil {

// Waits Seconds; with Pump the windows keep handling messages meanwhile.
// At least one pass is made and the wait ends only once more than Seconds
// have passed.
void Delay(bool Pump, double Seconds);

// Handles window messages until a file (not a folder) called Name exists or
// more than Seconds have passed.
bool WaitForFile(const std::string& Name, double Seconds);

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
