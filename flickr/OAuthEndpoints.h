#pragma once
// The service's OAuth 1.0a sign-in endpoints under one root address (ending with "/"):
// request_token, authorize and access_token. The two token requests follow no redirect.
#include <string>

#include "flickr/OAuthRequest.h"
#include "base/Errors.h"

namespace flickr {

// A sign-in step that failed. The message names the step and the reason, never a token or secret.
class OAuthError : public base::Error {
public:
    using Error::Error;
};

struct OAuthToken {
    std::string Token;
    std::string Secret;
};

// A signed GET of root "request_token" with the callback address ("oob": the service shows the
// verifier as a code instead). Raises OAuthError when the request fails or the reply lacks
// oauth_token or does not confirm the callback.
OAuthToken RequestToken(const std::string& root, const OAuthCredentials& consumer, const std::string& callback);

// The page where the user grants access for the request token: perms "read", or "write" for
// posting to group pools.
std::string AuthorizeAddress(const std::string& root, const std::string& requestToken,
                             const std::string& perms = "read");

// A signed GET of root "access_token" for the request token (in credentials, with its secret)
// and the verifier. Raises OAuthError when the request fails, the reply lacks oauth_token or
// oauth_token_secret, or either holds a control character or "=" (they are saved as lines of
// the user's settings).
OAuthToken AccessToken(const std::string& root, const OAuthCredentials& credentials, const std::string& verifier);

} // namespace flickr
