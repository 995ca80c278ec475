// The OAuth sign-in dialogue against the stand-in service: the browser's return through the
// listener, the typed code, and the replies it must not trust; the wire as sent.
#include <gtest/gtest.h>

#include <future>

#include "base/Clock.h"
#include "flickr/OAuthClock.h"
#include "flickr/GroupReplies.h"
#include "flickr/GroupsApi.h"
#include "flickr/TestApi.h"
#include "net/Http.h"
#include "scan/SignIn.h"
#include "standin/StandInGroups.h"
#include "tests/support/GrantingWindow.h"
#include "tests/support/RawClient.h"
#include "flickr/test_queries_fixture.h"

using namespace flickr;
using namespace std::chrono_literals;

namespace {

// Compared in full, so a change to the wording of the dialogue has to be made here as well.
const std::string FirstMessage = "Quillmark will open Flickr's authorization page in your browser.\r\n"
                                 "Sign in to Flickr there if asked, and allow Quillmark read access to your photos.\r\n"
                                 "Quillmark then goes on by itself.\r\n\r\n"
                                 "Press OK to open the browser, or Cancel to go on without signing in.";
// First line of the failure message for this step; the tests add a line break and the expected
// detail.
const std::string RequestStep = "Signing in with Flickr failed while asking for a request token.";
const std::string AccessStep = "Signing in with Flickr failed while exchanging the code for an access token.";
constexpr int64_t Now = 1700000000;

// Makes the signed requests predictable: the service and the signing side get the same fixed time,
// and nonces are counted. What remains unknown in advance are the signature, the tokens, the
// callback address and the verifier, which the tests read back from the recorded requests.
class OAuthDialogue : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        // The service side gets the time that m_clock gives the signing side, so both ends agree
        // on the timestamp whatever the real time is.
        m_auth->OAuth().SetClock([] { return Now; });
    }

    std::string Root() const { return m_service.BaseUrl() + "services/oauth/"; }
    // No permission is passed, which means read access.
    OAuthToken SignIn(RecordingWindow& window) { return scan::SignInWithOAuth(Root(), {Key, Secret, "", ""}, window); }

    // The raw targets of the requests to one OAuth endpoint, in order.
    std::vector<std::string> Targets(const std::string& endpoint) const
    {
        std::vector<std::string> targets;
        for (const auto& request : m_service.RequestsTo("/services/oauth/" + endpoint))
            targets.push_back(request.Target);
        return targets;
    }
    static std::string Query(const std::string& target, const std::string& name)
    {
        // The value comes back percent-decoded, so the callback can be used as an address straight
        // away.
        return standin::ParseQuery(target.substr(target.find('?') + 1)).Value(name);
    }
    // The target without its last parameter, which must be the signature: Base64 of 20 bytes,
    // percent-encoded. Its value is whatever the stand-in verified.
    static std::string Unsigned(const std::string& target)
    {
        const size_t at = target.rfind("&oauth_signature=");
        EXPECT_NE(at, std::string::npos) << target;
        // 17 is the length of "&oauth_signature=".
        const std::string signature = target.substr(at + 17);
        // Base64 turns 20 bytes into 28 characters, and percent-encoding can only lengthen them.
        // Another parameter behind the signature would bring in "&" or "=" and fail the character
        // check.
        EXPECT_TRUE(signature.size() >= 28 &&
                    signature.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%") ==
                        std::string::npos)
            << signature;
        return target.substr(0, at);
    }

    int m_nonces = 0;
    // Must stay below m_nonces, which it counts up. A full sign-in takes nonce1 for the request
    // token and nonce2 for the access token, so the first signed call afterwards has nonce3.
    const base::SeamOverride<OAuthNonceSource> m_nonce{OAuthNonceSeam(),
                                                       [this] { return "nonce" + std::to_string(++m_nonces); }};
    const base::SeamOverride<base::ClockFunction> m_clock{base::ClockSeam(), [] { return Now; }};
};

