#pragma once
// The PC write guard: writes and deletes on the C: drive only inside a few
// allowed folders.

#include "ScriptHost.h"

#include <string>

// Folds the "." and ".." segments of a path's text ("C:\Temp\..\Windows"
// becomes "C:\Windows"); separators stay as written.
std::string FoldDotSegments(const std::string& Path);

// True when the write or delete may go ahead. A refusal gives its level-2
// message and sets Core.InstallFailed.
bool IsWriteAllowed(const std::string& Path, TScriptMessages& Out);
