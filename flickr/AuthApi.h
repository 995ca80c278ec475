#pragma once
// The frob and token exchange of the service's sign-in for desktop applications.
#include <string>

#include "flickr/MethodFamily.h"

namespace flickr {

// Every call is signed, and never carries the client's token by itself. Failures raise
// FlickrAuthError naming "TAuth".
class AuthApi : public MethodFamily {
public:
    explicit AuthApi(FlickrClient& client);

    // flickr.auth.getFrob; checked; the reply's frob ("" when it has none).
    std::string GetFrob();
    // flickr.auth.getToken for the frob (sent even when empty); checked; returns the whole reply.
    std::string GetToken(const std::string& frob);
    // flickr.auth.checkToken for the token; checked; returns the whole reply.
    std::string CheckToken(const std::string& token);
    // The signed address of the service's login page asking for perms on the frob. No call.
    std::string LoginUrl(const std::string& perms, const std::string& frob) const;

private:
    // One call with a single parameter; the reply is checked, its token ("" when it has none)
    // becomes the client's, and the reply is returned whole.
    std::string TokenCall(const std::string& method, const std::string& name, const std::string& value);
};

// The token of a getToken or checkToken reply; "" when it has none.
std::string TokenOf(const std::string& reply);

} // namespace flickr
