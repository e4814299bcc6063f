#pragma once
// The program's own waits keep the windows alive by handling window messages
// while they wait. Between messages a wait blocks in the event loop, so a wait
// at a question costs nothing until a click, a timer or a posted call comes.

#include <functional>

namespace Pump {

// Handles all pending window messages once and returns at once.
void HandleMessages();

// Handles pending window messages; when there are none, blocks until one
// arrives or MaxWaitMs have passed.
void HandleMessagesWaiting(int MaxWaitMs = 5);

// Handles window messages until Done() answers true. Done must turn true
// only through a window message (a click, a timer, a posted call): between
// messages the wait does not look.
void WaitUntil(const std::function<bool()>& Done);

// The same for at most TimeoutMs, a deadline timer waking the wait at its
// end; answers Done().
bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs);

}  // namespace Pump
