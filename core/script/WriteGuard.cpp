#include "WriteGuard.h"

#include "CoreState.h"
#include "HostPaths.h"
#include "TextRoutines.h"

#include <vector>

namespace {

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

}  // namespace

bool IsWriteAllowed(const std::string& Path, TScriptMessages& Out)
{
    if (!Text::Contains(Path, "C:") && !Text::Contains(Path, "c:"))
        return true;
    std::string Folder = Text::LowerCase(HostPaths::FoldDotSegments(Path));
    while ((Text::Contains(Folder, "/") || Text::Contains(Folder, "\\")) && !IsSeparator(Folder.back()))
        Folder.pop_back();
    const std::string Allowed[] = {Text::LowerCase(HostPaths::FoldDotSegments(Core.InstallDir)),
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
