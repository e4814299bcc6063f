#pragma once
// The check the script and the entry fields apply to a whole number: at most
// MaxLen characters, each a digit, "+" or "-" (IsNumeric), that also read as
// a decimal integer, so signs alone ("+", "1-", "+-1") do not pass.

#include <optional>
#include <string>

std::optional<int> NumericArgument(const std::string& S, int MaxLen);
