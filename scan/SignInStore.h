#pragma once
// Where the sign-in lives between runs and between sessions: the frob exchange's token and the
// OAuth access token. The window owns the one store; each run reads, saves and forgets through it.
#include <string>

#include "flickr/OAuthEndpoints.h"

namespace scan {

class SignInStore {
public:
    virtual ~SignInStore() = default;

    // Empty when none is kept.
    virtual std::string SavedFrobToken() const = 0;
    virtual flickr::OAuthToken SavedOAuthToken() const = 0;
    // Keeps a token the service has just accepted, for the next runs and the next session.
    virtual void SaveFrobToken(const std::string& token) = 0;
    virtual void SaveOAuthToken(const flickr::OAuthToken& token) = 0;
    // The service no longer accepts the OAuth token: neither this session nor the next uses it.
    virtual void ForgetOAuthToken() = 0;
};

} // namespace scan
