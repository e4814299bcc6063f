#pragma once
// What the connection screens check and show, apart from the window: the FTP
// screen's input check, which gives FtpHost and FtpPort, and the help texts.

#include <array>
#include <optional>
#include <string>

// What the FTP screen's fields hold when Continue is clicked. The masked
// fields are read as shown (QLineEdit::displayText), where "_" marks a place
// not filled in; text() would drop those places and join "1_2" into "12".
struct TFtpInput {
    std::array<std::string, 4> IPField;  // IPA1 to IPA4
    std::string ServerName;              // as typed
    int IDType = 0;                      // ServerIDSeln: 0 the address, 1 the host name
    std::string Port;
};

struct TFtpTarget {
    std::string FtpHost;  // dotted address or host name
    int FtpPort = 0;
};

// A masked field's text with "_" read as a blank and blanks trimmed.
std::string MaskedFieldValue(const std::string& DisplayText);
// An address part: at most 3 characters, a whole number below 256.
bool IsValidAddressPart(const std::string& DisplayText);
// The port: at most 5 characters (a digit or a sign each), a whole number. A
// port outside 1 to 65535 passes here; the connection refuses it.
std::optional<int> PortValue(const std::string& DisplayText);
// A port the link can use: PortValue's form, from 1 to 65535.
bool IsUsablePort(const std::string& Text);
// The number a port text stands for, whatever it is (0 for no number): a
// port is never cut to another one.
int PortNumber(const std::string& Text);
// The level-2 text for a port that is no such number.
std::string UnusablePortText(const std::string& Text);

// Nothing when the input is invalid; then the screen shows
// InvalidFtpInputText and waits for the next click. The address fields are
// checked also when the host name is chosen.
std::optional<TFtpTarget> CheckFtpInput(const TFtpInput& In);

extern const char* const InvalidFtpInputText;
extern const char* const FtpSettingsHelpText;

// The method screen's help line: the first-time text, or after a failed
// attempt the FTP or the USB text by the selected item of CommsSeln.
std::string SettingsHelpText(bool CommsFailed, int CommsItem);
