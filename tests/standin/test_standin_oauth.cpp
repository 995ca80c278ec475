// The stand-in's OAuth side: the three endpoints, the authorize page, and its refusals of calls
// whose signature, nonce, timestamp or token is not acceptable.
#include <gtest/gtest.h>

#include <httplib.h>

#include "flickr/OAuthClock.h"
#include "flickr/OAuthRequest.h"
#include "standin/StandInAuth.h"
#include "standin/StandInService.h"

namespace {

const std::string Key = "0123456789abcdef0123456789abcdef";
const std::string Secret = "fedcba9876543210";

class StandInOAuthTest : public testing::Test {
protected:
    // Members are initialized before this body runs, so Auth already points to an object here.
    StandInOAuthTest() { standin::InstallAuth(Service, Auth); }

    // A signed request of the client's own making; answered without following a redirect.
    httplib::Result Send(const std::string& verb, const std::string& path, flickr::OAuthParameters parameters,
                         const std::string& token = "", const std::string& tokenSecret = "")
    {
        // BaseUrl ends in a slash and path begins with one, so one of them is dropped. The
        // signature covers the whole address, port included.
        const std::string address =
            flickr::OAuthSignedAddress(verb, Service.BaseUrl() + path.substr(1), std::move(parameters),
                                       {Key, Secret, token, tokenSecret});
        return Raw(verb, address.substr(Service.BaseUrl().size() - 1));
    }
    httplib::Result Raw(const std::string& verb, const std::string& target)
    {
        // A POST carries its parameters in the address as well, with no body. Any verb other than
        // POST is sent as GET.
        return verb == "POST" ? Http.Post(target) : Http.Get(target);
    }