// Follows one sign-in from end to end: request token, browser page, return to the local listener,
// access token, and a signed call made with the result.
TEST_F(OAuthDialogue, BrowserComesBackThroughTheListener)
{
    GrantingWindow window;
    const OAuthToken access = SignIn(window);

    const auto requests = Targets("request_token");
    ASSERT_EQ(requests.size(), 1u);
    const std::string callback = Query(requests[0], "oauth_callback");
    EXPECT_TRUE(callback.starts_with("http://127.0.0.1:")) << callback;
    const std::string path = callback.substr(callback.find('/', 7) + 1);
    EXPECT_TRUE(path.size() == 32 && path.find_first_not_of("0123456789abcdef") == std::string::npos) << callback;
    // The step's own parameter stands first, the general ones follow in alphabetical order, and
    // the signature comes last. The callback is encoded again here, because the target is compared
    // as sent.
    EXPECT_EQ(Unsigned(requests[0]),
              "/services/oauth/request_token?oauth_callback=" + OAuthEncode(callback) + "&oauth_consumer_key=" + Key +
                  "&oauth_nonce=nonce1"
                  "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1700000000&oauth_version=1.0");
    const std::string token = Query(Targets("authorize").at(0), "oauth_token");
    const auto accesses = Targets("access_token");
    ASSERT_EQ(accesses.size(), 1u);
    const std::string verifier = Query(accesses[0], "oauth_verifier");
    // As long as three groups of three digits joined by dashes.
    EXPECT_EQ(verifier.size(), 11u) << verifier;
    EXPECT_EQ(Unsigned(accesses[0]), "/services/oauth/access_token?oauth_verifier=" + verifier +
                                         "&oauth_consumer_key=" + Key +
                                         "&oauth_nonce=nonce2"
                                         "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1700000000"
                                         "&oauth_token=" +
                                         token + "&oauth_version=1.0");

    // The whole list is compared, so this also shows that the box for typing a code did not
    // appear.
    EXPECT_EQ(window.Events,
              (std::vector<std::string>{"message:" + FirstMessage,
                                        "open:" + Root() + "authorize?oauth_token=" + token + "&perms=read",
                                        "wait:300"}));
    ASSERT_FALSE(access.Token.empty());

    // The token signs the calls of a run: the stand-in accepts it.
    m_flickr.UseOAuthToken(access);
    EXPECT_NE(m_flickr.Test().Login().find("<username>standin</username>"), std::string::npos);
    // The signed call carries the key twice, as api_key and as oauth_consumer_key.
    EXPECT_EQ(Unsigned(LastCall().Target), "/services/rest/?method=flickr.test.login&api_key=" + Key +
                                               "&oauth_consumer_key=" + Key +
                                               "&oauth_nonce=nonce3"
                                               "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1700000000"
                                               "&oauth_token=" +
                                               OAuthEncode(access.Token) + "&oauth_version=1.0");
}

// Makes the same call with the same photo and group under both sign-ins, so the permission alone
// decides between refused and added.
TEST_F(OAuthDialogue, OnlyTheWriteSignInAsksForWriteAndMayPost)
{
    const auto groups = std::make_shared<standin::StandInGroups>(UserId);
    groups->AddGroup({.Id = "1@N20", .Name = "Gold"});
    standin::InstallGroups(m_service, groups, m_auth);

    GrantingWindow reading;
    m_flickr.UseOAuthToken(SignIn(reading));
    // Event 0 is the message box and event 1 the page opened after it.
    EXPECT_NE(reading.Events.at(1).find("&perms=read"), std::string::npos) << reading.Events.at(1);
    EXPECT_EQ(ReadAddReply(m_flickr.Groups().AddToPool("21", "1@N20")), AddOutcome::Refused);

    GrantingWindow writing;
    const OAuthToken access = scan::SignInWithOAuth(Root(), {Key, Secret, "", ""}, writing, scan::Permission::Write);
    ASSERT_FALSE(access.Token.empty());
    EXPECT_EQ(writing.Events.at(0), std::string("message:") + scan::WritePermissionMessage);
    EXPECT_NE(writing.Events.at(1).find("&perms=write"), std::string::npos) << writing.Events.at(1);
    m_flickr.UseOAuthToken(access);
    EXPECT_EQ(ReadAddReply(m_flickr.Groups().AddToPool("21", "1@N20")), AddOutcome::Added);
    // One in total, so the refused call before had no effect on the group.
    EXPECT_EQ(groups->AddsTakingEffect("21", "1@N20"), 1);
}

