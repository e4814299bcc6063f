#include "FolderListing.h"

#include "AnsiText.h"
#include "HostPaths.h"
#include "TextRoutines.h"

#include <algorithm>
#include <system_error>

std::vector<TFolderEntry> ListFolder(const std::string& Dir)
{
    std::vector<TFolderEntry> Entries;
    const auto Folder = HostPaths::ToHost(Dir);
    if (!Folder)
        return Entries;
    std::error_code Ec;
    std::filesystem::directory_iterator It(*Folder, Ec), End;
    for (; !Ec && It != End; It.increment(Ec)) {
        TFolderEntry E;
        E.HostPath = It->path();
        E.Name = Ansi::FromHostPath(E.HostPath.filename());
        std::error_code TypeEc;
        E.IsFolder = std::filesystem::is_directory(E.HostPath, TypeEc);
        Entries.push_back(std::move(E));
    }
    std::stable_sort(Entries.begin(), Entries.end(), [](const TFolderEntry& A, const TFolderEntry& B) {
        const std::string La = Text::LowerCase(A.Name), Lb = Text::LowerCase(B.Name);
        return La != Lb ? La < Lb : A.Name < B.Name;
    });
    return Entries;
}

std::string WithTrailingSeparator(const std::string& Dir)
{
    const char Native = static_cast<char>(std::filesystem::path::preferred_separator);
    if (Dir.empty())
        return std::string(".") + Native;
    if (Dir.back() == '/' || Dir.back() == '\\')
        return Dir;
    // A drive-letter folder goes on in the script's own form.
    return Dir + (HostPaths::HasDriveLetter(Dir) ? '\\' : Native);
}
