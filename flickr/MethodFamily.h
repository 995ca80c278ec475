#pragma once
// A family of the service's REST methods: one call to the REST endpoint, its pause, and the
// check of a reply's status.
#include <cstdint>
#include <string>

#include "flickr/WebParams.h"

namespace flickr {

class FlickrClient;
class FlickrReply;

class MethodFamily {
public:
    // Whether a family's calls are signed, and whether they carry the client's token. Without a
    // token a call carries method, api_key and its own parameters only, unless WithoutToken.
    enum class Signing {
        Always,             // signed whenever the client holds a token
        WhenClientSignsAll, // signed while the client signs all calls; otherwise method and api_key only
        WithoutToken,       // signed with api_sig, but never with the client's token: the frob exchange itself
    };

    // nameInErrors: how the service's failure messages name the family, as in
    // "Flickr call error in TAuth".
    MethodFamily(FlickrClient& client, Signing signing, std::string nameInErrors);
    MethodFamily(const MethodFamily&) = delete;
    MethodFamily& operator=(const MethodFamily&) = delete;

protected:
    // Sends method and api_key, then the arguments in their order, pauses and returns the reply
    // body. A signed call adds auth_token (unless WithoutToken) and api_sig after them and goes
    // out as a POST, as an unsigned one does; while the client holds an OAuth token it is signed
    // with OAuth instead, without either, and goes out as a GET.
    //
    // Each request is first taken from the client's budget. An answer HTTP 429 or 503, or the
    // service's error 105, asks for fewer calls: the request is made again after the waits of
    // SlowDownWaits, and FlickrBusyError is raised once they are used up. Other failures raise
    // at once (net::HttpError), without a pause.
    std::string Call(const std::string& method, const WebParams& arguments = {});
    // Call for a method that changes something: it goes out as a POST however it is signed.
    std::string CallToChange(const std::string& method, const WebParams& arguments);
    // Returns for a reply with the status "ok". Only the sign-in's families check their replies,
    // so "fail" raises FlickrAuthError with the service's code and message (ConvertError when the
    // code is not a whole number); any other status, or none, raises FlickrBadResponseError
    // carrying the whole reply.
    void CheckResponse(const std::string& response) const;

    FlickrClient& Client() const { return m_client; }

private:
    enum class Verb { AsSigned, Post };

    std::string CallAs(Verb verb, const std::string& method, const WebParams& arguments);
    bool SignsCalls() const;
    // One request of the call, signed as the family and the client say (afresh each time: an
    // OAuth signature holds its moment).
    std::string Send(WebParams params, Verb verb) const;
    // "Flickr call error in <family>:\n<code> - <message>" of a fail reply.
    std::string FailureText(const FlickrReply& reply) const;
    void Pause() const;

    FlickrClient& m_client;
    Signing m_signing;
    std::string m_nameInErrors;
};

} // namespace flickr
