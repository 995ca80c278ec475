#pragma once
#include <string>
#include <string_view>

namespace flickr {

// The reply, when it is the service's own failure or whole with element (FlickrReply::IsFail,
// FlickrReply::IsWholeOk); anything else (an empty body, an HTML page, a cut or binary body)
// raises FlickrBadResponseError, so a retried call takes it for a failed attempt. Reads rsp, its
// first element and the end only, so a large reply costs little.
std::string ReadableReply(std::string reply, std::string_view element);

} // namespace flickr
