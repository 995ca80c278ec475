#pragma once
// Where the sign-in lives between runs and between sessions: the frob exchange's token and the
// OAuth access token. The window owns the one store; each run reads, keeps, saves and forgets
// through it.
#include <string>

#include "flickr/OAuthEndpoints.h"

namespace scan {

class SignInStore {
public:
    virtual ~SignInStore() = default;

    // Empty when none is kept.
    virtual std::string FrobToken() const = 0;
    virtual flickr::OAuthToken OAuthAccessToken() const = 0;
    // Keeps a token the user has just been given, for the next runs of this session.
    virtual void KeepFrobToken(const std::string& token) = 0;
    // A token kept here grants reading only, until KeepOAuthWriteToken replaces it.
    virtual void KeepOAuthToken(const flickr::OAuthToken& token) = 0;
    // Keeps a token granted write permission, which posting to group pools needs, in place of
    // the one kept.
    virtual void KeepOAuthWriteToken(const flickr::OAuthToken& token) = 0;
    // Whether the OAuth token kept was granted write permission.
    virtual bool OAuthTokenWrites() const = 0;
    // Saves what is kept, once the service has accepted it, for the next session.
    virtual void Save() = 0;
    // The service no longer accepts the OAuth token: neither this session nor the next uses it.
    virtual void ForgetOAuthToken() = 0;
};

} // namespace scan
