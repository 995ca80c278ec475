#pragma once
// The address of a request signed with OAuth 1.0a: every parameter travels in the query.
#include <string>
#include <string_view>

#include "flickr/OAuthSignature.h"

namespace flickr {

struct OAuthCredentials {
    std::string ConsumerKey;    // the application key
    std::string ConsumerSecret; // the application's shared secret
    std::string Token;          // empty before the service has given a token
    std::string TokenSecret;
};

// address + "?" + the given parameters in their order, then the protocol parameters this adds
// (oauth_consumer_key, oauth_nonce, oauth_signature_method, oauth_timestamp, oauth_token when the
// credentials hold one, oauth_version) by name, then oauth_signature over all of them, for a
// request of verb to address. Names and values are percent-encoded as RFC 3986 says.
std::string OAuthSignedAddress(std::string_view verb, const std::string& address, OAuthParameters parameters,
                               const OAuthCredentials& credentials);

} // namespace flickr
