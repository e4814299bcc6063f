#pragma once
// How the core's plain modules report and wait without knowing the window:
// the window passes its ShowMsg and a Delay that keeps handling window
// messages; tests pass recorders.

#include <functional>
#include <string>

using TShowMsgFn = std::function<void(int Level, const std::string& Text)>;
using TDelayFn = std::function<void(double Seconds)>;
