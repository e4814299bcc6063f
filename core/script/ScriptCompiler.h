#pragma once
// The conditional-block compiler: the line table into the statement table.
// A condition takes three slots (the condition, its help text and the jump
// taken when it is false); "Else:" and "EndCondition:" become jumps
// ("GoTo: " and a slot number).

#include "ScriptHost.h"

// Compiles Core.ScriptLines 1 to Core.StatementCount into Core.Statements. On
// success Core.StatementCount becomes the first free slot. In demo mode
// (Core.CommsMode Demo) receiver tests become "Do you want to simulate"
// questions.
bool CompileConditionals(TScriptMessages& Out);