TEST_F(OAuthDialogue, TypedCodeIfPreferredOrTheWaitRunsOut)
{
    // Both ends of the wait must lead to the same second attempt, in which the user copies a code
    // by hand.
    for (const scan::SignInWaitEnd end : {scan::SignInWaitEnd::TypeCode, scan::SignInWaitEnd::TimedOut}) {
        // The service outlives each turn of the loop, and the counts below are for one sign-in.
        m_service.ClearRequests();
        GrantingWindow window; // the browser does not come back from the first page
        window.IgnoredOpens = 1;
        window.OnWaitForSignIn = [end] { return end; };
        const OAuthToken access = SignIn(window);

        const auto requests = Targets("request_token");
        ASSERT_EQ(requests.size(), 2u);
        // "oob" is OAuth's value for a client without a callback. The first token was requested
        // with the listener's address, so this way needs a request token of its own.
        EXPECT_EQ(Query(requests[1], "oauth_callback"), "oob");
        ASSERT_EQ(window.Opened.size(), 2u);
        EXPECT_EQ(window.Events.back(), "code?");
        // The second page has to be open before the code is asked for, since that page shows the
        // code.
        EXPECT_EQ(window.Events[window.Events.size() - 2], "open:" + window.Opened[1]);
        ASSERT_EQ(Targets("access_token").size(), 1u);
        // The "&" at the end makes sure that the code was sent whole and with nothing added.
        EXPECT_NE(Targets("access_token")[0].find("oauth_verifier=" + *window.SignInCode + "&"), std::string::npos);
        EXPECT_FALSE(access.Token.empty());
        // Changing over to the typed code shows no second message box.
        EXPECT_EQ(window.Messages.size(), 1u);
    }
}

TEST_F(OAuthDialogue, CancelInAnyBoxLeavesTheRunUnsigned)
{
    GrantingWindow declining; // Cancel next to OK: no page is opened and nothing is awaited
    declining.OkCancelAnswer = false;
    EXPECT_TRUE(SignIn(declining).Token.empty());
    // The service had already been asked for a request token by then; what the refusal prevents is
    // the browser and the wait.
    EXPECT_EQ(declining.Events, std::vector<std::string>{"message:" + FirstMessage});

    GrantingWindow waiting;
    waiting.OnWaitForSignIn = [] { return scan::SignInWaitEnd::Cancelled; };
    EXPECT_TRUE(SignIn(waiting).Token.empty());

    RecordingWindow typing; // its browser does nothing, and the code box is cancelled
    typing.OnWaitForSignIn = [] { return scan::SignInWaitEnd::TypeCode; };
    EXPECT_TRUE(SignIn(typing).Token.empty());

    // None of the three sign-ins got as far as exchanging a code.
    EXPECT_TRUE(Targets("access_token").empty());
    // Cancelling is the user's choice and not a failed step, so no failure message follows the
    // first one.
    EXPECT_EQ(waiting.Messages, std::vector<std::string>{FirstMessage});
    EXPECT_EQ(typing.Messages, std::vector<std::string>{FirstMessage});
}

// A connection that has begun a request to the listener and does not finish it must not hold up
// the end of the sign-in.
TEST_F(OAuthDialogue, CancelAndTypedCodeNeverWaitOnAConnection)
{
    for (const scan::SignInWaitEnd end : {scan::SignInWaitEnd::Cancelled, scan::SignInWaitEnd::TypeCode}) {
        RecordingWindow window; // its browser does nothing, and the code box is cancelled
        std::unique_ptr<RawClient> holder;
        // Runs while the listener is waiting. The client connects to the callback address and
        // sends a request line that is not complete, so the connection is still busy when the wait
        // ends.
        window.OnWaitForSignIn = [&] {
            holder = std::make_unique<RawClient>(Query(Targets("request_token").back(), "oauth_callback"));
            holder->Send("GET /");
            holder->Trickle(100ms);
            return end;
        };
        // On a thread of its own, so that a sign-in that hangs fails the 10 second check instead
        // of stopping the test at the call.
        auto signIn = std::async(std::launch::async, [&] { return SignIn(window); });
        EXPECT_EQ(signIn.wait_for(10s), std::future_status::ready) << static_cast<int>(end);
        // The client is missing if the sign-in ended before it came to wait. It is stopped before
        // get(), which blocks until the sign-in has returned.
        if (holder)
            holder->StopTrickling();
        EXPECT_TRUE(signIn.get().Token.empty());
        EXPECT_EQ(window.Messages, std::vector<std::string>{FirstMessage});
    }
}

