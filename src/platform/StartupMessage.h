#pragma once

#include <string>

namespace platform {

// A message shown before the application exists (no window, no event loop): the system's own message box when there
// is a display, else one line on stderr. Returns once the user has closed the box.
void showStartupMessage(const std::string& title, const std::string& text);

} // namespace platform
