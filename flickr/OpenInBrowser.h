#pragma once
#include <string>

#include "rtl/WindowOperations.h"

namespace flickr {

// Shows the address in the user's default browser through the window's open operation.
// True when the desktop accepted the address.
bool OpenInBrowser(rtl::TWindowOperations& window, const std::string& address);

} // namespace flickr
