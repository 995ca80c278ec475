#pragma once
// The check of a key and secret a user types in, before they are kept.
#include <optional>
#include <string>

namespace flickr {

// One flickr.test.echo signed with the pair (api_sig, no token) to the service at serviceBaseUrl
// (ending with "/"). Nothing when the service accepts it; otherwise the service's own words for
// its refusal ("Invalid API Key (Key has invalid format)"). A service that cannot be reached raises
// net::HttpError, and a reply that is neither raises FlickrBadResponseError.
std::optional<std::string> RefusalOfKey(const std::string& key, const std::string& secret,
                                        const std::string& serviceBaseUrl);

} // namespace flickr
