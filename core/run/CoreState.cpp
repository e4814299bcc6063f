#include "CoreState.h"

TCoreState Core;

void ResetCoreState() { Core = TCoreState(); }
