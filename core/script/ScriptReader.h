#pragma once
// The configuration-script reader: the file into the line table, comments
// removed, empty and over-long lines dropped, every line's keyword checked,
// and on the main read the early part (the lines before the first "#:" line)
// compiled and run when that line is met.

#include "ScriptHost.h"
#include "ScriptKeywords.h"

#include <cstdint>
#include <functional>
#include <string>

// The largest script file that is read: five times what the line table holds
// (1000 lines of 200 characters), room enough for comments and blank lines.
// A larger file is refused unread, so no file makes the reader run for long.
constexpr std::uintmax_t MaxScriptFileBytes = 1024 * 1024;

// The two keyword groups of the check are the keyword table's
// (ScriptKeywords.h).

// The sum N of the keyword positions in the line's keyword part (first group,
// else second group).
int KeywordSum(const std::string& Line);
// True when N is 1 and, for a copy, " to " stands before any "*".
bool KeywordCheckPasses(const std::string& Line, int& N);

// Reads FileName into Core.ScriptLines. With Core.FirstLoad set, meeting the
// first line with "#:" compiles the lines stored so far and, when that
// succeeds, runs them through RunStatements. True when the file was read,
// every line passed and the early part did not fail.
bool ReadConfigFile(const std::string& FileName, TScriptMessages& Out,
                    const std::function<void()>& RunStatements);

// The level-4 log line that names where a script error stands.
void ReportScriptLine(TScriptMessages& Out, int Line);
