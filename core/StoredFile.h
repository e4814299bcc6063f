#pragma once
// A file written for the user: the bytes go to a fresh temporary file in the
// target's folder, which replaces the target only once it is complete, so a
// failed write (a full disk, a broken download) never costs the old file.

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
    // Removes the temporary file unless it was committed.
    ~TStoredFile();
    TStoredFile(const TStoredFile&) = delete;
    TStoredFile& operator=(const TStoredFile&) = delete;

    // Each step answers false with a readable text in Error.
    bool Open(std::string& Error);
    bool Write(const char* Data, size_t Size, std::string& Error);
    // Closes the temporary file; it is complete after this.
    bool Finish(std::string& Error);
    // Moves the complete file onto the target, replacing a file there.
    bool Commit(std::string& Error);

private:
    void Discard();

    std::filesystem::path TargetPath;
    std::string Target;
    std::filesystem::path TempPath;
    QFile Temp;
    bool Committed = false;
};

// The whole sequence for bytes held in memory.
bool StoreFile(const std::string& Target, const std::string& Bytes, std::string& Error);
