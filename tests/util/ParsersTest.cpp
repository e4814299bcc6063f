// The script's text tests and parsers, as tables of inputs and results.
#include "KofUtil.h"

#include <gtest/gtest.h>

using namespace KofUtil;

struct TNumericCase {
    const char* Input;
    int MaxLen;
    bool Expected;
};

// Tests characters and length, not whether the text is a number: signs may stand anywhere, so "-"
// and "1-2" pass. Empty text fails, and so does text longer than MaxLen, such as "100" with 2.
TEST(IsNumeric, Table)
{
    const TNumericCase Cases[] = {
        {"", 3, false},   {"1234", 3, false}, {"1 2", 3, false}, {"-", 1, true},
        {"+-", 2, true},  {"007", 3, true},   {"12a", 3, false}, {"1-2", 3, true},
        {"99", 2, true},  {"100", 2, false},  {"+", 1, true},    {" 1", 3, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IsNumeric(C.Input, C.MaxLen), C.Expected) << '"' << C.Input << "\" max " << C.MaxLen;
}

// Unlike IsNumeric, accepts empty text and refuses signs. Blanks around the digits are ignored and
// one point is allowed, even alone.
TEST(IsDecimal, Table)
{
    const std::pair<const char*, bool> Cases[] = {
        {"", true},     {".", true},     {" 2.5 ", true}, {"12", true},    {"\t3\r\n", true},
        {"-1", false},  {"1.2.3", false}, {"1e3", false}, {"2,5", false},  {"+1", false},
        {"   ", true},  {"5.", true},
    };
    for (const auto& [Input, Expected] : Cases)
        EXPECT_EQ(IsDecimal(Input), Expected) << '"' << Input << '"';
}

TEST(KeepDigits, KeepsDigitsAndTheFirstPoint)
{
    EXPECT_EQ(KeepDigits(""), "");
    // The sign, the x and the second point go: 1 . 2 3 4 remain.
    EXPECT_EQ(KeepDigits("-1.2.3x4"), "1.234");
    EXPECT_EQ(KeepDigits("a b"), "");
}

// Other characters are skipped, so "a1b2" is 12, and a minus counts even at the end. Decimals stop
// after the ninth: the final 1 of "0.1234567891" is lost.
TEST(ParseDecimal, Table)
{
    const std::pair<const char*, double> Cases[] = {
        {"", 0},       {"12", 12},     {".5", 0.5},    {"1.", 1},       {"2.75", 2.75},
        {"-3.5", -3.5}, {"3-", -3},    {"a1b2", 12},   {"1.2.3", 1.23}, {"0.1234567891", 0.123456789},
        {"007", 7},    {"-", 0},
    };
    for (const auto& [Input, Expected] : Cases)
        EXPECT_DOUBLE_EQ(ParseDecimal(Input), Expected) << '"' << Input << '"';
}

// The result is red + 256 * green + 65536 * blue, each part cut to its low byte: 300 gives 300 -
// 256 = 44, and -1 gives 255. A part has one sign at most and one to three digits, and the ")" is
// required. Malformed text gives 0, the same as black.
TEST(ParseRGB, Table)
{
    const std::pair<const char*, uint32_t> Cases[] = {
        {"255,0,0)", 255},
        {"0,128,255)", 128 * 256 + 255 * 65536},
        {"300,0,0)", 44},
        {"-1,0,0)", 255},
        {"255,0,0", 0},
        {"255, 0, 0)", 0},
        {"1234,0,0)", 0},
        {",0,0)", 0},
        {"-,0,0)", 0},
        {"1,2,3) and more", 1 + 2 * 256 + 3 * 65536},
        {"1-,0,0)", 0},
        {"+-1,0,0)", 0},
        {"0,0,1280)", 0},
        {"red)", 0},
        {"", 0},
        {"+5,-0,256)", 5},
    };
    for (const auto& [Input, Expected] : Cases)
        EXPECT_EQ(ParseRGB(Input), Expected) << '"' << Input << '"';
}

TEST(LastPos, Table)
{
    // Positions count from 1, which leaves 0 for "not found" and for an empty search text.
    EXPECT_EQ(LastPos("*", "a*b*c"), 4);
    EXPECT_EQ(LastPos("*", "abc"), 0);
    EXPECT_EQ(LastPos("*", "*"), 1);
    EXPECT_EQ(LastPos("", "abc"), 0);
    EXPECT_EQ(LastPos("*", "****"), 4);
}

TEST(ShellResult, KnownCodesGiveTheirTextsOthersLeaveMsg)
{
    std::string Msg = "unchanged";
    // 33 is the lowest success value; 32 just below it is still an error.
    ApplyShellResult(33, Msg);
    EXPECT_EQ(Msg, "OK");
    ApplyShellResult(32, Msg);
    EXPECT_EQ(Msg, "The specified dynamic-link library (DLL) was not found.");
    // Set anew, because the calls above have already replaced the text and code 4 must be seen to
    // leave it alone.
    Msg = "as before";
    ApplyShellResult(4, Msg);
    EXPECT_EQ(Msg, "as before");
    ApplyShellResult(2, Msg);
    EXPECT_EQ(Msg, "The specified file was not found.");
    ApplyShellResult(11, Msg);
    EXPECT_EQ(Msg, "The .exe file is invalid (non-Microsoft Win32\xAE .exe or error in .exe image).");
    ApplyShellResult(0, Msg);
    EXPECT_EQ(Msg, "The operating system is out of memory or resources.");
}
