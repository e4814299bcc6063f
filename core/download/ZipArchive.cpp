#include "ZipArchive.h"

#include "HostPaths.h"
#include "PathPieces.h"
#include "StoredFile.h"

#include <zip.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>

namespace {

constexpr uint32_t LocalHeaderSig = 0x04034b50;
constexpr uint32_t CentralHeaderSig = 0x02014b50;
constexpr uint32_t EndRecordSig = 0x06054b50;
constexpr size_t EndRecordSize = 22;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t MaxCommentSize = 65535;

uint16_t U16(const unsigned char* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
uint32_t U32(const unsigned char* P)
{
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[3]) << 24);
}

bool ReadAt(std::ifstream& In, uint64_t Offset, unsigned char* Buffer, size_t Size)
{
    In.clear();
    In.seekg(static_cast<std::streamoff>(Offset));
    In.read(reinterpret_cast<char*>(Buffer), static_cast<std::streamsize>(Size));
    return static_cast<size_t>(In.gcount()) == Size;
}

bool SignatureAt(std::ifstream& In, uint64_t Offset, uint32_t Sig)
{
    unsigned char B[4];
    return ReadAt(In, Offset, B, 4) && U32(B) == Sig;
}

struct TArchiveCloser {
    void operator()(zip_t* Z) const { zip_discard(Z); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveCloser>;

TArchive OpenArchive(const std::string& FileName, std::string& Error)
{
    int Code = 0;
    const auto Host = HostPaths::ToHost(FileName);
    if (!Host) {
        Error = "the drive of " + FileName + " is not available on this computer";
        return nullptr;
    }
    zip_t* Z = zip_open(Host->u8string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &Code);
    if (!Z) {
        zip_error_t E;
        zip_error_init_with_code(&E, Code);
        Error = zip_error_strerror(&E);
        zip_error_fini(&E);
    }
    return TArchive(Z);
}

}  // namespace

bool TZipComponent::IsCompleteSinglePartZip(const std::string& FileName)
{
    const auto Host = HostPaths::ToHost(FileName);
    if (!Host)
        return false;
    std::ifstream In(*Host, std::ios::binary | std::ios::ate);
    if (!In)
        return false;
    const uint64_t Size = static_cast<uint64_t>(In.tellg());
    if (Size < EndRecordSize + 4 || !SignatureAt(In, 0, LocalHeaderSig))
        return false;

    // The end record: the last 22 bytes, or further back when a comment
    // follows it; either way its comment must reach the end of the file.
    const uint64_t TailSize = std::min<uint64_t>(Size, EndRecordSize + MaxCommentSize);
    std::vector<unsigned char> Tail(TailSize);
    if (!ReadAt(In, Size - TailSize, Tail.data(), Tail.size()))
        return false;
    const unsigned char* End = nullptr;
    for (size_t P = TailSize - EndRecordSize + 1; P-- > 0;) {
        const unsigned char* R = Tail.data() + P;
        if (U32(R) == EndRecordSig && P + EndRecordSize + U16(R + 20) == TailSize) {
            End = R;
            break;
        }
    }
    if (!End)
        return false;
    const uint16_t Disk = U16(End + 4), DirDisk = U16(End + 6);
    const uint16_t EntriesHere = U16(End + 8), Entries = U16(End + 10);
    if (Disk != 0 || DirDisk != 0 || EntriesHere != Entries)
        return false;

    std::array<unsigned char, CentralHeaderSize> Central{};
    if (!ReadAt(In, U32(End + 16), Central.data(), Central.size()) || U32(Central.data()) != CentralHeaderSig)
        return false;
    return SignatureAt(In, U32(Central.data() + 42), LocalHeaderSig);
}

bool TZipComponent::IsValidArchive(const std::string& FileName)
{
    std::string Error;
    return IsCompleteSinglePartZip(FileName) && OpenArchive(FileName, Error) != nullptr;
}

bool TZipComponent::SetZipFileName(const std::string& FileName)
{
    ZipFileName = FileName;
    Entries.clear();
    std::string Error;
    const TArchive Z = OpenArchive(FileName, Error);
    if (!Z)
        return false;
    const zip_int64_t Count = zip_get_num_entries(Z.get(), 0);
    for (zip_int64_t I = 0; I < Count; ++I) {
        const char* Name = zip_get_name(Z.get(), static_cast<zip_uint64_t>(I), ZIP_FL_ENC_RAW);
        Entries.push_back(Name ? Name : "");
    }
    return true;
}

std::string TZipComponent::BaseName(const std::string& EntryName)
{
    const std::string Base = PathPieces::NameAfterLast(EntryName, "/\\");
    if (Base == "." || Base == ".." || Base.find('\0') != std::string::npos)
        return std::string();
    return Base;
}

void TZipComponent::Extract() const
{
    std::string Error;
    const TArchive Z = OpenArchive(ZipFileName, Error);
    if (!Z)
        throw EZipError("cannot open " + ZipFileName + ": " + Error);
    std::string Folder = ExtrBaseDir;
    if (!Folder.empty() && Folder.back() != '/' && Folder.back() != '\\')
        Folder += '/';

    // Every entry goes to a temporary file first; the targets are replaced
    // only when all of them were read completely with a matching CRC.
    std::vector<std::unique_ptr<TStoredFile>> Done;
    std::vector<char> Buffer(1 << 16);
    const zip_int64_t Count = zip_get_num_entries(Z.get(), 0);
    for (zip_int64_t I = 0; I < Count; ++I) {
        const zip_uint64_t Index = static_cast<zip_uint64_t>(I);
        const char* Raw = zip_get_name(Z.get(), Index, ZIP_FL_ENC_RAW);
        const std::string Name = Raw ? Raw : "";
        const std::string Base = BaseName(Name);
        if (Base.empty())
            continue;
        auto Out = std::make_unique<TStoredFile>(Folder + Base);
        if (!Out->Open(Error))
            throw EZipError(Error);
        zip_file_t* In = zip_fopen_index(Z.get(), Index, 0);
        if (!In)
            throw EZipError(Name + ": " + zip_strerror(Z.get()));
        for (;;) {
            const zip_int64_t Got = zip_fread(In, Buffer.data(), Buffer.size());
            if (Got < 0) {
                Error = Name + ": " + zip_file_strerror(In);
                zip_fclose(In);
                throw EZipError(Error);
            }
            if (Got == 0)
                break;
            if (!Out->Write(Buffer.data(), static_cast<size_t>(Got), Error)) {
                zip_fclose(In);
                throw EZipError(Error);
            }
        }
        if (zip_fclose(In) != 0)
            throw EZipError(Name + ": " + zip_strerror(Z.get()));
        if (!Out->Finish(Error))
            throw EZipError(Error);
        Done.push_back(std::move(Out));
    }
    // Every target is checked before the first one is replaced: an entry
    // that cannot be placed (a folder of its name stands there) leaves the
    // folder as it was.
    for (const auto& Out : Done)
        if (!Out->CanReplace(Error))
            throw EZipError(Error);
    for (const auto& Out : Done)
        if (!Out->Commit(Error))
            throw EZipError(Error);
}
