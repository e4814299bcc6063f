#pragma once
// A receiver's answer to "is it there?": found, absent, or could not tell
// (the listing failed: damaged replies, no reply, a transport error). The
// script's tests see a Boolean; "could not tell" fails the installation.

namespace Link {

enum class TPresence { Found, Absent, Unknown };

}  // namespace Link
