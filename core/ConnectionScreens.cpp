// Placeholder until the connection screens are in place: the connection
// takes the fields' current values without asking.
#include "MainForm.h"

void TMainForm::AskCommsSettings() {}
