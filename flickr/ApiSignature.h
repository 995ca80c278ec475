#pragma once
#include <string>

#include "flickr/WebParams.h"

namespace flickr {

// The api_sig of a call: MD5 over the secret and the parameter lines sorted by name (without
// regard to case, "_" before letters), with every "=" removed; 32 lower-case hex digits.
std::string ApiSignature(const WebParams& params, const std::string& secret);

} // namespace flickr
