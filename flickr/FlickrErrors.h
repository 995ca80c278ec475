#pragma once
// The client's errors for failed service replies.
#include <cstdint>
#include <string>

#include "base/Errors.h"

namespace flickr {

// A reply the service failed; Code is the service's error code, 0 when it gave none.
class FlickrError : public base::Error {
public:
    explicit FlickrError(std::string message, int32_t code = 0) : base::Error(std::move(message)), Code(code) {}

    int32_t Code;
};

// A reply whose status is neither "fail" nor "ok".
class FlickrBadResponseError : public FlickrError {
public:
    using FlickrError::FlickrError;
};

// "fail" from a call of the sign-in: the service refused the key, the frob or the token.
class FlickrAuthError : public FlickrError {
public:
    using FlickrError::FlickrError;
};

// The service kept asking for fewer calls for longer than a call waits (HTTP 429 or 503, its
// error 105): trying again at once cannot help, the run ends.
class FlickrBusyError : public FlickrError {
public:
    using FlickrError::FlickrError;
};

} // namespace flickr
