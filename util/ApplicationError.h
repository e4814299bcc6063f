#pragma once
// The application's exception handler: an error raised while a window message
// is handled reaches no caller; its text is shown and the program carries on.
// The program installs the message box (ErrorMessageBox.h), tests a recorder;
// without either the text goes to the error output.

#include <functional>
#include <string>

namespace AppError {

void Show(const std::string& Text);
void SetHandler(std::function<void(const std::string&)> Handler);

}  // namespace AppError
