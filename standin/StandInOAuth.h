#pragma once
// The OAuth 1.0a side of the stand-in service: request tokens, the authorize page that grants
// them, access tokens, and the check of every OAuth-signed call (key, HMAC-SHA1 signature, nonce,
// timestamp, token) against the credentials it was started with.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "standin/StandInTypes.h"

namespace standin {

struct StandInUser {
    std::string Nsid = "12345678@N00";
    std::string UserName = "standin";
    std::optional<std::string> FullName = "Stand-in User"; // nullopt: the reply has no fullname
};

// The signature base string of a request as the service computes it (RFC 5849, section 3.4.1).
std::string OAuthBaseString(const StandInRequest& request);
// A 401 whose body names the OAuth problem, e.g. "oauth_problem=token_rejected"; for
// "signature_invalid" it goes on with "&debug_sbs=" and the request's base string.
StandInReply OAuthProblemReply(const std::string& problem, const StandInRequest& request);

// Every operation may run on the service's threads while a test issues or revokes tokens.
class StandInOAuth {
public:
    // How far a request's timestamp may stray from the stand-in's clock, in seconds.
    static constexpr int64_t TimestampWindow = 300;
    static constexpr const char* RootPath = "/services/oauth/";

    StandInOAuth(std::string consumerKey, std::string consumerSecret, StandInUser user);

    // The three endpoints under RootPath. A refused request answers 401 with an oauth_problem.
    StandInReply RequestToken(const StandInRequest& request);
    // Without confirm=1: a page with an "Authorize" button that repeats the request with it.
    // With it: the token is granted and the browser is sent to the callback with oauth_token and
    // oauth_verifier, or, for the callback "oob", shown the verifier as a code to type.
    StandInReply Authorize(const StandInRequest& request);
    StandInReply AccessToken(const StandInRequest& request);

    // For a REST call signed with OAuth: the service's failure reply when its consumer key or
    // access token is not acceptable, or when it also carries api_sig or auth_token; a 401 with
    // the OAuth problem when its signature, nonce or timestamp is not; nullopt for an acceptable call.
    std::optional<StandInReply> RejectCall(const StandInRequest& request) const;
    // The permission the call's access token was granted ("read", "write", "delete"); "" for none.
    std::string PermsOf(const StandInRequest& request) const;
    // The reply of flickr.test.login: the signed-in user.
    std::string TestLoginReply() const;

    // An access token and its secret, as if granted through the authorize page with perms.
    std::pair<std::string, std::string> IssueAccessToken(const std::string& perms = "read");
    // Later calls with the token are refused as an invalid token.
    void Revoke(const std::string& token);
    // Seconds since 1970; the real clock unless replaced.
    void SetClock(std::function<int64_t()> clock);

private:
    struct RequestTokenState {
        std::string Secret;
        std::string Callback;
        std::string Verifier; // empty until the authorize page grants the token
        std::string Perms;    // what the authorize page granted
    };

    // The signature and replay checks shared by every signed request; the OAuth problem's name
    // or nullopt. tokenSecret: the secret of the request's oauth_token.
    std::optional<std::string> Problem(const StandInRequest& request, const std::string& tokenSecret) const;
    // Issues an access token and its secret, granted perms; m_mutex must be held.
    std::string NewAccessToken(const std::string& perms);

    const std::string m_consumerKey;
    const std::string m_consumerSecret;
    const StandInUser m_user;

    mutable std::mutex m_mutex;
    std::function<int64_t()> m_clock;
    std::map<std::string, RequestTokenState> m_requestTokens;
    std::map<std::string, std::string> m_accessTokens; // token -> secret
    std::map<std::string, std::string> m_accessPerms;  // token -> perms
    mutable std::set<std::string> m_usedNonces;
    long m_issued = 0;
};

} // namespace standin
