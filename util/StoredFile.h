#pragma once
// A file written for the user: the bytes go to a fresh temporary file in the
// target's folder, which replaces the target only once it is complete, so a
// failed write (a full disk, a broken download) never costs the old file.
// The temporary file is created new (never an existing name, never through
// a link), written unbuffered so every failed write shows at once, and its
// close is checked before the rename. A target that stands read-only is
// refused, as the platform's own copy refuses it.

#include <QFile>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

class TStoredFile {
public:
    // Target is an 8-bit PC path as the script and the install folder give
    // it; one on a drive this host lacks cannot be opened.
    explicit TStoredFile(const std::string& Target);
    // A file name of this host.
    explicit TStoredFile(const std::filesystem::path& HostTarget);
    // Removes the temporary file unless it was committed.
    ~TStoredFile();
    TStoredFile(const TStoredFile&) = delete;
    TStoredFile& operator=(const TStoredFile&) = delete;

    // Each step answers false with a readable text in Error.
    bool Open(std::string& Error);
    bool Write(const char* Data, size_t Size, std::string& Error);
    // Closes the temporary file; it is complete after this.
    bool Finish(std::string& Error);
    // Whether Commit can place the file: the target is no folder and not
    // read-only. Checked by Open and again by Commit.
    bool CanReplace(std::string& Error) const;
    // Moves the complete file onto the target, replacing a file there.
    bool Commit(std::string& Error);
    // Drops the temporary file; the target stays as it was.
    void Discard();

    uint64_t BytesWritten() const { return Written; }

private:
    std::filesystem::path TargetPath;
    std::string Target;
    std::filesystem::path TempPath;
    QFile Temp;
    uint64_t Written = 0;
    bool Committed = false;
};

// The whole sequence for bytes held in memory.
bool StoreFile(const std::string& Target, const std::string& Bytes, std::string& Error);
// The same for a file name of this host.
bool StoreHostFile(const std::filesystem::path& HostTarget, const std::string& Bytes, std::string& Error);
