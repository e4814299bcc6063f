/*
 * File checks, copying, deletion and mask search on host paths, with failures reported as false or
 * as a shorter list. CopyFile streams its source into a TStoredFile, which alone touches the
 * target. FindFiles filters a folder through MatchesMask and sorts the result; matching and
 * sorting share Fold, so both treat letter case alike.
 */
#include "PcFiles.h"

#include "AnsiText.h"
#include "StoredFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace PcFiles {

namespace {

// Code page 1252 letters: ASCII and the Latin-1 capitals.
unsigned char Fold(char C)
{
    const auto U = static_cast<unsigned char>(C);
    if ((U >= 'A' && U <= 'Z') || (U >= 0xC0 && U <= 0xDE && U != 0xD7))
        return static_cast<unsigned char>(U + 0x20);
    return U;
}

bool Match(const char* N, const char* M)
{
    // Greedy matching with one back-tracking point for the last "*".
    const char* StarM = nullptr;
    const char* StarN = nullptr;
    while (*N) {
        if (*M == '*') {
            StarM = ++M;
            StarN = N;
        } else if (*M == '?' || (*M && Fold(*M) == Fold(*N))) {
            ++M;
            ++N;
        } else if (StarM) {
            // Let the last "*" swallow one more character and try again. With "*bd" and "abbd" the
            // first "b" matches but the next is no "d", so the match restarts at the second "b"
            // and succeeds.
            M = StarM;
            N = ++StarN;
        } else {
            return false;
        }
    }
    // The name is used up; only stars, which may stand for nothing, can be left in the mask.
    while (*M == '*')
        ++M;
    return *M == 0;
}

}  // namespace

bool FileExists(const fs::path& Path)
{
    std::error_code Ec;
    return fs::is_regular_file(Path, Ec);
}

bool DirectoryExists(const fs::path& Path)
{
    std::error_code Ec;
    return fs::is_directory(Path, Ec);
}

bool CopyFile(const fs::path& Src, const fs::path& Dst, bool FailIfExists)
{
    std::error_code Ec;
    if (!FileExists(Src) || fs::is_directory(Dst, Ec))
        return false;
    if (FailIfExists && fs::exists(Dst, Ec))
        return false;
    std::ifstream In(Src, std::ios::binary);
    if (!In)
        return false;
    // Every early return below leaves the target alone: the destructor of Out removes the
    // temporary file.
    TStoredFile Out(Dst);
    std::string Error;
    if (!Out.Open(Error))
        return false;
    std::vector<char> Buffer(1 << 16);
    while (In) {
        In.read(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
        // The last block is usually short and sets the end-of-file state, yet its bytes still have
        // to be written.
        const std::streamsize Got = In.gcount();
        if (Got > 0 && !Out.Write(Buffer.data(), static_cast<size_t>(Got), Error))
            return false;
    }
    // Reaching the end of the file also ends the loop, so only bad() tells a read error from a
    // normal end.
    return !In.bad() && Out.Finish(Error) && Out.Commit(Error);
}

bool DeleteFile(const fs::path& Path)
{
    std::error_code Ec;
    if (!FileExists(Path))
        return false;
    return fs::remove(Path, Ec) && !Ec;
}

bool MatchesMask(const std::string& Name, const std::string& Mask)
{
    if (Match(Name.c_str(), Mask.c_str()))
        return true;
    // "x.*" and "*.*" take a name without any extension too.
    return Mask.size() >= 2 && Mask.compare(Mask.size() - 2, 2, ".*") == 0 &&
           Name.find('.') == std::string::npos && Match(Name.c_str(), Mask.substr(0, Mask.size() - 2).c_str());
}

std::vector<std::string> FindFiles(const fs::path& Folder, const std::string& Mask)
{
    std::vector<std::string> Names;
    std::error_code Ec;
    fs::directory_iterator It(Folder, Ec), End;
    for (; !Ec && It != End; It.increment(Ec)) {
        // An error code of its own, so an entry whose type cannot be read is skipped without
        // ending the search.
        std::error_code TypeEc;
        if (!It->is_regular_file(TypeEc))
            continue;
        const std::string Name = Ansi::FromHostPath(It->path().filename());
        if (!Name.empty() && Name[0] != '.' && MatchesMask(Name, Mask))
            Names.push_back(Name);
    }
    std::sort(Names.begin(), Names.end(), [](const std::string& A, const std::string& B) {
        const auto Less = [](char X, char Y) { return Fold(X) < Fold(Y); };
        if (std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), Less))
            return true;
        if (std::lexicographical_compare(B.begin(), B.end(), A.begin(), A.end(), Less))
            return false;
        // Names equal but for case are ordered by their bytes, "A.txt" before "a.txt", so the
        // order does not depend on how the folder lists them.
        return A < B;
    });
    return Names;
}

}  // namespace PcFiles
