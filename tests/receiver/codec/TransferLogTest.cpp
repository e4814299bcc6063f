// The transfer-log line and status-message formats.
#include "TransferLog.h"

#include <gtest/gtest.h>

TEST(TransferLog, IndentByLevel)
{
    // Levels outside 1 to 5 get no blanks and no error, just like level 1; levels 2 and 3 share
    // one depth.
    const std::pair<int, size_t> Cases[] = {{1, 0}, {2, 6}, {3, 6}, {4, 14}, {5, 22}, {0, 0}, {6, 0}, {-1, 0}};
    for (const auto& [Level, Blanks] : Cases) {
        EXPECT_EQ(TransferLog::Indent(Level), std::string(Blanks, ' ')) << "level " << Level;
        EXPECT_EQ(TransferLog::FormatLine(Level, "x"), std::string(Blanks, ' ') + "x");
    }
}

TEST(TransferLog, StatusMessage)
{
    // The level leads the message as a plain number, and a text's own "Error:" stays behind the
    // name.
    EXPECT_EQ(TransferLog::StatusMessage(4, "Found USB driver DLL."), "4: Tovik: Found USB driver DLL.");
    EXPECT_EQ(TransferLog::StatusMessage(2, "Error: Cannot find USB driver DLL."),
              "2: Tovik: Error: Cannot find USB driver DLL.");
}

TEST(TransferLog, SavedBytes)
{
    // A blank line stands on both sides of the heading, and the last line is ended too.
    EXPECT_EQ(TransferLog::Serialize(TransferLog::InitialLines()),
              "\r\nDetailed Transfer Log:\r\n--------------------------\r\n\r\n");
}
