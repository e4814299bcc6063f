#pragma once
// The receiver's disk: a host folder. Receiver paths ("\"-separated, from
// "\") are mapped under its root and never reach outside it, links included.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace StandIn {

// The reasons of a refusal reply.
enum TRefusal : uint32_t {
    rfNone = 0,
    rfBadPath = 1,
    rfNotFound = 2,
    rfExists = 3,
    rfNotEmpty = 4,
    rfIo = 5,
    rfBadPayload = 6,
    rfUnknownCommand = 7,
};

using TRecord = std::array<uint8_t, 114>;

class TDisk {
public:
    // Root must name an existing folder; Valid() tells.
    explicit TDisk(const std::filesystem::path& Root);
    bool Valid() const { return !Root.empty(); }

    // The host path of a receiver path, or nothing when the path is refused:
    // a component that is empty, "." or "..", or holds "/", or a path that
    // resolves outside the root. FolderForm allows one trailing "\".
    std::optional<std::filesystem::path> Resolve(const std::string& Path, bool FolderForm) const;
    bool IsRoot(const std::filesystem::path& P) const { return P == Root; }

    // The folder's records (".." first below the root), in name order.
    TRefusal List(const std::string& Folder, std::vector<TRecord>& Records) const;
    // A file or an empty folder.
    TRefusal Delete(const std::string& Path) const;
    // The parent must exist and the name must be free.
    TRefusal MakeDir(const std::string& Path) const;

private:
    bool Inside(const std::filesystem::path& P) const;
    // The record of Entry of the open folder FolderFd, under Name.
    TRecord MakeRecord(int FolderFd, const char* Entry, const std::string& Name) const;

    std::filesystem::path Root;
};

}  // namespace StandIn