    // Service must stay declared before Http, whose initializer asks it for the port.
    standin::StandInService Service;
    // Shared, so that tests can still issue and revoke tokens after handing it to the service.
    std::shared_ptr<standin::StandInAuth> Auth = std::make_shared<standin::StandInAuth>(Key, Secret);
    httplib::Client Http{"127.0.0.1", Service.Port()};
};

TEST_F(StandInOAuthTest, GrantsOnAuthorizePageByCallbackOrCode)
{
    // No token exists yet, so the application's secret alone signs this. The callback address is
    // never called, as redirects are not followed.
    const auto requested = Send("GET", "/services/oauth/request_token", {{"oauth_callback", "http://127.0.0.1:9/cb"}});
    ASSERT_EQ(requested->status, 200) << requested->body;
    // The reply is written like a query string, so the same parser reads it.
    const auto reply = standin::ParseQuery(requested->body);
    EXPECT_EQ(reply.Value("oauth_callback_confirmed"), "true");
    const std::string token = reply.Value("oauth_token");
    const std::string tokenSecret = reply.Value("oauth_token_secret");

    const std::string authorize = "/services/oauth/authorize?oauth_token=" + token + "&perms=read";
    // Without confirm=1 the page only offers the button. The access call below shows that viewing
    // it granted nothing.
    const auto page = Raw("GET", authorize);
    EXPECT_NE(page->body.find("<button type=\"submit\">Authorize</button>"), std::string::npos) << page->body;
    EXPECT_EQ(
        Send("GET", "/services/oauth/access_token", {{"oauth_verifier", "123-456-789"}}, token, tokenSecret)->body,
        "oauth_problem=verifier_invalid"); // not granted yet

    const auto granted = Raw("GET", authorize + "&confirm=1");
    ASSERT_EQ(granted->status, 302);
    const std::string location = granted->get_header_value("Location");
    const std::string prefix = "http://127.0.0.1:9/cb?oauth_token=" + token + "&oauth_verifier=";
    // Stops the test on a mismatch, since the verifier is cut out by the prefix's length.
    ASSERT_TRUE(location.starts_with(prefix)) << location;
    const std::string verifier = location.substr(prefix.size());

    // The exchange needs all three: the verifier from the redirect, and the request token with its
    // secret for the signature.
    const auto access = Send("GET", "/services/oauth/access_token", {{"oauth_verifier", verifier}}, token, tokenSecret);
    ASSERT_EQ(access->status, 200) << access->body;
    const auto accessReply = standin::ParseQuery(access->body);
    EXPECT_EQ(accessReply.Value("user_nsid"), "12345678@N00");
    EXPECT_EQ(accessReply.Value("username"), "standin");
    EXPECT_EQ(accessReply.Value("fullname"), "Stand-in User");
    // The request token is spent.
    EXPECT_EQ(Send("GET", "/services/oauth/access_token", {{"oauth_verifier", verifier}}, token, tokenSecret)->status,
              401);

    // From here on the access token and its own secret sign, in place of the request token's pair.
    const auto login = Send("POST", "/services/rest/", {{"method", "flickr.test.login"}, {"api_key", Key}},
                            accessReply.Value("oauth_token"), accessReply.Value("oauth_token_secret"));
    EXPECT_NE(login->body.find("<rsp stat=\"ok\">"), std::string::npos) << login->body;

    // Without a callback of its own the page shows the verifier as a code to type.
    const auto oob =
        standin::ParseQuery(Send("GET", "/services/oauth/request_token", {{"oauth_callback", "oob"}})->body);
    // With oob there is nowhere to redirect to, so the same confirmation answers 200 with a page
    // instead of 302.
    const auto shown =
        Raw("GET", "/services/oauth/authorize?oauth_token=" + oob.Value("oauth_token") + "&perms=read&confirm=1");
    EXPECT_EQ(shown->status, 200);
    EXPECT_NE(shown->body.find("<code id=\"verifier\">"), std::string::npos) << shown->body;
}

TEST_F(StandInOAuthTest, RefusesCallsNotSignedAsTheyShouldBe)
{
    // Issued directly, which skips the authorize steps the other test covers.
    const auto [token, tokenSecret] = Auth->OAuth().IssueAccessToken();
    const auto [revoked, revokedSecret] = Auth->OAuth().IssueAccessToken();
    Auth->OAuth().Revoke(revoked);
    const flickr::OAuthParameters login = {{"method", "flickr.test.login"}, {"api_key", Key}};
    // The status and body of a signed call.
    const auto call = [&](const flickr::OAuthParameters& parameters, const std::string& with,
                          const std::string& withSecret) {
        const auto reply = Send("GET", "/services/rest/", parameters, with, withSecret);
        // Status and body in one string let a single comparison check both, as in "401
        // oauth_problem=nonce_used".
        return std::to_string(reply->status) + " " + reply->body;
    };
    // The closing quote is part of the text, so code 10 could not match 100.
    const auto failure = [](int code) { return "<err code=\"" + std::to_string(code) + "\""; };

    // The unspoiled call passes first, so each refusal below comes from the one thing changed.
    EXPECT_NE(call(login, token, tokenSecret).find("stat=\"ok\""), std::string::npos);
    EXPECT_NE(call(login, revoked, revokedSecret).find(failure(98)), std::string::npos);
    // The signature is right here; only the api_key parameter differs from the key that signed,
    // which gives 100.
    EXPECT_NE(call({{"method", "flickr.test.login"}, {"api_key", "ffff"}}, token, tokenSecret).find(failure(100)),
              std::string::npos);
    // The mere presence of auth_token is refused, even when it is empty.
    EXPECT_NE(call({{"method", "flickr.test.login"}, {"api_key", Key}, {"auth_token", ""}}, token, tokenSecret)
                  .find(failure(96)),
              std::string::npos);

    // What is wrong with the signature itself comes back as the OAuth endpoints say it.
    const std::string wrongSecret = call(login, token, "0000000000000000");
    EXPECT_TRUE(wrongSecret.starts_with("401 oauth_problem=signature_invalid&debug_sbs=GET&http%3A%2F%2F127.0.0.1%3A"))
        << wrongSecret;
    // Inside the base string %26 and %3D are the encoded & and =, so this finds the token as one
    // whole parameter between two others.
    EXPECT_NE(wrongSecret.find("%26oauth_token%3D" + token + "%26"), std::string::npos) << wrongSecret;

    // A nonce counts once; a timestamp must be near the service's clock.
    {
        // Every call signed inside this block gets the same nonce: the first is accepted, the
        // second refused although its signature is right.
        const base::SeamOverride nonce(flickr::OAuthNonceSeam(), [] { return std::string("fixed"); });
        EXPECT_NE(call(login, token, tokenSecret).find("stat=\"ok\""), std::string::npos);
        EXPECT_EQ(call(login, token, tokenSecret), "401 oauth_problem=nonce_used");
    }
    const int64_t now = flickr::OAuthTimestamp();
    // The client keeps stamping with the real time, which is now outside the window. The extra 5
    // leave room for a second or two passing between reading now and signing the call.
    Auth->OAuth().SetClock([now] { return now + standin::StandInOAuth::TimestampWindow + 5; });
    EXPECT_EQ(call(login, token, tokenSecret), "401 oauth_problem=timestamp_refused");

    // A request token needs a callback and a signature by the application's secret.
    EXPECT_EQ(Send("GET", "/services/oauth/request_token", {})->status, 401);
}

} // namespace
