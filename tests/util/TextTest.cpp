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

TEST(Ansi, HostTextKeepsEveryCharacter)
{
    const QString Name = QString::fromUtf8("caf\xC3\xA9 \xD0\x97\xD0\xB0 \xE4\xB8\x8B \xF0\x9F\x93\x81 \xC2\x81");
    const std::string Text = Ansi::FromHostText(Name);
    // What the code page has stays one byte; the rest is carried, never "?".
    EXPECT_EQ(Text.substr(0, 5), "caf\xE9 ");
    EXPECT_EQ(Text.find('?'), std::string::npos);
    EXPECT_TRUE(Ansi::HasHostCharacters(Text));
    EXPECT_FALSE(Ansi::HasHostCharacters("caf\xE9 \x81 plain"));
    EXPECT_EQ(Ansi::ToQString(Text), Name);
    EXPECT_EQ(Ansi::ToHostPath(Text).u8string(), Name.toStdString());
    EXPECT_EQ(Ansi::FromHostPath(Ansi::ToHostPath(Text)), Text);
    EXPECT_EQ(Ansi::ToUtf8(Text), Name.toStdString());
    // The script's own lossy form is unchanged.
    EXPECT_EQ(Ansi::FromQString(QString::fromUtf8("\xD0\x97")), "?");
    // A lone escape byte in a script stays itself.
    EXPECT_EQ(Ansi::ToQString("a\x81z"), QString::fromUtf8("a\xC2\x81z"));

    // Counted and cut by characters.
    EXPECT_EQ(Ansi::CharCount(Text), 13);
    EXPECT_EQ(Ansi::ToQString(Ansi::CopyChars(Text, 6, 2)), QString::fromUtf8("\xD0\x97\xD0\xB0"));
    EXPECT_EQ(Ansi::CopyChars(Text, 1, 3), "caf");
    EXPECT_EQ(Ansi::CopyChars(Text, 0, 2), "ca");
    EXPECT_EQ(Ansi::CopyChars(Text, 100, 2), "");
    EXPECT_EQ(Ansi::CopyChars(Text, 2, 0), "");
}
