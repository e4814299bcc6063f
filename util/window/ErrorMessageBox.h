#pragma once
// The application's error box: the handler the program gives AppError.

#include <string>

namespace AppError {

// Shows Text in a message box over the active window; without a window
// application the text goes to the error output.
void ShowMessageBox(const std::string& Text);

}  // namespace AppError
