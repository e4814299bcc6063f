#pragma once
// "Is the system online": the question the HTTP component asks before every
// request. The host's answer comes from OnlineHost(); tests replace it.

#include <functional>

namespace Online {

// True when the system has a network connection to reach a server through.
bool IsOnline();

// Replaces the host's answer (tests); an empty function restores it.
void SetProbe(std::function<bool()> Probe);

// The host's own answer: a network interface other than loopback is up and
// has an address.
bool OnlineHost();

}  // namespace Online
