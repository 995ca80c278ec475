#include "flickr/OAuthEndpoints.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Translation.h"
#include "base/FormFields.h"
#include "flickr/OAuthProblem.h"
#include "net/Http.h"

namespace flickr {

namespace {

// The reply of a signed GET; any failure raises OAuthError with the step's own text, and the
// service's reason when it gives one. A service not reached is no failure of the step: it passes.
OAuthParameters Fetch(const std::string& address, const std::string& step)
{
    try {
        return base::DecodeFormFields(net::HttpSend(address, net::HttpVerb::Get));
    } catch (const net::UnreachableError&) {
        throw;
    } catch (const net::HttpError& error) {
        const std::string problem = OAuthProblemOf(error);
        throw OAuthError(step + "\r\n" + error.Message +
                         (problem.empty() ? "" : "\r\n" + base::FillIn(base::_("Flickr's reason: %s"), {problem})));
    }
}

// The token and its secret are kept as "name=value" lines: a value that could end its line or
// be read as another name is not the service's.
bool FitsOneSettingsLine(const std::string& value)
{
    return std::none_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F || c == '='; });
}

[[noreturn]] void NotTheServicesForm(const std::string& step)
{
    throw OAuthError(step + "\r\n" + base::_("The reply is not the form Flickr sends."));
}

} // namespace

OAuthToken RequestToken(const std::string& root, const OAuthCredentials& consumer, const std::string& callback)
{
    const std::string step = base::_("Signing in with Flickr failed while asking for a request token.");
    const OAuthParameters reply =
        Fetch(OAuthSignedAddress("GET", root + "request_token", {{"oauth_callback", callback}}, consumer), step);
    const auto token = base::FormValue(reply, "oauth_token");
    const auto secret = base::FormValue(reply, "oauth_token_secret");
    if (!token || token->empty() || !secret || base::FormValue(reply, "oauth_callback_confirmed") != "true")
        NotTheServicesForm(step);
    return {*token, *secret};
}

std::string AuthorizeAddress(const std::string& root, const std::string& requestToken)
{
    return root + "authorize?oauth_token=" + OAuthEncode(requestToken) + "&perms=read";
}

OAuthToken AccessToken(const std::string& root, const OAuthCredentials& credentials, const std::string& verifier)
{
    const std::string step = base::_("Signing in with Flickr failed while exchanging the code for an access token.");
    const OAuthParameters reply =
        Fetch(OAuthSignedAddress("GET", root + "access_token", {{"oauth_verifier", verifier}}, credentials), step);
    const auto token = base::FormValue(reply, "oauth_token");
    const auto secret = base::FormValue(reply, "oauth_token_secret");
    if (!token || token->empty() || !secret || secret->empty() || !FitsOneSettingsLine(*token) ||
        !FitsOneSettingsLine(*secret))
        NotTheServicesForm(step);
    return {*token, *secret};
}

} // namespace flickr
