#pragma once
// The client: what every call needs (key, secret, the service's address, the sign-in) and the
// families of REST methods the program calls.
#include <memory>
#include <optional>
#include <string>

#include "flickr/CallBudget.h"
#include "flickr/CallWait.h"
#include "flickr/OAuthEndpoints.h"

namespace flickr {

class AuthApi;
class PhotosApi;
class TestApi;

class FlickrClient {
public:
    // serviceBaseUrl: the service's root address, ending with "/".
    FlickrClient(std::string key, std::string secret, std::string serviceBaseUrl);
    ~FlickrClient();
    FlickrClient(const FlickrClient&) = delete;
    FlickrClient& operator=(const FlickrClient&) = delete;

    const std::string& ApiKey() const { return m_apiKey; }             // 32 lower-case hex characters
    const std::string& SharedSecret() const { return m_sharedSecret; } // 16 lower-case hex characters
    // The endpoint of the REST methods, and the login page of the frob exchange.
    std::string RestAddress() const { return m_serviceBaseUrl + "services/rest/"; }
    std::string LoginPageAddress() const { return m_serviceBaseUrl + "services/auth/"; }

    // The frob exchange's token, which signed calls carry as auth_token; "" until one is used.
    const std::string& Token() const { return m_token; }
    void UseToken(std::string token) { m_token = std::move(token); }
    // An OAuth access token: once one is used, signed calls are signed with OAuth instead of
    // api_sig, carry no auth_token and go out as GETs.
    const OAuthToken& OAuthAccess() const { return m_oauthAccess; }
    void UseOAuthToken(OAuthToken token) { m_oauthAccess = std::move(token); }
    // Whether the client holds a token of either sign-in; without one no call is signed but the
    // frob exchange's own.
    bool HasToken() const { return !m_token.empty() || !m_oauthAccess.Token.empty(); }

    // Whether the photo queries are signed too; the calls of the sign-in and the comment lists
    // are signed in any case. Off until switched on.
    bool SignsAllCalls() const { return m_signsAllCalls; }
    void SignAllCalls(bool value) { m_signsAllCalls = value; }

    // Counts every request to the REST endpoint in the file at budgetPath (CallBudget), waiting
    // first when the last hour has used up the key's allowance. Without it nothing is counted.
    void CountCallsIn(std::string budgetPath) { m_budget.emplace(std::move(budgetPath)); }
    // Shown every wait of a call, which it may end (base::StepCancelled is raised then).
    void ObserveWaits(CallWaitObserver observer) { m_waitObserver = std::move(observer); }

    // For the families: takes one call from the budget, waiting as long as it needs. When another
    // program holds the budget's file locked too long, the calls go on uncounted from then on and
    // BudgetProblem() says so.
    void TakeCallFromBudget();
    // What kept the calls from being counted, for the user; empty while nothing did.
    const std::string& BudgetProblem() const { return m_budgetProblem; }
    // Waits until the time (seconds since 1970) through base::Sleep, a few tenths of a second at
    // a time, each step shown to the observer first.
    void WaitUntil(CallWait::Reason why, int64_t until) const;

    AuthApi& Auth() { return *m_auth; }
    PhotosApi& Photos() { return *m_photos; }
    // The test family, whose login call tells whether the service accepts the OAuth token.
    TestApi& Test() { return *m_test; }

private:
    std::string m_apiKey;
    std::string m_sharedSecret;
    std::string m_serviceBaseUrl;
    std::string m_token;
    OAuthToken m_oauthAccess;
    bool m_signsAllCalls = false;
    std::optional<CallBudget> m_budget;
    std::string m_budgetProblem;
    CallWaitObserver m_waitObserver;
    std::unique_ptr<AuthApi> m_auth;
    std::unique_ptr<PhotosApi> m_photos;
    std::unique_ptr<TestApi> m_test;
};

} // namespace flickr
