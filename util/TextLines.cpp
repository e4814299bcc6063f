/*
 * Splits a text at its line ends in one pass: "a\r\n\nb" gives "a", "" and "b", and an empty text
 * gives no lines.
 */
#include "TextLines.h"

std::vector<std::string> SplitLines(const std::string& Bytes)
{
    std::vector<std::string> Lines;
    size_t Start = 0;
    while (Start < Bytes.size()) {
        auto End = Bytes.find_first_of("\r\n", Start);
        if (End == std::string::npos)
            End = Bytes.size();
        Lines.push_back(Bytes.substr(Start, End - Start));
        // Without a line end, End equals the size; comparing there is allowed, and Start moves
        // past the end and stops the loop.
        Start = End + (Bytes.compare(End, 2, "\r\n") == 0 ? 2 : 1);
    }
    return Lines;
}
