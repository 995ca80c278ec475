#pragma once
// OAuth 1.0a request signatures (HMAC-SHA1), as the photo service's sign-in and signed calls use.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flickr {

// Decoded names and values, in the order they are sent; a name may repeat.
using OAuthParameters = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 percent-encoding: letters, digits, "-", ".", "_" and "~" stay; every other byte
// becomes "%" and two upper-case hex digits.
std::string OAuthEncode(std::string_view text);

// The signature base string: the verb (upper case), the address without query or fragment (scheme and host in
// lower case, the scheme's default port left out), and the parameters sorted by encoded name, then
// encoded value, joined as name=value with "&"; the three parts encoded and joined with "&".
std::string OAuthBaseString(std::string_view verb, std::string_view address, const OAuthParameters& parameters);

// HMAC-SHA1 of the base string with the key encoded(consumer secret) "&" encoded(token secret),
// in Base64.
std::string OAuthSignature(std::string_view baseString, std::string_view consumerSecret, std::string_view tokenSecret);

} // namespace flickr
