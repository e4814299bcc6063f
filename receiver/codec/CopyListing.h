#pragma once
// What one copy command knows of its receiver folders while it runs: each
// folder is listed once, and every file the copy transfers there is added,
// so a copy of many files does not list its destination before every file.

#include "ReceiverPresence.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace Link {

// The plain files of one receiver folder as its listing gave them.
struct TFolderFiles {
    std::set<std::string> Names;
    // The listing stopped at an entry that could not be read (its text):
    // a name not among Names lies beyond it, and its test fails as the
    // listing did.
    std::string Unreadable;
};

class TCopyListing {
public:
    void Begin();
    void End();
    bool Active() const { return Running; }

    // A transfer of the copy into Folder: a file that arrived is added;
    // after a failed one what the folder holds is asked afresh.
    void Transferred(const std::string& Folder, const std::string& Name, bool Succeeded);

    // A file test of Name in Folder: from the folder's listing, which List
    // makes the first time (answering 1 listed, 0 no such folder, -1 could
    // not tell). Raises where the listing failed before reaching Name.
    TPresence Presence(const std::string& Folder, const std::string& Name,
                       const std::function<int(TFolderFiles&)>& List);

private:
    bool Running = false;
    std::map<std::string, TFolderFiles> Folders;
};

}  // namespace Link
