/*
 * Cuts a path in two right after its last separator: with "/", "a/b.txt" has NameStart 2, folder
 * "a/" and name "b.txt". Folder plus name always gives the whole path again.
 */
#include "PathPieces.h"

namespace PathPieces {

std::size_t NameStart(const std::string& Path, const char* Separators)
{
    const std::size_t Last = Path.find_last_of(Separators);
    return Last == std::string::npos ? 0 : Last + 1;
}

std::string NameAfterLast(const std::string& Path, const char* Separators)
{
    return Path.substr(NameStart(Path, Separators));
}

std::string FolderWithSeparator(const std::string& Path, const char* Separators)
{
    return Path.substr(0, NameStart(Path, Separators));
}

}  // namespace PathPieces
