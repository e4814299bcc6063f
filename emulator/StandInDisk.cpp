/*
 * Carries out listing, deletion and folder creation on a host folder for receiver paths. Each
 * operation first sends its path through Resolve, then works on the resulting host path and
 * reports a TRefusal. List packs each entry into a fixed-size record. The canonical root is the
 * only state; while it is empty, every operation answers rfBadPath.
 */
#include "StandInDisk.h"

#include "StandInWire.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace StandIn {

namespace {

// The name field starts at byte 14 of a record, so the longest name ends before byte 108, clear of
// the attribute byte at 110.
constexpr size_t NameMax = 94;

// A name longer than a directory record holds is refused as well: a receiver
// could store it but never list it.
bool ComponentAllowed(const std::string& C)
{
    return !C.empty() && C.size() <= NameMax && C != "." && C != ".." && C.find('/') == std::string::npos &&
           C.find('\0') == std::string::npos;
}

}  // namespace

TDisk::TDisk(const fs::path& Folder)
{
    std::error_code Ec;
    // Inside compares path text, so the root must be absolute and free of links, as the resolved
    // paths are.
    const fs::path Canonical = fs::canonical(Folder, Ec);
    if (!Ec && fs::is_directory(Canonical, Ec))
        Root = Canonical;
}

bool TDisk::Inside(const fs::path& P) const
{
    const std::string R = Root.native();
    const std::string S = P.native();
    // The byte after the prefix must be a separator: with the root /srv/disk, /srv/disk/a is
    // inside but /srv/disk2 is not.
    return S == R || (S.size() > R.size() && S.compare(0, R.size(), R) == 0 && S[R.size()] == '/');
}

std::optional<fs::path> TDisk::Resolve(const std::string& Path, bool FolderForm) const
{
    if (!Valid() || Path.empty() || Path[0] != '\\')
        return std::nullopt;
    std::string Rest = Path.substr(1);
    // "\a\" becomes "a" in folder form; otherwise the trailing separator leaves an empty
    // component, which is refused. A lone "\" gives the root.
    if (FolderForm && !Rest.empty() && Rest.back() == '\\')
        Rest.pop_back();
    fs::path P = Root;
    if (!Rest.empty()) {
        size_t Start = 0;
        for (;;) {
            const size_t Sep = Rest.find('\\', Start);
            const std::string Component = Rest.substr(Start, Sep == std::string::npos ? Sep : Sep - Start);
            if (!ComponentAllowed(Component))
                return std::nullopt;
            P /= Component;
            if (Sep == std::string::npos)
                break;
            Start = Sep + 1;
        }
    }
    std::error_code Ec;
    // The weak form accepts a path whose last parts do not exist yet, which MakeDir needs.
    const fs::path Real = fs::weakly_canonical(P, Ec);
    if (Ec || !Inside(Real))
        return std::nullopt;
    // The unresolved path is returned, so that Delete removes a link itself and not its target.
    return P;
}

TRecord TDisk::MakeRecord(int FolderFd, const char* Entry, const std::string& Name) const
{
    TRecord R{};
    struct stat St {};
    // Flag 0 follows links, so a link is listed with its target's type, size and time. If the
    // lookup fails, the record stays all zeros, name included.
    if (::fstatat(FolderFd, Entry, &St, 0) != 0)
        return R;
    const bool Folder = S_ISDIR(St.st_mode);
    std::tm Local{};
    const std::time_t Modified = St.st_mtime;
    localtime_r(&Modified, &Local);
    const uint32_t Mjd = StandInWire::MakeMjd(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday);
    StandInWire::Put16(R.data(), std::min<uint32_t>(Mjd, 0xFFFF));
    R[2] = static_cast<uint8_t>(Local.tm_hour);
    R[3] = static_cast<uint8_t>(Local.tm_min);
    // A leap second, 60, is held to 59.
    R[4] = static_cast<uint8_t>(std::min(Local.tm_sec, 59));
    R[5] = Folder ? 1 : 2;
    const uint64_t Size = Folder ? 0 : static_cast<uint64_t>(St.st_size);
    // The size goes out as two 32-bit halves, high half first: 5 GiB is stored as 1 and
    // 0x40000000.
    StandInWire::Put32(R.data() + 6, static_cast<uint32_t>(Size >> 32));
    StandInWire::Put32(R.data() + 10, static_cast<uint32_t>(Size));
    // No length check is made here; List passes only ".." and names of at most NameMax bytes.
    std::copy(Name.begin(), Name.end(), R.begin() + 14);
    uint8_t Attr = Folder ? 0x10 : 0x20;
    if (!(St.st_mode & S_IWUSR))
        Attr |= 0x01;
    if (!Name.empty() && Name[0] == '.' && Name != "..")
        Attr |= 0x02;
    R[110] = Attr;
    return R;
}

