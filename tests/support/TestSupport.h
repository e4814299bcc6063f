#pragma once
// Helpers shared by the tests: temporary folders, files as bytes, and the
// places of the build.

#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>

namespace TestSupport {

// A fresh folder that is removed with the object; Path() ends without "/".
class TTempDir {
public:
    TTempDir();
    std::string Path() const;
    // Path() + "/" + Name.
    std::string File(const std::string& Name) const;
    // Path() with a trailing "/", as the program keeps its folders.
    std::string Folder() const;

private:
    QTemporaryDir Dir;
};

// Sets an environment variable (or removes it, for nullopt) for the life of
// the object; with the name alone, only puts the variable back afterwards.
class TScopedEnv {
public:
    explicit TScopedEnv(const char* Name);
    TScopedEnv(const char* Name, const std::optional<std::string>& Value);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string Name;
    std::optional<std::string> Saved;
};

// A Windows drive letter on this host: WINEPREFIX points, for the life of
// the object, at a fresh folder whose dosdevices hold the drive.
class TDriveLetter {
public:
    explicit TDriveLetter(char Letter = 'd');
    // The host path of Path ("/" separators) on the drive; the drive's own
    // folder for an empty Path.
    std::string Host(const std::string& Path = "") const;

private:
    TTempDir Prefix;
    TScopedEnv Wine;
    std::string Drive;
};

void WriteFile(const std::string& Path, const std::string& Bytes);
std::string ReadFile(const std::string& Path);
bool Exists(const std::string& Path);

// An executable script Folder + Name that writes each of its arguments on a
// line of args.txt in the folder it is started in; returns its path.
std::string MakeRecordingTool(const std::string& Folder, const std::string& Name);

// Where the built program and the stand-in libraries are.
std::string BinDir();
std::string SourceDir();

}  // namespace TestSupport
