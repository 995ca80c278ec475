#pragma once
// The authorisation side of the stand-in service: frobs, the login page that grants them, tokens,
// and the check of every call's api_key and signature against the credentials it was started with.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "standin/StandInOAuth.h"
#include "standin/StandInService.h"

namespace standin {

// Every operation may run on the service's threads while a test asks for tokens.
class StandInAuth {
public:
    StandInAuth(std::string apiKey, std::string sharedSecret, StandInUser user = {});

    // A failure reply when the call's api_key is not the service's, its api_sig is missing (when
    // required or when the call carries a token) or wrong, or its non-empty auth_token is not
    // one the service issued; nullopt for an acceptable call.
    std::optional<std::string> RejectCall(const StandInParams& params, bool signatureRequired) const;
    // The same for a whole request; one that carries OAuth parameters is checked by OAuth() instead.
    std::optional<StandInReply> RejectCall(const StandInRequest& request, bool signatureRequired) const;

    // The permission of the call's token, frob exchange or OAuth; "" for a call without one.
    std::string PermsOf(const StandInRequest& request) const;

    // flickr.auth.getFrob, flickr.auth.getToken, flickr.auth.checkToken (signature required).
    std::string GetFrob(const StandInParams& params);
    std::string GetToken(const StandInParams& params);
    std::string CheckToken(const StandInParams& params);

    // GET services/auth/: checks api_key, frob, perms and api_sig (over the first three). Without
    // confirm=1 it shows an "Authorize" button that sends the same request with confirm=1; with
    // it, the frob is granted the asked permission.
    StandInReply Login(const StandInParams& params);

    // A token granted perms as if through the login page, e.g. one saved by an earlier run.
    std::string IssueToken(const std::string& perms = "read");
    // The signature the service expects for these parameters (api_sig itself left out).
    std::string Signature(const StandInParams& params) const;

    // The OAuth side, with the same credentials and user.
    StandInOAuth& OAuth() { return m_oauth; }
    const StandInOAuth& OAuth() const { return m_oauth; }

private:
    struct FrobState {
        std::string GrantedPerms; // empty until the login page grants it
        std::string Token;        // issued by the first getToken after the grant
    };

    std::string NewToken(const std::string& perms);
    std::string TokenReply(const std::string& token, const std::string& perms) const;

    const std::string m_apiKey;
    const std::string m_sharedSecret;
    const StandInUser m_user;

    mutable std::mutex m_mutex;
    std::map<std::string, FrobState> m_frobs;
    std::map<std::string, std::string> m_tokens; // token -> perms
    long m_issued = 0;
    StandInOAuth m_oauth;
};

// Answers flickr.auth.getFrob, flickr.auth.getToken, flickr.auth.checkToken, flickr.test.login, flickr.test.echo,
// the login page GET /services/auth/ and the OAuth endpoints under /services/oauth/ of the
// service from auth, which lives as long as the handlers.
void InstallAuth(StandInService& service, std::shared_ptr<StandInAuth> auth);

} // namespace standin