TRefusal TDisk::List(const std::string& Folder, std::vector<TRecord>& Records) const
{
    Records.clear();
    const auto P = Resolve(Folder, true);
    if (!P)
        return rfBadPath;
    std::error_code Ec;
    if (!fs::is_directory(*P, Ec))
        return rfNotFound;
    // The folder itself resolves inside the root (Resolve proved it), and so
    // does every entry in it but a link: only a link's target is resolved.
    std::vector<std::string> Names;
    for (fs::directory_iterator It(*P, Ec), End; !Ec && It != End; It.increment(Ec)) {
        const std::string Name = It->path().filename().native();
        // Names the receiver could not hold, and links that lead outside, are not shown.
        if (Name.size() > NameMax)
            continue;
        std::error_code LinkEc;
        // LinkEc is read after weakly_canonical has set it; the next test catches a failure of
        // is_symlink itself.
        if (It->is_symlink(LinkEc) && (!Inside(fs::weakly_canonical(It->path(), LinkEc)) || LinkEc))
            continue;
        if (LinkEc)
            continue;
        Names.push_back(Name);
    }
    // An iteration error ends the loop above early; it is reported here, so a partial listing is
    // not returned as complete.
    if (Ec)
        return rfIo;
    std::sort(Names.begin(), Names.end());
    // Each entry is looked up in the open folder, not along its whole path:
    // a folder of thousands of files is listed before each copy command.
    const int FolderFd = ::open(P->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd < 0)
        return rfIo;
    // The ".." record takes its data from the folder itself, so the parent is not looked at.
    if (!IsRoot(*P))
        Records.push_back(MakeRecord(FolderFd, ".", ".."));
    for (const std::string& Name : Names)
        Records.push_back(MakeRecord(FolderFd, Name.c_str(), Name));
    ::close(FolderFd);
    return rfNone;
}

TRefusal TDisk::Delete(const std::string& Path) const
{
    const auto P = Resolve(Path, false);
    if (!P || IsRoot(*P))
        return rfBadPath;
    std::error_code Ec;
    // The link itself is examined, so a dangling link counts as existing, and a link to a folder
    // skips the emptiness test.
    const fs::file_status St = fs::symlink_status(*P, Ec);
    if (Ec || !fs::exists(St))
        return rfNotFound;
    if (fs::is_directory(St) && !fs::is_empty(*P, Ec))
        return rfNotEmpty;
    return fs::remove(*P, Ec) && !Ec ? rfNone : rfIo;
}

TRefusal TDisk::MakeDir(const std::string& Path) const
{
    const auto P = Resolve(Path, false);
    if (!P || IsRoot(*P))
        return rfBadPath;
    std::error_code Ec;
    if (!fs::is_directory(P->parent_path(), Ec))
        return rfNotFound;
    // A dangling link also occupies the name.
    if (fs::exists(fs::symlink_status(*P, Ec)))
        return rfExists;
    return fs::create_directory(*P, Ec) && !Ec ? rfNone : rfIo;
}

}  // namespace StandIn
