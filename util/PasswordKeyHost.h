#pragma once
// Where the user's password key lives and how it is kept to the user alone;
// each host has its own implementation (PasswordKeyPosix.cpp: a file of mode
// 0600 in a folder of mode 0700 under $XDG_CONFIG_HOME/quillon).

#include <cstddef>
#include <string>

namespace PasswordKeyHost {

// The key file's host path, as text for messages and tests.
std::string KeyFile();

// Fills Key (Size bytes) with the user's key. A key file that others may
// read is first made readable by the user alone. With Create, a missing or
// damaged key file is first replaced by a new random key. False when there is
// no usable key.
bool LoadKey(unsigned char* Key, size_t Size, bool Create);

}  // namespace PasswordKeyHost
