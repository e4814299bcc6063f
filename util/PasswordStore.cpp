/*
 * Seals a password into marked text and opens it again with the user's key. Protect loads the key,
 * encrypts under a fresh nonce and encodes nonce and box as base64 behind the mark; Open undoes
 * these steps in reverse order and hands back unmarked text unchanged. Each call fetches the key
 * anew through TKey, so no key stays in memory between calls.
 */
#include "PasswordStore.h"

#include "PasswordKeyHost.h"

#include <sodium.h>

#include <vector>

namespace PasswordStore {

namespace {

const std::string Mark = "{qpw1}";
constexpr int Base64Variant = sodium_base64_VARIANT_ORIGINAL;

// The user's key for the length of one call, wiped afterwards.
class TKey {
public:
    // Ok is true only when the library started and the key was loaded; Bytes must not be used
    // before Ok is checked.
    explicit TKey(bool Create)
    {
        Ok = sodium_init() >= 0 && PasswordKeyHost::LoadKey(Bytes, sizeof Bytes, Create);
    }
    ~TKey() { sodium_memzero(Bytes, sizeof Bytes); }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    bool Ok = false;
    unsigned char Bytes[crypto_secretbox_KEYBYTES] = {};
};

}  // namespace

bool IsProtected(const std::string& Stored) { return Stored.compare(0, Mark.size(), Mark) == 0; }

std::optional<std::string> Protect(const std::string& Password)
{
    const TKey Key(true);
    if (!Key.Ok)
        return std::nullopt;
    // Layout: 24 bytes of nonce, 16 of authentication tag, then the ciphertext. An empty password
    // thus gives 40 bytes, which encode to 56 characters.
    std::vector<unsigned char> Sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + Password.size());
    unsigned char* Nonce = Sealed.data();
    // A new nonce for each call: the same password sealed twice gives two different texts, and a
    // nonce must not repeat under one key.
    randombytes_buf(Nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(Nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(Password.data()), Password.size(), Nonce,
                          Key.Bytes);
    std::string Text(sodium_base64_encoded_len(Sealed.size(), Base64Variant), '\0');
    sodium_bin2base64(Text.data(), Text.size(), Sealed.data(), Sealed.size(), Base64Variant);
    Text.resize(Text.size() - 1);  // the terminating NUL
    return Mark + Text;
}

std::string Unprotect(const std::string& Stored) { return Open(Stored).value_or(std::string()); }

std::optional<std::string> Open(const std::string& Stored)
{
    if (!IsProtected(Stored))
        return Stored;
    const std::string Text = Stored.substr(Mark.size());
    // Even an empty sealed text gets a buffer of its own to decode into.
    std::vector<unsigned char> Sealed(Text.size() + 1);
    size_t SealedLen = 0;
    // The length check also protects the subtractions below, which are unsigned and would wrap
    // around for a text shorter than nonce and tag.
    if (sodium_init() < 0 ||
        sodium_base642bin(Sealed.data(), Sealed.size(), Text.data(), Text.size(), nullptr, &SealedLen, nullptr,
                          Base64Variant) != 0 ||
        SealedLen < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    // No key is made here, since a new one could not open a value sealed earlier.
    const TKey Key(false);
    if (!Key.Ok)
        return std::nullopt;
    const unsigned char* Nonce = Sealed.data();
    const size_t BoxLen = SealedLen - crypto_secretbox_NONCEBYTES;
    std::string Password(BoxLen - crypto_secretbox_MACBYTES, '\0');
    // Fails when the tag does not match, so a wrong key or a changed byte gives no password
    // instead of garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(Password.data()),
                                   Nonce + crypto_secretbox_NONCEBYTES, BoxLen, Nonce, Key.Bytes) != 0)
        return std::nullopt;
    return Password;
}

}  // namespace PasswordStore
