#pragma once
// The PC write guard: writes and deletes on the C: drive only inside a few
// allowed folders.

#include "ScriptHost.h"

#include <string>

// True when the write or delete may go ahead. A refusal gives its level-2
// message and sets Core.InstallFailed.
bool IsWriteAllowed(const std::string& Path, TScriptMessages& Out);
