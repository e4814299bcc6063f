/*
 * Builds an archive with libzip in a temporary folder and returns its bytes, so no file outlives
 * the call; a libzip failure becomes an exception.
 */
#include "ZipFixture.h"

#include "TestSupport.h"

#include <zip.h>

#include <stdexcept>

namespace TestSupport {

std::string MakeZip(const std::vector<TZipEntry>& Entries, bool Store)
{
    TTempDir Dir;
    const std::string Path = Dir.File("fixture.zip");
    int Error = 0;
    zip_t* Z = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
    if (!Z)
        throw std::runtime_error("libzip cannot make " + Path);
    for (const TZipEntry& E : Entries) {
        zip_int64_t Index;
        if (!E.Name.empty() && E.Name.back() == '/') {
            // zip_dir_add puts the "/" on itself, so "a/" is passed as "a".
            Index = zip_dir_add(Z, E.Name.substr(0, E.Name.size() - 1).c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The buffer is not copied (last argument 0): libzip reads it in zip_close, so Entries
            // must stay unchanged until then.
            zip_source_t* Src = zip_source_buffer(Z, E.Data.data(), E.Data.size(), 0);
            Index = zip_file_add(Z, E.Name.c_str(), Src, ZIP_FL_ENC_RAW);
        }
        if (Index < 0)
            throw std::runtime_error("libzip cannot add " + E.Name + ": " + zip_strerror(Z));
        if (Store)
            zip_set_file_compression(Z, static_cast<zip_uint64_t>(Index), ZIP_CM_STORE, 0);
    }
    if (zip_close(Z) != 0)
        throw std::runtime_error("libzip cannot write " + Path);
    return ReadFile(Path);
}

}  // namespace TestSupport
