#include "TransferLog.h"

#include "AnsiText.h"

#include <algorithm>

namespace TransferLog {

std::string Indent(int Level)
{
    switch (Level) {
    case 2:
    case 3: return std::string(6, ' ');
    case 4: return std::string(14, ' ');
    case 5: return std::string(22, ' ');
    default: return {};
    }
}

std::string FormatLine(int Level, const std::string& Text) { return Indent(Level) + Text; }

std::string StatusMessage(int Level, const std::string& Text)
{
    return std::to_string(Level) + ": Tovik: " + Text;
}

std::vector<std::string> InitialLines()
{
    return {"", "Detailed Transfer Log:", std::string(26, '-'), ""};
}

std::string Serialize(const std::vector<std::string>& Lines)
{
    const bool Utf8 = std::any_of(Lines.begin(), Lines.end(), Ansi::HasHostCharacters);
    std::string Out = Utf8 ? "\xEF\xBB\xBF" : "";
    for (const std::string& L : Lines) {
        Out += Utf8 ? Ansi::ToUtf8(L) : L;
        Out += "\r\n";
    }
    return Out;
}

}  // namespace TransferLog
