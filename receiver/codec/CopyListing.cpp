#include "CopyListing.h"

#include <stdexcept>

namespace Link {

void TCopyListing::Begin()
{
    Running = true;
    Folders.clear();
}

void TCopyListing::End()
{
    Running = false;
    Folders.clear();
}

void TCopyListing::Transferred(const std::string& Folder, const std::string& Name, bool Succeeded)
{
    const auto It = Folders.find(Folder);
    if (It == Folders.end())
        return;
    if (Succeeded)
        It->second.Names.insert(Name);
    else
        Folders.erase(It);
}

TPresence TCopyListing::Presence(const std::string& Folder, const std::string& Name,
                                 const std::function<int(TFolderFiles&)>& List)
{
    auto It = Folders.find(Folder);
    if (It == Folders.end()) {
        TFolderFiles Files;
        const int Listed = List(Files);
        if (Listed != 1)
            return Listed == 0 ? TPresence::Absent : TPresence::Unknown;
        It = Folders.emplace(Folder, std::move(Files)).first;
    }
    if (It->second.Names.count(Name))
        return TPresence::Found;
    if (!It->second.Unreadable.empty())
        throw std::runtime_error(It->second.Unreadable);
    return TPresence::Absent;
}

}  // namespace Link