TEST_F(OAuthDialogue, ForgedReturnRefusedTheBrowsersOwnTaken)
{
    // A local user sees the request token in the browser's command line and the port in the
    // system's list of sockets, but not the callback's path.
    GrantingWindow window;
    // Keeps the window from answering the page by itself, so that the false return reaches the
    // listener ahead of the real one.
    window.IgnoredOpens = 1;
    long forged = 0;
    bool browserCameBack = false;
    window.OnWaitForSignIn = [&] {
        const std::string callback = Query(Targets("request_token").at(0), "oauth_callback");
        // Keeps host, port and the slash but drops the path, and adds the correct request token
        // with a made-up verifier. The path is therefore the part that gives the request away.
        const std::string forgery = callback.substr(0, callback.find('/', 7) + 1) +
                                    "?oauth_token=" + Query(window.Opened.at(0), "oauth_token") +
                                    "&oauth_verifier=forged";
        try {
            net::HttpSend(forgery, net::HttpVerb::Get);
            // Reached if the request was accepted; a refusal arrives as an HttpError with its
            // status, and 400 is expected.
            forged = 200;
        } catch (const net::HttpError& error) {
            forged = error.Status;
        }
        try {
            // Plays the browser: confirming on the page leads back to the listener. It must still
            // be listening after refusing the first request.
            net::HttpGet(window.Opened.at(0) + "&confirm=1", "browser");
            browserCameBack = true;
        } catch (const net::HttpError&) {
        }
        return scan::SignInWaitEnd::Arrived;
    };
    const OAuthToken access = SignIn(window);

    EXPECT_EQ(forged, 400);
    EXPECT_TRUE(browserCameBack);
    EXPECT_FALSE(access.Token.empty());
    EXPECT_EQ(window.Messages, std::vector<std::string>{FirstMessage});
    // The service's verifier has 11 characters, "forged" has 6, so the length shows which of the
    // two was used.
    EXPECT_EQ(Query(Targets("access_token").at(0), "oauth_verifier").size(), 11u);
}

TEST_F(OAuthDialogue, BadRequestTokenReplyStopsWithAMessage)
{
    // The same detail is shown for a missing field, an unconfirmed callback and a page that is no
    // token reply at all.
    const std::string notTheForm = RequestStep + "\r\nThe reply is not the form Flickr sends.";
    const struct {
        const char* Name;
        std::function<void(standin::StandInService&)> Break;
        std::string Message;
    } cases[] = {
        {"no oauth_token",
         [](auto& s) {
             s.ServeGet("/services/oauth/request_token", "oauth_callback_confirmed=true&oauth_token_secret=s");
         },
         notTheForm},
        {"callback not confirmed",
         [](auto& s) {
             s.ServeGet("/services/oauth/request_token",
                        "oauth_callback_confirmed=false&oauth_token=721-t&oauth_token_secret=s");
         },
         notTheForm},
        {"an HTML page",
         [](auto& s) {
             s.ServeGet("/services/oauth/request_token", standin::StandInReply::Html("<html>Sign in</html>"));
         },
         notTheForm},
        {"an HTTP error",
         [](auto& s) { s.InjectFault("/services/oauth/request_token", 1, standin::StandInFault::HttpStatus(503)); },
         RequestStep + "\r\nThe service at 127.0.0.1:"},
    };
    for (const auto& c : cases) {
        // A service for each case, so that a broken reply does not carry over to the next.
        standin::StandInService service;
        standin::InstallAuth(service, m_auth);
        // Comes after InstallAuth, because it changes how an address installed there answers.
        c.Break(service);
        GrantingWindow window;
        const OAuthToken access =
            scan::SignInWithOAuth(service.BaseUrl() + "services/oauth/", {Key, Secret, "", ""}, window);

        EXPECT_TRUE(access.Token.empty()) << c.Name;
        // The request token is fetched before the first message box, so a failure here is the sole
        // message the user sees.
        ASSERT_EQ(window.Messages.size(), 1u) << c.Name;
        // Compares the beginning, as the message for the HTTP error goes on with the port and the
        // status.
        EXPECT_TRUE(window.Messages[0].starts_with(c.Message)) << c.Name << ": " << window.Messages[0];
        // Without a usable request token there is no page to send the user to.
        EXPECT_TRUE(window.Opened.empty()) << c.Name;
    }
}

TEST_F(OAuthDialogue, RefusedAccessTokenMessageNamesTheStep)
{
    RecordingWindow window; // types a code the service never showed
    window.OnWaitForSignIn = [] { return scan::SignInWaitEnd::TypeCode; };
    // The blanks around the code must not be sent; the recorded request below holds it without
    // them.
    window.SignInCode = " 000-000-000 ";
    EXPECT_TRUE(SignIn(window).Token.empty());
    // Message 0 is the invitation to open the browser, which was accepted, and message 1 the
    // failure.
    ASSERT_EQ(window.Messages.size(), 2u);
    EXPECT_EQ(window.Messages[1], AccessStep + "\r\nThe service at 127.0.0.1:" + std::to_string(m_service.Port()) +
                                      " answered 401 Unauthorized\r\nFlickr's reason: verifier_invalid");
    EXPECT_NE(Targets("access_token").at(0).find("oauth_verifier=000-000-000&"), std::string::npos);

    // This reply has a token but no oauth_token_secret, without which later calls could not be
    // signed.
    m_service.ServeGet("/services/oauth/access_token", "oauth_token=721-a&user_nsid=1%40N00");
    GrantingWindow granting;
    EXPECT_TRUE(SignIn(granting).Token.empty());
    EXPECT_EQ(granting.Messages.back(), AccessStep + "\r\nThe reply is not the form Flickr sends.");
}

