/*
 * Writes a file through a temporary neighbour that is renamed over the target at the end. The
 * order is Open, Write as often as needed, Finish, Commit; StoreAll runs it for bytes in memory
 * and stops at the first failure. TempPath is set only once a temporary file was created, and
 * together with Committed it tells Discard whether there is something to remove.
 */
#include "StoredFile.h"

#include "AnsiText.h"
#include "HostPaths.h"

#include <QRandomGenerator>

#include <system_error>

namespace fs = std::filesystem;

// A path that cannot be mapped to this host becomes an empty TargetPath, which Open reports;
// Target keeps the given text for that message.
TStoredFile::TStoredFile(const std::string& Target)
    : TargetPath(HostPaths::ToHost(Target).value_or(fs::path())), Target(Target)
{
}

TStoredFile::TStoredFile(const fs::path& HostTarget) : TargetPath(HostTarget), Target(Ansi::FromHostPath(HostTarget))
{
}

TStoredFile::~TStoredFile() { Discard(); }

void TStoredFile::Discard()
{
    if (Temp.isOpen())
        Temp.close();
    // After a commit the temporary name no longer belongs to this object, so nothing is removed.
    if (!Committed && !TempPath.empty()) {
        std::error_code Ec;
        std::filesystem::remove(TempPath, Ec);
    }
    TempPath.clear();
    Written = 0;
}

// A missing target is neither a folder nor a regular file and passes. Mode 0444 is refused, 0644
// passes.
bool TStoredFile::CanReplace(std::string& Error) const
{
    std::error_code Ec;
    const fs::file_status Status = fs::status(TargetPath, Ec);
    if (fs::is_directory(Status)) {
        Error = "cannot replace " + Ansi::FromHostPath(TargetPath) + ": a folder of that name is there";
        return false;
    }
    // Judged by the file's own write permission, which root's access test
    // would not show.
    constexpr fs::perms AnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_regular_file(Status) && (Status.permissions() & AnyWrite) == fs::perms::none) {
        Error = "cannot replace " + Ansi::FromHostPath(TargetPath) + ": the file is read-only";
        return false;
    }
    return true;
}

bool TStoredFile::Open(std::string& Error)
{
    if (TargetPath.empty()) {
        Error = "the drive of " + Target + " is not available on this computer";
        return false;
    }
    if (!CanReplace(Error))
        return false;
    const std::filesystem::path Folder = TargetPath.parent_path();
    // A short name of our own: the target's name may already be as long as
    // the file system allows.
    for (int Try = 0; Try < 20; ++Try) {
        // The 64-bit number is padded to 16 hex digits, so the name always has 29 characters.
        const QString Name = QStringLiteral(".quillon-%1.tmp")
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const std::filesystem::path Candidate = Folder / Name.toStdU16String();
        Temp.setFileName(QString::fromStdU16String(Candidate.u16string()));
        // NewOnly makes the open fail when the name is taken, so no other file is ever overwritten
        // here.
        if (Temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            TempPath = Candidate;
            return true;
        }
        std::error_code Ec;
        // Another name helps only if this one was taken. When the candidate does not exist, the
        // folder itself refuses the file and further tries would fail alike.
        if (!std::filesystem::exists(Candidate, Ec))
            break;
    }
    Error = "cannot create a file in " + Ansi::FromHostPath(Folder) + ": " + Ansi::FromQString(Temp.errorString());
    return false;
}

bool TStoredFile::Write(const char* Data, size_t Size, std::string& Error)
{
    // One write may take fewer bytes than asked for, so the loop goes on with the rest. Zero bytes
    // succeed without touching the file.
    while (Size > 0) {
        const qint64 Done = Temp.write(Data, static_cast<qint64>(Size));
        if (Done <= 0) {
            Error = "cannot write " + Ansi::FromHostPath(TargetPath) + ": " + Ansi::FromQString(Temp.errorString());
            return false;
        }
        Data += Done;
        Size -= static_cast<size_t>(Done);
        Written += static_cast<uint64_t>(Done);
    }
    return true;
}

bool TStoredFile::Finish(std::string& Error)
{
    if (!Temp.isOpen()) {
        Error = "cannot write " + Ansi::FromHostPath(TargetPath) + ": the file is not open";
        return false;
    }
    // Unbuffered: nothing waits for the flush; the close is judged too.
    if (!Temp.flush()) {
        Error = "cannot write " + Ansi::FromHostPath(TargetPath) + ": " + Ansi::FromQString(Temp.errorString());
        return false;
    }
    Temp.close();
    // The system may report a failed write only at the close, so the error state is read once more
    // after it.
    if (Temp.error() != QFileDevice::NoError) {
        Error = "cannot write " + Ansi::FromHostPath(TargetPath) + ": " + Ansi::FromQString(Temp.errorString());
        return false;
    }
    return true;
}

bool TStoredFile::Commit(std::string& Error)
{
    // Finishes a file that is still open, so that an incomplete one is never renamed.
    if (Temp.isOpen() && !Finish(Error))
        return false;
    // Empty when Open failed or was never called, or after Discard.
    if (TempPath.empty()) {
        Error = "cannot replace " + Ansi::FromHostPath(TargetPath) + ": nothing was written";
        return false;
    }
    // Asked again because the target may have changed since Open.
    if (!CanReplace(Error))
        return false;
    std::error_code Ec;
    // Both names are in one folder, so the rename need not copy data across file systems. If it
    // fails, TempPath stays set and the destructor removes the temporary file.
    std::filesystem::rename(TempPath, TargetPath, Ec);
    if (Ec) {
        Error = "cannot replace " + Ansi::FromHostPath(TargetPath) + ": " + Ec.message();
        return false;
    }
    Committed = true;
    return true;
}

namespace {

bool StoreAll(TStoredFile& File, const std::string& Bytes, std::string& Error)
{
    return File.Open(Error) && File.Write(Bytes.data(), Bytes.size(), Error) && File.Finish(Error) &&
           File.Commit(Error);
}

}  // namespace

bool StoreFile(const std::string& Target, const std::string& Bytes, std::string& Error)
{
    TStoredFile File(Target);
    return StoreAll(File, Bytes, Error);
}

bool StoreHostFile(const fs::path& HostTarget, const std::string& Bytes, std::string& Error)
{
    TStoredFile File(HostTarget);
    return StoreAll(File, Bytes, Error);
}
