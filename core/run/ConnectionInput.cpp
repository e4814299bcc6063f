#include "ConnectionInput.h"

#include "NumericArgument.h"
#include "TextRoutines.h"

const char* const InvalidFtpInputText = "Please correct invalid IP address and then click below";
const char* const FtpSettingsHelpText = "Please select your FTP settings and click below to continue";

std::string MaskedFieldValue(const std::string& DisplayText)
{
    return Text::Trim(Text::ReplaceAll(DisplayText, "_", " "));
}

bool IsValidAddressPart(const std::string& DisplayText)
{
    const auto Value = NumericArgument(MaskedFieldValue(DisplayText), 3);
    return Value && *Value < 256;
}

std::optional<int> PortValue(const std::string& DisplayText)
{
    return NumericArgument(MaskedFieldValue(DisplayText), 5);
}

bool IsUsablePort(const std::string& Text)
{
    const auto Port = PortValue(Text);
    return Port && *Port >= 1 && *Port <= 65535;
}

int PortNumber(const std::string& Text) { return Text::ToInt32(MaskedFieldValue(Text)).value_or(0); }

std::string UnusablePortText(const std::string& Text)
{
    return "Error: FTP port \"" + MaskedFieldValue(Text) + "\" is no port number from 1 to 65535";
}

std::optional<TFtpTarget> CheckFtpInput(const TFtpInput& In)
{
    for (const std::string& Part : In.IPField)
        if (!IsValidAddressPart(Part))
            return std::nullopt;
    const auto Port = PortValue(In.Port);
    if (!Port)
        return std::nullopt;
    TFtpTarget T;
    T.FtpPort = *Port;
    if (In.IDType == 1) {
        T.FtpHost = In.ServerName;
    } else {
        T.FtpHost = MaskedFieldValue(In.IPField[0]);
        for (size_t I = 1; I < In.IPField.size(); ++I)
            T.FtpHost += "." + MaskedFieldValue(In.IPField[I]);
    }
    return T;
}

std::string SettingsHelpText(bool CommsFailed, int CommsItem)
{
    if (!CommsFailed)
        return "Please select your communication method to the Zivod, and Windows type if using direct USB "
               "connection, and click below to continue. Correct XP/Vista selection is not essential but will "
               "speed connection. Ensure your Zivod is on, and that no other program is trying to talk to it";
    if (CommsItem == 2)
        return "Previous/default settings did not work - please check that the above selections are correct, that "
               "your Zivod & server are on, that Internet Explorer is not in Offline mode, that any firewall is not "
               "preventing access, and that no other program is trying to talk to your Zivod.";
    return "Previous/default settings did not work - please check your Zivod is on, Veride is not open, and that the "
           "above selections are correct. Correct XP/Vista selection is not essential but will speed connection.";
}