// A refused signature comes back with the base string the service computed, which holds the
// request's token: the message takes the service's reason from the reply and nothing else.
TEST_F(OAuthDialogue, RefusedRequestShowsReasonNotWhatItEchoes)
{
    GrantingWindow window;
    // Signs with a secret other than the service's, so the signature it computes differs from the
    // one sent.
    EXPECT_TRUE(scan::SignInWithOAuth(Root(), {Key, "0000000000000000", "", ""}, window).Token.empty());
    ASSERT_EQ(window.Messages.size(), 1u);
    EXPECT_EQ(window.Messages[0], RequestStep + "\r\nThe service at 127.0.0.1:" + std::to_string(m_service.Port()) +
                                      " answered 401 Unauthorized\r\nFlickr's reason: signature_invalid");

    // A reason that is not one word of printable text is cut to one.
    m_service.InjectFault("/services/oauth/request_token", 2,
                          standin::StandInFault::OAuthProblem("timestamp_refused%0D%0AOK " + std::string(100, 'x')));
    GrantingWindow clock;
    EXPECT_TRUE(SignIn(clock).Token.empty());
    ASSERT_EQ(clock.Messages.size(), 1u);
    // The line break and the blank are dropped and the rest is cut at 64 characters: 17 for
    // "timestamp_refused", 2 for "OK" and 45 of the 100 x.
    EXPECT_TRUE(clock.Messages[0].ends_with("\r\nFlickr's reason: timestamp_refusedOK" + std::string(45, 'x')))
        << clock.Messages[0];
}

// The token and its secret are checked after decoding. A line break, another control character or
// "=" in either makes the reply unusable, even where the query itself is well formed.
TEST_F(OAuthDialogue, AccessTokenWithLineBreaksIsAFailedStep)
{
    // Decoded, the first token would be two lines, "721-a" and "UserID=1@N00". The others have a
    // single such character in the token or in the secret.
    const char* replies[] = {
        "oauth_token=721-a%0D%0AUserID%3D1%40N00&oauth_token_secret=s",
        "oauth_token=721-a&oauth_token_secret=s%0AOAuthTokenSecret%3Dx",
        "oauth_token=721-a%0D&oauth_token_secret=s",
        "oauth_token=721%3Da&oauth_token_secret=s",
        "oauth_token=721-a&oauth_token_secret=s%3D",
        "oauth_token=721-a%00&oauth_token_secret=s",
        "oauth_token=721-a&oauth_token_secret=s%09",
    };
    for (const char* reply : replies) {
        m_service.ServeGet("/services/oauth/access_token", reply);
        GrantingWindow window;
        EXPECT_TRUE(SignIn(window).Token.empty()) << reply;
        EXPECT_EQ(window.Messages.back(), AccessStep + "\r\nThe reply is not the form Flickr sends.") << reply;
    }
}

TEST_F(OAuthDialogue, RedirectOfEitherTokenRequestIsNotFollowed)
{
    standin::StandInService elsewhere;
    // The second service shares the sign-in data and could answer the request. That it saw no
    // request at all therefore shows that the redirect was not followed, not merely that it failed
    // there.
    standin::InstallAuth(elsewhere, m_auth);
    for (const char* endpoint : {"request_token", "access_token"}) {
        const std::string path = std::string("/services/oauth/") + endpoint;
        // The fault is set for a request by its number, so one more than those already seen hits
        // the next. The leading slash of the path is cut because the base address ends with one.
        m_service.InjectFault(path, static_cast<int>(Targets(endpoint).size()) + 1,
                              standin::StandInFault::RedirectTo(elsewhere.BaseUrl() + path.substr(1)));
        GrantingWindow window;
        EXPECT_TRUE(SignIn(window).Token.empty()) << endpoint;
        // The first turn stops at the request token; the second gets past it and stops at the
        // exchange, so the message must name a different step.
        const std::string step = std::string(endpoint) == "request_token" ? RequestStep : AccessStep;
        EXPECT_EQ(window.Messages.back(), step + "\r\nThe service at 127.0.0.1:" + std::to_string(m_service.Port()) +
                                              " answered 302 Found: a redirect, which is not followed")
            << endpoint;
    }
    EXPECT_TRUE(elsewhere.Requests().empty());
}

} // namespace
