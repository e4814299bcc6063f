#pragma once
// How the host names its programs; each host has its own implementation
// (ExecutablePosix.cpp).

namespace ExecutableHost {

// The ending of a program's file name: ".exe" on Windows, "" where programs
// have none.
const char* ProgramSuffix();

}  // namespace ExecutableHost
