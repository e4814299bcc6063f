// The sealed form of the stored password and the user's key file.
#include "PasswordKeyHost.h"
#include "PasswordStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using TestSupport::TScopedEnv;
using TestSupport::TTempDir;
using TestSupport::WriteFile;

namespace {

// Points the key store at a fresh folder; the environment comes back after.
class TPasswordStoreTest : public ::testing::Test {
protected:
    std::string Config() const { return Dir.File("config"); }
    std::string KeyFile() const { return Config() + "/quillon/key"; }

    static int Mode(const std::string& Path)
    {
        struct stat St {};
        return stat(Path.c_str(), &St) == 0 ? static_cast<int>(St.st_mode & 07777) : -1;
    }

    TTempDir Dir;
    TScopedEnv Home{"HOME"};
    TScopedEnv Xdg{"XDG_CONFIG_HOME", Config()};
};

}  // namespace

TEST_F(TPasswordStoreTest, RoundTrip)
{
    const std::vector<std::string> Passwords = {"mulberry", "", "a=b c", std::string("caf\xE9\x80\0x", 7)};
    for (const std::string& Password : Passwords) {
        const auto Stored = PasswordStore::Protect(Password);
        ASSERT_TRUE(Stored);
        EXPECT_TRUE(PasswordStore::IsProtected(*Stored));
        EXPECT_EQ(Stored->find_first_of("\r\n"), std::string::npos);
        if (!Password.empty()) {
            EXPECT_EQ(Stored->find(Password), std::string::npos);
        }
        EXPECT_EQ(PasswordStore::Unprotect(*Stored), Password);
    }
    // A fresh nonce each time.
    EXPECT_NE(PasswordStore::Protect("mulberry"), PasswordStore::Protect("mulberry"));
}

TEST_F(TPasswordStoreTest, KeyFileIsTheUsersAlone)
{
    // Long enough to hold a nonce and a box, so only the key can refuse it.
    EXPECT_EQ(PasswordStore::Unprotect("{qpw1}" + std::string(52, 'A') + "AA=="), "");
    EXPECT_FALSE(TestSupport::Exists(KeyFile())) << "opening makes no key";

    ASSERT_TRUE(PasswordStore::Protect("x"));
    EXPECT_EQ(PasswordKeyHost::KeyFile(), KeyFile());
    EXPECT_EQ(Mode(KeyFile()), 0600);
    EXPECT_EQ(Mode(Config() + "/quillon"), 0700);
    EXPECT_EQ(Mode(Config()), 0700);
    EXPECT_EQ(std::filesystem::file_size(KeyFile()), 32u);
}

TEST_F(TPasswordStoreTest, DefaultFolderUnderHome)
{
    setenv("HOME", Dir.Path().c_str(), 1);
    for (const char* Xdg : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", Xdg, 1);
        EXPECT_EQ(PasswordKeyHost::KeyFile(), Dir.Path() + "/.config/quillon/key");
    }
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(PasswordStore::Protect("x"));
    EXPECT_EQ(Mode(Dir.Path() + "/.config/quillon/key"), 0600);
}

TEST_F(TPasswordStoreTest, ClearValuesAndValuesThatCannotBeOpened)
{
    // Values in clear, as older files hold them.
    for (const std::string Clear : {"mulberry", "", "qpw1}x", " {qpw1}x"}) {
        EXPECT_FALSE(PasswordStore::IsProtected(Clear));
        EXPECT_EQ(PasswordStore::Unprotect(Clear), Clear);
    }

    const std::string Stored = *PasswordStore::Protect("secret");
    std::string Tampered = Stored;
    Tampered[Tampered.size() - 3] = Tampered[Tampered.size() - 3] == 'A' ? 'B' : 'A';
    const std::vector<std::string> Bad = {Tampered, Stored.substr(0, Stored.size() - 4), Stored + "!", "{qpw1}",
                                          "{qpw1}not base64 at all"};
    for (const std::string& Value : Bad)
        EXPECT_EQ(PasswordStore::Unprotect(Value), "") << Value;

    // Another key (here: a new one after the key file was lost) opens nothing.
    std::filesystem::remove(KeyFile());
    ASSERT_TRUE(PasswordStore::Protect("other"));
    EXPECT_EQ(PasswordStore::Unprotect(Stored), "");
}

TEST_F(TPasswordStoreTest, DamagedOrUnusableKeyFile)
{
    const std::string Stored = *PasswordStore::Protect("secret");
    WriteFile(KeyFile(), "short");
    EXPECT_EQ(PasswordStore::Unprotect(Stored), "");
    // A damaged key opens nothing, so it is replaced.
    const auto Again = PasswordStore::Protect("secret");
    ASSERT_TRUE(Again);
    EXPECT_EQ(std::filesystem::file_size(KeyFile()), 32u);
    EXPECT_EQ(Mode(KeyFile()), 0600);
    EXPECT_EQ(PasswordStore::Unprotect(*Again), "secret");

    // No folder can be made where a file stands.
    WriteFile(Dir.File("plain"), "x");
    setenv("XDG_CONFIG_HOME", Dir.File("plain").c_str(), 1);
    EXPECT_FALSE(PasswordStore::Protect("secret"));
}

TEST_F(TPasswordStoreTest, OpenTellsAValueThatCannotBeOpened)
{
    const std::string Stored = *PasswordStore::Protect("secret");
    EXPECT_EQ(PasswordStore::Open(Stored), "secret");
    EXPECT_EQ(PasswordStore::Open("in clear"), "in clear");
    EXPECT_EQ(PasswordStore::Open(""), "");
    // Sealed values that open to nothing, not to an empty password.
    for (const std::string& Bad : {std::string("{qpw1}"), std::string("{qpw1}="), std::string("{qpw1}A"),
                                   std::string("{qpw1}") + std::string(4096, '/'), Stored.substr(0, 20)})
        EXPECT_EQ(PasswordStore::Open(Bad), std::nullopt) << Bad;
    EXPECT_EQ(PasswordStore::Open(*PasswordStore::Protect("")), "");
}

TEST_F(TPasswordStoreTest, AKeyOthersCanReadIsMadeTheUsersAloneBeforeUse)
{
    const std::string Stored = *PasswordStore::Protect("secret");
    for (const int Loose : {0644, 0604, 0640, 0666}) {
        ASSERT_EQ(chmod(KeyFile().c_str(), static_cast<mode_t>(Loose)), 0);
        EXPECT_EQ(PasswordStore::Open(Stored), "secret") << Loose;
        EXPECT_EQ(Mode(KeyFile()), 0600) << Loose;
    }
    // A pipe in the key's place: refused at once, never waited on.
    std::filesystem::remove(KeyFile());
    ASSERT_EQ(mkfifo(KeyFile().c_str(), 0600), 0);
    EXPECT_EQ(PasswordStore::Open(Stored), std::nullopt);
    EXPECT_FALSE(PasswordStore::Protect("secret"));
}
