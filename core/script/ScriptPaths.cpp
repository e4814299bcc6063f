/*
 * Decides whether a script path means the install folder, the PC or the receiver, and which
 * separator the install folder uses.
 */
#include "ScriptPaths.h"

#include "CoreState.h"
#include "HostPaths.h"
#include "TextRoutines.h"

char InstallDirSeparator()
{
    const std::string& Dir = Core.InstallDir;
    if (!Dir.empty() && (Dir.back() == '/' || Dir.back() == '\\'))
        return Dir.back();
    // A drive letter settles on "\" even when the folder is otherwise written with "/".
    if (HostPaths::HasDriveLetter(Dir) || (Text::Contains(Dir, "\\") && !Text::Contains(Dir, "/")))
        return '\\';
    return '/';
}

std::string ExpandScriptPath(const std::string& Path, bool IsDestination)
{
    const std::string P = Text::Trim(Path);
    if (!Text::Contains(P, "/") && !Text::Contains(P, "\\")) {
        // Placed under the install folder by the program: a PC path on every
        // host, with or without a drive letter.
        const std::string Sub = Core.InstallDir + (IsDestination ? "Destination" : "Source");
        if (HostPaths::DirectoryExists(Sub))
            return Sub + InstallDirSeparator() + P;
        // No separator is added, so InstallDir must bring its own: "C:\Kit\" and "a.bin" give
        // "C:\Kit\a.bin".
        return Core.InstallDir + P;
    }
    // A ":" in second place covers "C:\x" and "#:/x" alike, and both stay as they are; "/media/x"
    // becomes "#:/media/x".
    if (IsDestination && (P.size() < 2 || P[1] != ':'))
        return "#:" + P;
    return P;
}

bool IsReceiverPath(const std::string& Path) { return !Path.empty() && Path[0] == '#'; }

bool DirectoryExistsAnywhere(const std::string& Path,
                             const std::function<bool(const std::string&)>& ReceiverDirectoryExists)
{
    if (IsReceiverPath(Path))
        return ReceiverDirectoryExists(Path);
    return HostPaths::DirectoryExists(Path);
}
