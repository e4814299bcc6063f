#include "UsbMasks.h"

#include "PathPieces.h"

#include <vector>

namespace UsbMasks {

namespace {

void SplitAtLastDot(const std::string& S, const std::string& NoDotExt, std::string& Base, std::string& Ext)
{
    const size_t Dot = S.rfind('.');
    if (Dot == std::string::npos) {
        Base = S;
        Ext = NoDotExt;
        return;
    }
    Base = S.substr(0, Dot);
    Ext = S.substr(Dot + 1);
}

void ReplaceUntilGone(std::string& S, const std::string& From, const std::string& To)
{
    for (size_t At = S.find(From); At != std::string::npos; At = S.find(From))
        S.replace(At, From.size(), To);
}

}  // namespace

bool WildMatch(const std::string& S, const std::string& P)
{
    size_t I = 0;
    size_t J = 0;
    while (I < P.size()) {
        if (P[I] == '*') {
            if (I + 1 == P.size())
                return true;
            // The run always holds the character after "*", even another "*".
            size_t RunEnd = P.find('*', I + 2);
            if (RunEnd == std::string::npos)
                RunEnd = P.size();
            const size_t At = S.find(P.substr(I + 1, RunEnd - I - 1));
            if (At == std::string::npos)
                return false;
            ++I;
            J = At;
        } else if (P[I] == '?') {
            ++I;
            ++J;
        } else {
            if (J >= S.size() || S[J] != P[I])
                return false;
            ++I;
            ++J;
        }
    }
    return J >= S.size();
}

bool MatchesMask(const std::string& Name, const std::string& Mask)
{
    std::string MaskName, MaskExt, NameName, NameExt;
    SplitAtLastDot(Mask, "*", MaskName, MaskExt);
    SplitAtLastDot(Name, "", NameName, NameExt);
    return WildMatch(NameName, MaskName) && WildMatch(NameExt, MaskExt);
}

std::string DirMaskOf(const std::string& Mask)
{
    const std::string Ext = ExtractExt(Mask);
    bool OnlyWild = true;
    for (size_t K = 1; K < Ext.size(); ++K)
        if (Ext[K] != '*' && Ext[K] != '?')
            OnlyWild = false;
    if (Ext.size() < 2 || OnlyWild)
        return Mask.substr(0, Mask.size() - Ext.size());
    return Mask;
}

std::string ExtractExt(const std::string& S)
{
    const size_t At = S.find_last_of(".\\");
    if (At == std::string::npos || S[At] != '.')
        return std::string();
    return S.substr(At);
}

std::string ExtractName(const std::string& S) { return PathPieces::NameAfterLast(S, "\\"); }

std::string ExtractDir(const std::string& S) { return PathPieces::FolderWithSeparator(S, "\\"); }

std::string NormalizePath(const std::string& Path, const std::string& CurrentDir)
{
    if (Path.empty())
        return Path;
    std::string S = Path;
    if (S[0] != '\\') {
        if (S.compare(0, 2, ".\\") == 0)
            S.erase(0, 2);
        S = CurrentDir + "\\" + S;
    }
    ReplaceUntilGone(S, "\\.\\", "\\");
    const bool Appended = S.back() != '\\';
    if (Appended)
        S += '\\';
    ReplaceUntilGone(S, "\\\\", "\\");

    std::vector<std::string> Kept;
    size_t Start = 0;
    for (size_t Sep = S.find('\\'); Sep != std::string::npos; Sep = S.find('\\', Start)) {
        const std::string Component = S.substr(Start, Sep - Start);
        Start = Sep + 1;
        if (Component == "..") {
            if (Kept.size() > 1)
                Kept.pop_back();
        } else {
            Kept.push_back(Component);
        }
    }
    std::string Result;
    for (const std::string& Component : Kept)
        Result += Component + "\\";
    if (Appended && Result.size() > 1)
        Result.pop_back();
    return Result;
}

std::string ToReceiverPath(const std::string& Path, const std::string& CurrentDir)
{
    if (Path.size() >= 2 && Path.compare(0, 2, "#:") == 0)
        return NormalizePath(Path.substr(2), CurrentDir);
    return NormalizePath(Path, CurrentDir);
}

std::string ToDrivePath(const std::string& Path, char DriveChar) { return std::string(1, DriveChar) + ":" + Path; }

}  // namespace UsbMasks
