#include "ScriptChooserFiles.h"

#include "FolderListing.h"
#include "HostPaths.h"
#include "ScriptReader.h"
#include "TextLines.h"
#include "TextRoutines.h"

namespace {

bool MatchesPattern(const std::string& Name)
{
    const std::string Lower = Text::LowerCase(Name);
    return Lower.size() >= 13 && Text::StartsWith(Lower, "installer") && Text::EndsWith(Lower, ".cfg");
}

// The trimmed text after Marker in Line, at most MaxLen characters of it.
void TakeMarked(const std::string& Line, const std::string& Marker, int MaxLen, std::string& Into)
{
    const int At = Text::Pos(Marker, Line);
    if (At > 0)
        Into = Text::Trim(Text::Copy(Line, At + static_cast<int>(Marker.size()), MaxLen));
}

}  // namespace

std::vector<std::string> FindCfgFiles(const std::string& Dir)
{
    std::vector<std::string> Names;
    for (const TFolderEntry& E : ListFolder(Dir)) {
        if (Names.size() == static_cast<size_t>(MaxCfgFiles))
            break;
        if (MatchesPattern(E.Name) && E.Name != "Installer.cfg")
            Names.push_back(E.Name);
    }
    return Names;
}

bool ReadCfgTexts(const std::string& Dir, TCfgCandidate& C)
{
    std::string Bytes;
    // A candidate is a script: read only as far as the script reader would.
    if (HostPaths::ReadWholeFile(WithTrailingSeparator(Dir) + C.Name, Bytes, MaxScriptFileBytes) !=
        HostPaths::TReadResult::Ok)
        return false;
    for (const std::string& Line : SplitLines(Bytes)) {
        TakeMarked(Line, "??Summary:", 50, C.Summary);
        TakeMarked(Line, "??Details:", 1250, C.Details);
    }
    return true;
}

std::vector<TCfgCandidate> ReadCfgCandidates(const std::string& Dir, const std::vector<std::string>& Names,
                                             const TShowMsgFn& ShowMsg, const TDelayFn& Delay)
{
    std::vector<TCfgCandidate> Candidates;
    for (const std::string& Name : Names) {
        TCfgCandidate C{Name, "", ""};
        const bool Read = ReadCfgTexts(Dir, C);
        if (C.Summary.empty())
            C.Summary = Name;
        Delay(0.2);
        if (!Read)
            ShowMsg(4, "IO failure reading " + Name);
        Candidates.push_back(std::move(C));
    }
    SortCfgCandidates(Candidates);
    return Candidates;
}

void SortCfgCandidates(std::vector<TCfgCandidate>& Candidates)
{
    auto First = [](const TCfgCandidate& C) { return C.Summary.empty() ? 0 : static_cast<unsigned char>(C.Summary[0]); };
    for (bool Swapped = true; Swapped;) {
        Swapped = false;
        for (size_t I = 0; I + 1 < Candidates.size(); ++I)
            if (First(Candidates[I]) > First(Candidates[I + 1])) {
                std::swap(Candidates[I], Candidates[I + 1]);
                Swapped = true;
            }
    }
}

std::string CfgChosenText(const TCfgCandidate& C) { return "\r\nSelected cfg file with summary: " + C.Summary; }
