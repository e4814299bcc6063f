#include "ExecutableHost.h"

namespace ExecutableHost {

const char* ProgramSuffix() { return ""; }

}  // namespace ExecutableHost
