#pragma once
#include <string_view>

namespace flickr {

// Whether a reply is the service's own failure: its first element is rsp with stat="fail".
// Reads no further than that element, so a large reply costs nothing.
bool IsFailReply(std::string_view reply);

} // namespace flickr
