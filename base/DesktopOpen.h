#pragma once
#include <string>

namespace base {

// Hands an address (web or file:///) to the desktop's open action: `xdg-open` found on PATH,
// started with an argument vector, never through a shell, and without the program's
// QUILLMARK_* settings in its environment, so the browser it starts never sees the secrets.
// Returns at once: true when xdg-open was started, false when it could not be started at all.
// The child is reaped on a thread of its own, so the caller never waits for the browser.
bool DesktopOpen(const std::string& address);

} // namespace base
