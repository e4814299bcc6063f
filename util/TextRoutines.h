#pragma once
// Small helpers for the 8-bit texts of scripts and logs. Positions are 1-based
// and 0 means "not found", as everywhere in the program.

#include <cstdint>
#include <optional>
#include <string>

namespace Text {

// Position of the first occurrence of Sub in S (1-based), 0 when absent or
// when Sub is empty.
int Pos(const std::string& Sub, const std::string& S);
// Position of the first occurrence of Sub in S at or after From (1-based).
int PosFrom(const std::string& Sub, const std::string& S, int From);

// Up to Count characters of S from the 1-based Index on; out-of-range parts
// are simply absent.
std::string Copy(const std::string& S, int Index, int Count);
// Everything of S from the 1-based Index on.
std::string CopyFrom(const std::string& S, int Index);
// S without Count characters from the 1-based Index on.
std::string Delete(const std::string& S, int Index, int Count);

// Removes every character whose code is 32 or below at both ends.
std::string Trim(const std::string& S);
std::string TrimLeft(const std::string& S);
std::string TrimRight(const std::string& S);

std::string LowerCase(const std::string& S);   // ASCII letters only
std::string UpperCase(const std::string& S);

bool StartsWith(const std::string& S, const std::string& Prefix);
bool EndsWith(const std::string& S, const std::string& Suffix);
bool Contains(const std::string& S, const std::string& Sub);

std::string ReplaceAll(std::string S, const std::string& From, const std::string& To);

// A decimal integer with an optional leading sign that fits 32 bits signed;
// nothing else (no blanks, no second sign).
std::optional<int32_t> ToInt32(const std::string& S);

std::string IntToStr(long long Value);

}  // namespace Text
