#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace TestSupport {

TTempDir::TTempDir()
{
    if (!Dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

std::string TTempDir::Path() const { return Dir.path().toStdString(); }
std::string TTempDir::File(const std::string& Name) const { return Path() + "/" + Name; }
std::string TTempDir::Folder() const { return Path() + "/"; }

TScopedEnv::TScopedEnv(const char* Name) : Name(Name)
{
    // Saved stays empty for a variable that was not set, which the destructor then unsets again;
    // one set to "" is restored as "".
    if (const char* Old = std::getenv(Name))
        Saved = Old;
}

TScopedEnv::TScopedEnv(const char* Name, const std::optional<std::string>& Value) : TScopedEnv(Name)
{
    // The delegated constructor has already saved the old value, so it must run before this
    // change.
    if (Value)
        setenv(Name, Value->c_str(), 1);
    else
        unsetenv(Name);
}

TScopedEnv::~TScopedEnv()
{
    if (Saved)
        setenv(Name.c_str(), Saved->c_str(), 1);
    else
        unsetenv(Name.c_str());
}

TDriveLetter::TDriveLetter(char Letter)
    : Wine("WINEPREFIX", Prefix.Path()), Drive(Prefix.File("dosdevices/") + Letter + ":")
{
    // For the letter c this makes the plain directory "dosdevices/c:" under the prefix.
    std::filesystem::create_directories(Drive);
}

std::string TDriveLetter::Host(const std::string& Path) const { return Path.empty() ? Drive : Drive + "/" + Path; }

void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + Path);
}

std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& Path)
{
    std::error_code Ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    return std::filesystem::exists(Path, Ec);
}

std::string MakeRecordingTool(const std::string& Folder, const std::string& Name)
{
    // Folder must end in "/", since the name is simply appended.
    const std::string Tool = Folder + Name;
    // The script writes each argument on a line of its own to args.txt in the folder it is run
    // from, replacing the record of an earlier call.
    WriteFile(Tool, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PWD/args.txt\"\n");
    std::filesystem::permissions(Tool, std::filesystem::perms::owner_all);
    return Tool;
}

std::string BinDir()
{
    const char* Env = std::getenv("QUILLON_BIN_DIR");
    // The environment variable wins over the path compiled in, even when it is set but empty.
    return Env ? Env : QUILLON_BIN_DIR;
}

std::string SourceDir()
{
    const char* Env = std::getenv("QUILLON_SOURCE_DIR");
    return Env ? Env : QUILLON_SOURCE_DIR;
}

}  // namespace TestSupport
