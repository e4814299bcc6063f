#include "HostPaths.h"

#include "AnsiText.h"

#include <QString>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace HostPaths {

namespace {

fs::path DriveFolder(char Letter)
{
    std::string Prefix;
    if (const char* Wine = std::getenv("WINEPREFIX"); Wine && *Wine)
        Prefix = Wine;
    else if (const char* Home = std::getenv("HOME"); Home && *Home)
        Prefix = std::string(Home) + "/.wine";
    else
        Prefix = ".wine";
    const char Lower = static_cast<char>(Letter >= 'A' && Letter <= 'Z' ? Letter - 'A' + 'a' : Letter);
    return fs::path(Prefix) / "dosdevices" / (std::string(1, Lower) + ":");
}

bool Present(const fs::path& P)
{
    std::error_code Ec;
    return fs::exists(fs::symlink_status(P, Ec));
}

QString NameText(const fs::path& Name)
{
    const std::string Native = Name.native();
    return QString::fromUtf8(Native.data(), static_cast<qsizetype>(Native.size()));
}

// The entry of Folder called Name without regard to letter case; of several,
// the first in byte order, so the choice is the same on every run.
std::optional<fs::path> EntryIgnoringCase(const fs::path& Folder, const fs::path& Name)
{
    const QString Wanted = NameText(Name);
    std::optional<fs::path> Found;
    std::error_code Ec;
    fs::directory_iterator It(Folder.empty() ? fs::path(".") : Folder, Ec), End;
    for (; !Ec && It != End; It.increment(Ec)) {
        const fs::path Entry = It->path().filename();
        if (NameText(Entry).compare(Wanted, Qt::CaseInsensitive) == 0 && (!Found || Entry.native() < Found->native()))
            Found = Entry;
    }
    return Found;
}

// Each component as the existing entry whatever its case; from the first one
// that exists in no case on, as written.
fs::path ResolveCase(const fs::path& Path)
{
    fs::path Result = Path.root_path();
    bool Missing = false;
    for (const fs::path& Part : Path.relative_path()) {
        if (Missing || Part.empty() || Part == "." || Part == "..") {
            Result /= Part;
            continue;
        }
        const fs::path Exact = Result / Part;
        if (Present(Exact)) {
            Result = Exact;
        } else if (const auto Entry = EntryIgnoringCase(Result, Part)) {
            Result /= *Entry;
        } else {
            Result = Exact;
            Missing = true;
        }
    }
    return Result;
}

}  // namespace

std::optional<fs::path> ToHost(const std::string& PcPath)
{
    // A script's "\" is always a separator, also in the paths the program
    // forms under its install folder.
    std::string Slashed = PcPath;
    for (char& C : Slashed)
        if (C == '\\')
            C = '/';
    if (!HasDriveLetter(PcPath))
        return ResolveCase(Ansi::ToHostPath(Slashed));

    const fs::path Drive = DriveFolder(PcPath[0]);
    std::error_code Ec;
    if (!fs::is_directory(Drive, Ec))
        return std::nullopt;
    // As on a drive, ".." stops at its root: the path never leaves the
    // drive's folder.
    std::string Rest = FoldDotSegments(Slashed.substr(2));
    while (!Rest.empty() && Rest.front() == '/')
        Rest.erase(Rest.begin());
    if (Rest.empty())
        return Slashed.size() > 2 ? Drive / "" : Drive;
    return ResolveCase(Drive / Ansi::ToHostPath(Rest));
}

}  // namespace HostPaths
