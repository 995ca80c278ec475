#include "flickr/OpenInBrowser.h"

namespace flickr {

bool OpenInBrowser(rtl::TWindowOperations& window, const std::string& address)
{
    return window.OpenAddress(address);
}

} // namespace flickr
