// Placeholder until the existence tests are in place: nothing is found, as
// the link answers before it is connected.
#include "MainForm.h"

bool TMainForm::TargetExists(const std::string&, const std::string&) { return false; }
