#pragma once
// The authorisation group: the service's frob and token exchange for desktop applications.
#include <string>

#include "flickr/ApiGroup.h"

namespace flickr {

// Every call is signed whatever SetSigned says, and never carries the facade's token by itself.
// Failures raise FlickrAuthError.
class AuthApi : public ApiGroup {
public:
    explicit AuthApi(FlickrClient& owner);
    std::string NameInErrors() const override { return "TAuth"; }
    bool IsAuthorisationGroup() const override { return true; }

    // flickr.auth.getFrob; returns ReadFrob of the reply.
    std::string GetFrob();
    // Checks a getFrob reply (the base check) and keeps and returns its frob ("" when it has none).
    std::string ReadFrob(const std::string& response);
    // flickr.auth.getToken for the frob (sent even when empty); checked; returns the whole reply.
    std::string GetToken(const std::string& frob);
    // flickr.auth.checkToken for the token; checked; returns the whole reply.
    std::string CheckToken(const std::string& token);
    // The signed address of the service's login page asking for perms on the frob. No call.
    std::string LoginUrl(const std::string& perms, const std::string& frob) const;

    // The base check, then the facade's AuthToken, Perms and User from the reply; a value the
    // reply lacks is written as "".
    void CheckResponse(const std::string& response) override;

    std::string Frob;  // the frob last obtained by GetFrob

private:
    // One signed call with a single parameter; the reply is checked and returned whole.
    std::string CheckedTokenCall(const std::string& method, const std::string& name, const std::string& value);
};

} // namespace flickr
