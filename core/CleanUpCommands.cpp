// Placeholder until the clean-up is in place: it removes nothing and says so
// in the log; a clean-up never fails the installation.
#include "MainForm.h"

void TMainForm::ClearSourceDir() { ShowMsg(4, "Clean-up is not available in this build"); }
void TMainForm::CleanMainDir() { ShowMsg(4, "Clean-up is not available in this build"); }
