// The FTP screen's input check and the method screen's help texts. The
// addresses here are only values: nothing connects.
#include "ConnectionInput.h"

#include <gtest/gtest.h>

TEST(FtpInput, AddressParts)
{
    struct {
        const char* Shown;
        bool Valid;
    } const Cases[] = {
        {"192", true}, {"77_", true},  {"_77", true},  {"007", true},  {"255", true}, {"-1", true},
        {"256", false}, {"999", false}, {"1_2", false}, {"___", false}, {"", false},   {"+", false},
        {"+-", false}, {"1-", false},  {"1234", false}, {"a", false},  {"1.2", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IsValidAddressPart(C.Shown), C.Valid) << C.Shown;
}

TEST(FtpInput, Port)
{
    struct {
        const char* Shown;
        std::optional<int> Port;
    } const Cases[] = {
        {"21__", 21}, {"__21", 21}, {"  21", 21}, {"9999", 9999}, {"+21", 21}, {"0", 0},
        {"____", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"2_1", std::nullopt},
        // Five places: every port there is.
        {"12345", 12345}, {"23100", 23100}, {"65535", 65535}, {"2121_", 2121}, {"99999", 99999},
        {"123456", std::nullopt}, {"21-", std::nullopt},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PortValue(C.Shown), C.Port) << C.Shown;
}

TEST(FtpInput, UsablePortsAndTheNumberOfAnyText)
{
    struct {
        const char* Text;
        bool Usable;
        int Number;  // what the link is given: never another port than the text's
    } const Cases[] = {
        {"21", true, 21},          {"2121", true, 2121},    {"23100", true, 23100},   {"65535", true, 65535},
        {"1", true, 1},            {"+21", true, 21},       {"021", true, 21},        {"0", false, 0},
        {"65536", false, 65536},   {"99999", false, 99999}, {"123456", false, 123456}, {"-21", false, -21},
        {"x", false, 0},           {"", false, 0},          {"2 1", false, 0},        {"99999999999", false, 0},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(IsUsablePort(C.Text), C.Usable) << C.Text;
        EXPECT_EQ(PortNumber(C.Text), C.Number) << C.Text;
    }
    EXPECT_EQ(UnusablePortText(" 123456 "), "Error: FTP port \"123456\" is no port number from 1 to 65535");
}

TEST(FtpInput, HostAndPort)
{
    struct {
        const char* Why;
        TFtpInput In;
        std::optional<std::string> Host;
        int Port;
    } const Cases[] = {
        {"the address", {{"192", "168", "1", "77"}, "nas", 0, "21__"}, "192.168.1.77", 21},
        {"unfilled places trimmed", {{"10_", "_0_", "__0", "1__"}, "nas", 0, "2121"}, "10.0.0.1", 2121},
        {"the host name as typed", {{"127", "0", "0", "1"}, " My NAS ", 1, "21"}, " My NAS ", 21},
        {"address checked for a host name too", {{"127", "0", "0", "300"}, "nas", 1, "21"}, std::nullopt, 0},
        {"an empty part", {{"127", "___", "0", "1"}, "nas", 0, "21"}, std::nullopt, 0},
        {"an empty port", {{"127", "0", "0", "1"}, "nas", 0, "____"}, std::nullopt, 0},
    };
    for (const auto& C : Cases) {
        const auto Got = CheckFtpInput(C.In);
        ASSERT_EQ(Got.has_value(), C.Host.has_value()) << C.Why;
        if (Got) {
            EXPECT_EQ(Got->FtpHost, *C.Host) << C.Why;
            EXPECT_EQ(Got->FtpPort, C.Port) << C.Why;
        }
    }
}

TEST(SettingsHelp, FollowsFailureAndSelection)
{
    for (int Item : {0, 1, 2})
        EXPECT_EQ(SettingsHelpText(false, Item).rfind("Please select your communication method to the Zivod", 0), 0u);
    EXPECT_NE(SettingsHelpText(true, 2).find("Internet Explorer is not in Offline mode"), std::string::npos);
    for (int Item : {0, 1}) {
        const std::string Usb = SettingsHelpText(true, Item);
        EXPECT_NE(Usb.find("Veride is not open"), std::string::npos);
        EXPECT_EQ(Usb.rfind("Previous/default settings did not work", 0), 0u);
    }
}
