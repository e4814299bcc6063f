#pragma once
// The requests to end the program that come from outside the window: on this
// host the signals SIGTERM, SIGINT and SIGHUP. They are handled from the event
// loop, on the window thread, like a close of the window; work that blocks
// the event loop meanwhile (an FTP transfer, an HTTP request) asks Requested()
// and gives up, so the request is handled within moments.

#include <functional>
#include <string>

namespace StopSignals {

// Installs the handlers; OnStop runs from the event loop with the signal's
// name ("SIGTERM"). Needs the application object.
void Install(std::function<void(const std::string& Signal)> OnStop);

// A request to end has arrived (and the program is ending).
bool Requested();

}  // namespace StopSignals
