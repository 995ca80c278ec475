#pragma once
// A family of the service's REST methods: one call to the REST endpoint, its pause, and the
// check of a reply's status.
#include <string>

#include "flickr/WebParams.h"

namespace flickr {

class FlickrClient;

class MethodFamily {
public:
    // Whether a family's calls are signed, and whether they carry the client's token.
    enum class Signing {
        Always,             // signed, with auth_token even when the client has none
        WhenClientSignsAll, // signed while the client signs all calls; otherwise method and api_key only
        WithoutToken,       // signed, but never with the client's token: the token exchange itself
    };

    // nameInErrors: how the service's failure messages name the family, as in
    // "Flickr call error in TAuth".
    MethodFamily(FlickrClient& client, Signing signing, std::string nameInErrors);
    MethodFamily(const MethodFamily&) = delete;
    MethodFamily& operator=(const MethodFamily&) = delete;

protected:
    // POSTs method and api_key, then the arguments in their order, pauses and returns the reply
    // body. A signed call adds auth_token (unless WithoutToken) and api_sig after them; while the
    // client holds an OAuth token it is signed with OAuth instead, without either.
    std::string Call(const std::string& method, const WebParams& arguments = {});
    // Returns for a reply with the status "ok". Only the sign-in's families check their replies,
    // so "fail" raises FlickrAuthError with the service's code and message (ConvertError when the
    // code is not a whole number); any other status, or none, raises FlickrBadResponseError
    // carrying the whole reply.
    void CheckResponse(const std::string& response) const;

    FlickrClient& Client() const { return m_client; }

private:
    bool SignsCalls() const;
    std::string SignedAddress(WebParams params) const;
    void Pause() const;

    FlickrClient& m_client;
    Signing m_signing;
    std::string m_nameInErrors;
};

} // namespace flickr
