#pragma once
#include <string>
#include <string_view>

namespace flickr {

// Whether a reply is the service's own failure: its first element is rsp with stat="fail".
// Reads no further than that element, so a large reply costs nothing.
bool IsFailReply(std::string_view reply);

// Whether a reply is whole and the answer asked for: its first element is rsp with stat="ok",
// the next one is element, and the document ends with rsp's end tag. Reads those two elements
// and the end, so a large reply costs little.
bool IsWholeOkReply(std::string_view reply, std::string_view element);

// The reply, when it is the service's own failure or whole with element; anything else (an empty
// body, an HTML page, a cut or binary body) raises FlickrBadResponseError, so a retried call
// takes it for a failed attempt.
std::string ReadableReply(std::string reply, std::string_view element);

} // namespace flickr
