#include "flickr/OAuthRequest.h"

#include "flickr/OAuthClock.h"

namespace flickr {

std::string OAuthSignedAddress(std::string_view verb, const std::string& address, OAuthParameters parameters,
                               const OAuthCredentials& credentials)
{
    parameters.emplace_back("oauth_consumer_key", credentials.ConsumerKey);
    parameters.emplace_back("oauth_nonce", OAuthNonce());
    parameters.emplace_back("oauth_signature_method", "HMAC-SHA1");
    parameters.emplace_back("oauth_timestamp", std::to_string(OAuthTimestamp()));
    if (!credentials.Token.empty())
        parameters.emplace_back("oauth_token", credentials.Token);
    parameters.emplace_back("oauth_version", "1.0");
    const std::string signature =
        OAuthSignature(OAuthBaseString(verb, address, parameters), credentials.ConsumerSecret, credentials.TokenSecret);
    parameters.emplace_back("oauth_signature", signature);

    std::string signedAddress = address + "?";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            signedAddress += '&';
        signedAddress += OAuthEncode(parameters[i].first);
        signedAddress += '=';
        signedAddress += OAuthEncode(parameters[i].second);
    }
    return signedAddress;
}

} // namespace flickr
