#include "WriteGuard.h"

#include "CoreState.h"
#include "TextRoutines.h"

#include <vector>

namespace {

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

}  // namespace

std::string FoldDotSegments(const std::string& Path)
{
    // Segments with the separator that ends each; a leading root or drive
    // ("C:\", "\", "/") is never folded away.
    struct TSegment {
        std::string Name;
        std::string Separator;
    };
    std::vector<TSegment> Kept;
    size_t Root = 0;
    if (Path.size() >= 2 && Path[1] == ':')
        Root = 2;
    while (Root < Path.size() && IsSeparator(Path[Root]))
        ++Root;
    size_t I = Root;
    while (I < Path.size()) {
        size_t End = I;
        while (End < Path.size() && !IsSeparator(Path[End]))
            ++End;
        TSegment Seg{Path.substr(I, End - I), End < Path.size() ? std::string(1, Path[End]) : std::string()};
        I = End < Path.size() ? End + 1 : End;
        if (Seg.Name == ".")
            continue;
        if (Seg.Name == "..") {
            if (!Kept.empty())
                Kept.pop_back();
            continue;
        }
        Kept.push_back(Seg);
    }
    std::string Result = Path.substr(0, Root);
    for (const TSegment& S : Kept)
        Result += S.Name + S.Separator;
    return Result;
}

bool IsWriteAllowed(const std::string& Path, TScriptMessages& Out)
{
    if (!Text::Contains(Path, "C:") && !Text::Contains(Path, "c:"))
        return true;
    std::string Folder = Text::LowerCase(FoldDotSegments(Path));
    while ((Text::Contains(Folder, "/") || Text::Contains(Folder, "\\")) && !IsSeparator(Folder.back()))
        Folder.pop_back();
    const std::string Allowed[] = {Text::LowerCase(FoldDotSegments(Core.InstallDir)),
                                   "c:\\program files\\vorq\\",
                                   "\\temp\\",
                                   "/temp/",
                                   "/temp\\",
                                   "\\temp/",
                                   "startup",
                                   "desktop"};
    for (const std::string& Fragment : Allowed)
        if (!Fragment.empty() && Text::Contains(Folder, Fragment))
            return true;
    Core.InstallFailed = true;
    Out.ShowMsg(2, "Error: Attempting illegal write to C: drive (" + Path + ")");
    return false;
}
