#pragma once
// The application's exception handler: an error raised while a window message
// is handled reaches no caller; its text is shown in a message box and the
// program carries on. Tests install a recorder instead of the box.

#include <functional>
#include <string>

namespace AppError {

void Show(const std::string& Text);
void SetHandler(std::function<void(const std::string&)> Handler);

}  // namespace AppError
