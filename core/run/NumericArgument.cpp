#include "NumericArgument.h"

#include "KofUtil.h"
#include "TextRoutines.h"

std::optional<int> NumericArgument(const std::string& S, int MaxLen)
{
    if (!KofUtil::IsNumeric(S, MaxLen))
        return std::nullopt;
    const auto Value = Text::ToInt32(S);
    if (!Value)
        return std::nullopt;
    return static_cast<int>(*Value);
}
