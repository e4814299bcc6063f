#pragma once
// The files behind the script chooser: the extra scripts "Installer*.cfg" of
// the install folder with the summary and details that each carries in its
// comment lines ("??Summary:", "??Details:"). The choice screen lists them:
// with no candidate there is nothing to choose, with one it is used at once
// (without reading it), with more ReadCfgCandidates gives the screen's items.

#include "CoreCallbacks.h"

#include <string>
#include <vector>

struct TCfgCandidate {
    std::string Name;     // bare name in the install folder
    std::string Summary;  // at most 50 characters; the name when there is none
    std::string Details;  // at most 1250 characters
};

constexpr int MaxCfgFiles = 10;

// The first MaxCfgFiles entries of Dir (folders too) whose names match
// "Installer*.cfg" without letter case, as a Windows search matches, except
// the one named exactly "Installer.cfg". Search order is name order without
// letter case (ListFolder), the same on every file system.
std::vector<std::string> FindCfgFiles(const std::string& Dir);

// One candidate's texts: the last line carrying a marker counts; the marker
// may stand anywhere in its line, one line may carry both. False, with the
// texts unchanged, for a file that cannot be read.
bool ReadCfgTexts(const std::string& Dir, TCfgCandidate& C);

// Reads every candidate, waiting 0.2 seconds after each (Delay), reports one
// that cannot be read at level 4 ("IO failure reading " and its name), and
// sorts them (SortCfgCandidates).
std::vector<TCfgCandidate> ReadCfgCandidates(const std::string& Dir, const std::vector<std::string>& Names,
                                             const TShowMsgFn& ShowMsg, const TDelayFn& Delay);

// By the code of each summary's first character alone; candidates whose
// summaries begin alike keep their order.
void SortCfgCandidates(std::vector<TCfgCandidate>& Candidates);

// The level-1 text once a candidate is chosen.
std::string CfgChosenText(const TCfgCandidate& C);
