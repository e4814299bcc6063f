// Text helpers and the 8-bit text conversions at the edges of the program.
#include "AnsiText.h"
#include "TextRoutines.h"

#include <gtest/gtest.h>

TEST(Trim, RemovesEveryCodeUpTo32AtBothEnds)
{
    EXPECT_EQ(Text::Trim(std::string("\x01\t a b \r\n\x1f", 9)), "a b");
    EXPECT_EQ(Text::Trim(""), "");
    EXPECT_EQ(Text::Trim("\xA0x\xA0"), "\xA0x\xA0");
}

TEST(Positions, AreOneBased)
{
    EXPECT_EQ(Text::Pos("b", "abc"), 2);
    EXPECT_EQ(Text::Pos("", "abc"), 0);
    EXPECT_EQ(Text::Pos("x", "abc"), 0);
    EXPECT_EQ(Text::Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Text::Copy("abc", 5, 3), "");
    EXPECT_EQ(Text::Delete("abcdef", 2, 2), "adef");
}

TEST(ToInt32, RangeAndForm)
{
    EXPECT_EQ(Text::ToInt32("2147483647"), 2147483647);
    EXPECT_EQ(Text::ToInt32("-2147483648"), INT32_MIN);
    EXPECT_FALSE(Text::ToInt32("2147483648"));
    EXPECT_FALSE(Text::ToInt32("99999999999999999999"));
    EXPECT_FALSE(Text::ToInt32("+"));
    EXPECT_FALSE(Text::ToInt32("1-"));
    EXPECT_FALSE(Text::ToInt32("+-1"));
    EXPECT_EQ(Text::ToInt32("+7"), 7);
}

TEST(Ansi, CodePage1252RoundTrip)
{
    const std::string Bytes = "caf\xE9 \x80 \x99";
    const QString Q = Ansi::ToQString(Bytes);
    EXPECT_EQ(Q, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2"));
    EXPECT_EQ(Ansi::FromQString(Q), Bytes);
    EXPECT_EQ(Ansi::FromQString(QString::fromUtf8("\xE4\xB8\xAD")), "?");
    EXPECT_EQ(Ansi::ToHostPath("\xE9.txt").u8string(), "\xC3\xA9.txt");
}
