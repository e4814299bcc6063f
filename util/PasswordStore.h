#pragma once
// The stored form of the FTP password: sealed with a random key of the user's
// own (libsodium's secretbox), so the settings file never holds it in clear.
// A stored value is the mark "{qpw1}" and then base64 of nonce and sealed box;
// a value without the mark was written before the password was sealed and is
// the password itself.

#include <optional>
#include <string>

namespace PasswordStore {

// The stored form of Password; empty when the user's key can neither be read
// nor made. Makes the key on first use.
std::optional<std::string> Protect(const std::string& Password);

// The password a stored value stands for; nothing for a marked value that
// cannot be opened (no key, another key, a damaged or empty sealed text).
std::optional<std::string> Open(const std::string& Stored);

// Open's password, the empty text for a value that cannot be opened.
std::string Unprotect(const std::string& Stored);

// Whether a stored value carries the mark of the sealed form.
bool IsProtected(const std::string& Stored);

}  // namespace PasswordStore
