#pragma once
#include <string>

namespace base {

// Hands an address (web or file:///) to the desktop's open action: `xdg-open` found on PATH,
// started with an argument vector, never through a shell. True when it accepted the address.
bool DesktopOpen(const std::string& address);

} // namespace base
