#pragma once
// The base of every API group: one method call to the service's REST endpoint, its pause, and
// the check of a reply's status.
#include <cstdint>
#include <string>

#include "flickr/FlickrErrors.h"
#include "flickr/WebParams.h"

namespace flickr {

class FlickrClient;

class ApiGroup {
public:
    // signFlag 1: Call goes through SignedCall; any other value: it does not.
    ApiGroup(FlickrClient& owner, int signFlag);
    virtual ~ApiGroup() = default;

    // How the service's failure messages name the group: "Flickr call error in TAuth".
    virtual std::string NameInErrors() const { return "TRESTApi"; }

    // Puts method and api_key first, adds auth_token (unless this is the authorisation group)
    // and, for service 0, api_sig; POSTs and returns the reply body, then pauses. While the facade
    // holds an OAuth token the call is signed with OAuth instead: no auth_token and no api_sig.
    virtual std::string SignedCall(const std::string& method);
    // SignedCall when Signed; otherwise method and api_key first and nothing added.
    virtual std::string Call(const std::string& method);
    // Returns for a reply with the status "ok". "fail" raises ErrorClass with the service's code
    // and message (ConvertError when the code is not a whole number); any other status, or none,
    // raises FlickrBadResponseError carrying the whole reply.
    virtual void CheckResponse(const std::string& response);

    // The authorisation group signs every call but never sends the facade's token by itself,
    // and keeps signing whatever the facade's SetSigned says.
    virtual bool IsAuthorisationGroup() const { return false; }

    bool Signed;
    WebParams Params;  // the call in progress; each group operation clears and fills it
    FlickrClient& Owner;
    int32_t PauseTenths = 10;
    bool RandomPause = true;
    FlickrErrorClass ErrorClass = FlickrErrorClass::Of<FlickrError>();
    std::string LastResponse;

private:
    void PutMethodAndKey(const std::string& method);
    // The REST endpoint with Params as its query.
    std::string QueryAddress() const;
    // POSTs to the address, keeps the reply and pauses.
    std::string Send(const std::string& address);
    void Pause();
};

} // namespace flickr
