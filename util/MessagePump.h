#pragma once
// The program's own waits keep the windows alive by handling pending window
// messages in a loop. Each turn may block for a few milliseconds so that a
// wait never spins a core.

#include <functional>

namespace Pump {

// Handles all pending window messages once and returns at once.
void HandleMessages();

// Handles pending window messages; when there are none, blocks until one
// arrives or MaxWaitMs have passed.
void HandleMessagesWaiting(int MaxWaitMs = 5);

// Handles window messages until Done() answers true.
void WaitUntil(const std::function<bool()>& Done);

}  // namespace Pump
