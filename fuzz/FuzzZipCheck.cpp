// The zip check: any bytes as a downloaded file through the archive test and,
// when it passes, the entry list and the flat extraction into a folder of its
// own. Whatever the archive says, nothing may land outside that folder.

#include "FuzzInput.h"
#include "ZipArchive.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

void Broken(const char* What, const std::string& Name)
{
    std::fprintf(stderr, "zip: %s: \"%s\"\n", What, Name.c_str());
    std::abort();
}

// The sizes the archive's directory declares, added up; extraction stops at
// them, so this bounds what one input writes.
uint64_t DeclaredSize(const std::string& File)
{
    int Error = 0;
    zip_t* Z = zip_open(File.c_str(), ZIP_RDONLY, &Error);
    if (!Z)
        return 0;
    uint64_t Total = 0;
    const zip_int64_t Count = zip_get_num_entries(Z, 0);
    for (zip_int64_t I = 0; I < Count; ++I) {
        zip_stat_t St;
        if (zip_stat_index(Z, static_cast<zip_uint64_t>(I), 0, &St) == 0 && (St.valid & ZIP_STAT_SIZE))
            Total += St.size;
    }
    zip_discard(Z);
    return Total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const TFuzzFolder Folder;
    const std::string File = Folder.Write("download.zip", Data, Size);
    if (!TZipComponent::IsValidArchive(File))
        return 0;
    TZipComponent Zip;
    if (!Zip.SetZipFileName(File))
        return 0;
    for (const std::string& Entry : Zip.Entries) {
        const std::string Base = TZipComponent::BaseName(Entry);
        if (Base.find_first_of("/\\") != std::string::npos || Base == "." || Base == "..")
            Broken("a base name that leads elsewhere", Base);
    }
    if (DeclaredSize(File) > (8u << 20))
        return 0;

    const fs::path Out = Folder.Path / "out";
    fs::create_directory(Out);
    Zip.ExtrBaseDir = Out.string();
    try {
        Zip.Extract();
    } catch (const EZipError&) {
        // A damaged entry: reported to the user, nothing replaced.
    }
    for (const auto& E : fs::directory_iterator(Folder.Path))
        if (E.path() != Out && E.path() != fs::path(File))
            Broken("a file beside the extraction folder", E.path().string());
    for (const auto& E : fs::directory_iterator(Out))
        if (!E.is_regular_file())
            Broken("something other than a file extracted", E.path().string());
    fs::remove_all(Out);
    return 0;
}
