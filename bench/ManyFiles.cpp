#include "ManyFiles.h"

#include "TestSupport.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace ManyFiles {

std::string Batch(const std::string& Source, int K)
{
    char Name[32];
    std::snprintf(Name, sizeof Name, "/b%03d", K);
    return Source + Name;
}

std::string FileName(int I)
{
    char Name[32];
    std::snprintf(Name, sizeof Name, "f%05d.bin", I);
    return Name;
}

void MakeSource(const std::string& Source, int Count, char Fill)
{
    const std::string Bytes(FileBytes, Fill);
    for (int I = 0; I < Count; ++I) {
        const std::string Folder = Batch(Source, I / FilesPerCommand);
        fs::create_directories(Folder);
        TestSupport::WriteFile(Folder + "/" + FileName(I), Bytes);
    }
}

bool AllThere(const std::string& Folder, int Count)
{
    for (int I = 0; I < Count; ++I) {
        std::error_code Ec;
        if (fs::file_size(Folder + "/" + FileName(I), Ec) != static_cast<uintmax_t>(FileBytes))
            return false;
    }
    return true;
}

}  // namespace ManyFiles
