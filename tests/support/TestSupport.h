#pragma once
// Helpers shared by the tests: temporary folders, files as bytes, and the
// places of the build.

#include <QTemporaryDir>

#include <filesystem>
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
