#include "PasswordKeyHost.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// $XDG_CONFIG_HOME when it is an absolute path (the XDG rule), else ~/.config.
std::string ConfigHome()
{
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    if (Xdg && Xdg[0] == '/')
        return Xdg;
    std::string Home;
    if (const char* H = std::getenv("HOME"); H && H[0] != '\0')
        Home = H;
    else if (const passwd* Pw = getpwuid(getuid()); Pw && Pw->pw_dir)
        Home = Pw->pw_dir;
    return Home.empty() ? std::string() : Home + "/.config";
}

std::string KeyFolder()
{
    const std::string Home = ConfigHome();
    return Home.empty() ? std::string() : Home + "/quillon";
}

// Makes every missing folder of Dir, each readable by the user alone.
bool MakeFolders(const std::string& Dir)
{
    for (size_t Slash = Dir.find('/', 1);; Slash = Dir.find('/', Slash + 1)) {
        const std::string Part = Dir.substr(0, Slash);
        if (mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (Slash == std::string::npos)
            break;
    }
    struct stat St {};
    return stat(Dir.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

enum class TRead { Ok, Missing, Damaged, Refused };

TRead ReadKeyFile(const std::string& Path, unsigned char* Key, size_t Size)
{
    // Not blocking: a pipe in the key's place must not stop the program.
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0)
        return errno == ENOENT ? TRead::Missing : TRead::Refused;
    // A key others can read is made the user's alone before it is used; one
    // that cannot be made so, or that is no file, is not used.
    struct stat St {};
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || ((St.st_mode & 077) != 0 && fchmod(Fd, 0600) != 0)) {
        close(Fd);
        return TRead::Refused;
    }
    // One byte more than a key, to tell a longer file from a key.
    std::vector<unsigned char> Buffer(Size + 1);
    size_t Have = 0;
    for (;;) {
        const ssize_t N = read(Fd, Buffer.data() + Have, Buffer.size() - Have);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0) {
            close(Fd);
            return TRead::Refused;
        }
        if (N == 0 || (Have += static_cast<size_t>(N)) == Buffer.size())
            break;
    }
    close(Fd);
    const bool Good = Have == Size;
    if (Good)
        std::copy(Buffer.begin(), Buffer.begin() + static_cast<long>(Size), Key);
    sodium_memzero(Buffer.data(), Buffer.size());
    return Good ? TRead::Ok : TRead::Damaged;
}

bool WriteAll(int Fd, const unsigned char* Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t N = write(Fd, Data, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return false;
        Data += N;
        Size -= static_cast<size_t>(N);
    }
    return true;
}

// Writes a new key to a private temporary file and puts it in place whole.
// A missing key file is linked in, so of two programs starting together the
// first key wins and the other program reads it; a damaged one is replaced.
TRead CreateKeyFile(const std::string& Folder, const std::string& Path, bool Replace,
                    unsigned char* Key, size_t Size)
{
    std::string Temp = Folder + "/key.XXXXXX";
    const int Fd = mkstemp(Temp.data());
    if (Fd < 0)
        return TRead::Refused;
    randombytes_buf(Key, Size);
    const bool Written = fchmod(Fd, 0600) == 0 && WriteAll(Fd, Key, Size) && fsync(Fd) == 0;
    close(Fd);
    bool Placed = false;
    int PlaceError = 0;
    if (Written) {
        Placed = Replace ? rename(Temp.c_str(), Path.c_str()) == 0 : link(Temp.c_str(), Path.c_str()) == 0;
        PlaceError = errno;
    }
    unlink(Temp.c_str());
    if (Placed)
        return TRead::Ok;
    sodium_memzero(Key, Size);
    if (Written && !Replace && PlaceError == EEXIST)
        return ReadKeyFile(Path, Key, Size);
    return TRead::Refused;
}

}  // namespace

namespace PasswordKeyHost {

std::string KeyFile()
{
    const std::string Folder = KeyFolder();
    return Folder.empty() ? std::string() : Folder + "/key";
}

bool LoadKey(unsigned char* Key, size_t Size, bool Create)
{
    const std::string Folder = KeyFolder();
    if (Folder.empty())
        return false;
    const std::string Path = Folder + "/key";
    const TRead Read = ReadKeyFile(Path, Key, Size);
    if (Read == TRead::Ok)
        return true;
    if (!Create || Read == TRead::Refused || !MakeFolders(Folder))
        return false;
    return CreateKeyFile(Folder, Path, Read == TRead::Damaged, Key, Size) == TRead::Ok;
}

}  // namespace PasswordKeyHost
