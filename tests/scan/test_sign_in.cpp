// The frob and token exchange and its dialogue against the stand-in service.
#include <gtest/gtest.h>

#include <optional>

#include "flickr/AuthApi.h"
#include "base/Sleep.h"
#include "base/StopScope.h"
#include "flickr/FlickrErrors.h"
#include "scan/SignIn.h"
#include "net/Http.h"
#include "tests/support/RecordingWindow.h"
#include "flickr/test_queries_fixture.h"

using namespace flickr;
using namespace net;

namespace {

// Both texts are compared whole, line breaks included, so new wording in the dialogue must be
// repeated here. Trace keeps just the first ten characters, which is why the logs below show "Your
// brows" for this text and "Press OK o" for the next.
const std::string FirstMessage =
    "Your browser will open and take you to Flickr.\r\n"
    "If you are not already logged into your Flickr account, login and you will see the authorization "
    "screen.\r\nAuthorize the application, then close or minimize your browser to continue\r\n"
    "Press OK to open the browser";
const std::string SecondMessage = "Press OK only after you have authorized the application!";
// The first frob the stand-in's authorisation gives.
const std::string FirstFrob = "72157600000100001-5a1b2c3d4e5f6a7b-1";

// A window whose browser shows the login page and lets the user press its "Authorize" button.
class AuthorisingWindow : public RecordingWindow {
public:
    // The base call comes first, so the address is recorded as an "open:" event even when the page
    // then fails to load. Both requests finish before this returns, so the frob is already granted
    // when the dialogue reaches its second message.
    bool OpenAddress(const std::string& address) override
    {
        RecordingWindow::OpenAddress(address);
        const std::string page = HttpSend(address, HttpVerb::Get);
        EXPECT_NE(page.find("<button type=\"submit\">Authorize</button>"), std::string::npos) << page;
        // The address already has a query, so the press goes out as one more parameter. It is
        // added after signing and therefore lies outside api_sig.
        HttpSend(address + "&confirm=1", HttpVerb::Get);
        return true;
    }
};

// The client, the service and the log come from StandInTest. Visits to the login page do not count
// as service calls here: in the full dialogue the count is still 1 after the browser has fetched
// that page twice.
class Authorisation : public StandInTest {
protected:
    // Each window effect and pause with the number of service calls made before it.
    void Trace(RecordingWindow& window)
    {
        window.OnShowMessage = [this](const std::string& text) { Note("message " + text.substr(0, 10)); };
        // The override notes a pause instead of taking it, so the 5000 ms login wait costs the
        // test no time. It is kept in a member because it must outlast this method and cover the
        // calls the test makes afterwards.
        m_tracedSleeps.emplace(base::SleepSeam(), [this](unsigned ms) { Note("sleep " + std::to_string(ms)); });
    }
    // The count is taken at the moment of the event, so "1 sleep 0" means a pause after the first
    // call and before the second.
    void Note(const std::string& what) { m_log.push_back(std::to_string(RestCalls().size()) + " " + what); }

    std::vector<std::string> Methods() const
    {
        std::vector<std::string> methods;
        for (const auto& call : RestCalls())
            methods.push_back(call.Params.Value("method"));
        return methods;
    }

private:
    // Empty until Trace is called, so a test that does not trace keeps the sleeping the fixture
    // gave it.
    std::optional<base::SeamOverride<base::SleepFunction>> m_tracedSleeps;
};

TEST_F(Authorisation, LoginUrlIsSignedOverKeyFrobAndPermsOnly)
{
    // The expected signature is MD5 of secret + "api_key" key + "frob" frob + "perms" "read".
    EXPECT_EQ(
        m_flickr.Auth().LoginUrl("read", FirstFrob),
        m_service.BaseUrl() + "services/auth/?api%5Fkey=" + Key +
            "&frob=72157600000100001%2D5a1b2c3d4e5f6a7b%2D1&perms=read&api%5Fsig=3174b8beeea54ecbaf40b020e1adf8e7");
    // Building the address is purely local work; the service is first contacted when somebody
    // opens it.
    EXPECT_TRUE(RestCalls().empty());
}

TEST_F(Authorisation, CallsAreSignedAndNeverCarryTheClientsToken)
{
    // A saved token is set first so that the whole-query comparisons below would show it if a call
    // added it.
    m_flickr.UseToken("72157-saved");
    AuthApi& auth = m_flickr.Auth();

    const std::string frob = auth.GetFrob();
    EXPECT_EQ(frob, FirstFrob);
    // The expected signature is computed from the parameters the service received, whereas
    // getToken below is held to a fixed digest, so the two checks do not lean on the same
    // calculation.
    EXPECT_EQ(LastCall().Query,
              "method=flickr%2Eauth%2EgetFrob&api%5Fkey=" + Key + "&api%5Fsig=" + m_auth->Signature(LastCall().Params));

    // Not granted yet: the service's "Invalid frob" raises the group's error.
    try {
        auth.GetToken(frob);
        FAIL() << "no error";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Message, "Flickr call error in TAuth:\n108 - Invalid frob");
        EXPECT_EQ(error.Code, 108);
    }
    // MD5 of secret + "api_key" key + "frob" frob + "method" "flickr.auth.getToken".
    EXPECT_EQ(LastCall().Query, "method=flickr%2Eauth%2EgetToken&api%5Fkey=" + Key +
                                    "&frob=72157600000100001%2D5a1b2c3d4e5f6a7b%2D1"
                                    "&api%5Fsig=56dd471f0e87908a3a97b47b739e220c");

    // This token is issued directly, without a granted frob. The accepted check then makes it the
    // client's token in place of "72157-saved".
    const std::string token = m_auth->IssueToken();
    auth.CheckToken(token);
    EXPECT_EQ(LastCall().Query, "method=flickr%2Eauth%2EcheckToken&api%5Fkey=" + Key + "&auth%5Ftoken=" +
                                    UrlEncode(token) + "&api%5Fsig=" + m_auth->Signature(LastCall().Params));
    EXPECT_EQ(m_flickr.Token(), token);
}

TEST_F(Authorisation, RejectedTokenRaisesTheAuthErrorNamingTAuth)
{
    // A token is set beforehand so that "left unchanged" can be told apart from "cleared" after
    // the rejection.
    m_flickr.UseToken("72157-before");
    try {
        m_flickr.Auth().CheckToken("72157-unknown");
        FAIL() << "no error";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Message, "Flickr call error in TAuth:\n98 - Invalid auth token");
        EXPECT_EQ(error.Code, 98);
    }
    // The client takes a token only from an accepted reply.
    EXPECT_EQ(m_flickr.Token(), "72157-before");
}

TEST_F(Authorisation, FullDialogueGetsTheTokenInExchangeOrder)
{
    AuthorisingWindow window;
    Trace(window);

    const std::string token = SignInWithFrob(m_flickr, window);

    EXPECT_EQ(Methods(), (std::vector<std::string>{"flickr.auth.getFrob", "flickr.auth.getToken"}));
    EXPECT_EQ(window.Events, (std::vector<std::string>{"message:" + FirstMessage,
                                                       "open:" + m_flickr.Auth().LoginUrl("read", FirstFrob),
                                                       "message:" + SecondMessage}));
    // getFrob's pause, the first message, the login wait, the second message, getToken's pause.
    EXPECT_EQ(m_log, (std::vector<std::string>{"1 sleep 0", "1 message Your brows", "1 sleep 5000",
                                               "1 message Press OK o", "2 sleep 0"}));
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(token, m_flickr.Token());

    // A later run confirms the token it was given, with the permission the login page granted.
    FlickrClient later(Key, Secret, m_service.BaseUrl());
    EXPECT_NE(later.Auth().CheckToken(token).find("<perms>read</perms>"), std::string::npos);
    EXPECT_EQ(later.Token(), token);
}

TEST_F(Authorisation, CancelInFirstMessageEndsWithoutAToken)
{
    AuthorisingWindow window;
    // Cancel is an ordinary outcome: the dialogue returns an empty token without throwing. The
    // frob has been fetched by then, but no "open:" event follows and getToken is not called.
    window.OkCancelAnswer = false;
    Trace(window);

    EXPECT_EQ(SignInWithFrob(m_flickr, window), "");

    EXPECT_EQ(Methods(), std::vector<std::string>{"flickr.auth.getFrob"});
    EXPECT_EQ(window.Events, std::vector<std::string>{"message:" + FirstMessage});
    EXPECT_EQ(m_log, (std::vector<std::string>{"1 sleep 0", "1 message Your brows"}));
}

// Stop during the login wait ends the wait and the dialogue there: no second message, no token.
TEST_F(Authorisation, StopInTheLoginWaitEndsTheDialogueThere)
{
    AuthorisingWindow window;
    Trace(window);
    std::stop_source stop;
    const base::StopScope scope(stop.get_token());
    // This takes the place of the override Trace installed, hence its own Note. Being declared
    // later, it is also destroyed before the one it covers.
    const base::SeamOverride stoppingSleeps(base::SleepSeam(), [&](unsigned ms) {
        Note("sleep " + std::to_string(ms));
        // The zero-length pause after getFrob must pass untouched; the stop belongs to the login
        // wait alone.
        if (ms != 5000)
            return;
        stop.request_stop();
        // The real wait, far longer than the test may take: only the stop can end it.
        base::RealSleep(600000);
    });

    // A stop leaves by exception, unlike Cancel, which returns an empty string. This window has
    // already granted the frob, so a missing getToken call is due to the stop and not to a missing
    // authorisation.
    EXPECT_THROW(SignInWithFrob(m_flickr, window), base::StepCancelled);

    EXPECT_EQ(Methods(), std::vector<std::string>{"flickr.auth.getFrob"});
    EXPECT_EQ(window.Messages, std::vector<std::string>{FirstMessage});
    EXPECT_EQ(m_log, (std::vector<std::string>{"1 sleep 0", "1 message Your brows", "1 sleep 5000"}));
}

TEST_F(Authorisation, LastStepSwallowsAnyFailureShowsNothing)
{
    // Each case prepares one way for getToken to fail. The first breaks nothing: the plain window
    // does not visit the login page, so the frob is simply not granted.
    struct Case {
        const char* Name;
        std::function<void(standin::StandInService&)> Break;
    } cases[] = {
        {"OK pressed before authorising", [](standin::StandInService&) {}},
        {"server error",
         [](standin::StandInService& s) {
             s.InjectFault("flickr.auth.getToken", 1, standin::StandInFault::HttpStatus(500));
         }},
        {"connection lost",
         [](standin::StandInService& s) {
             s.InjectFault("flickr.auth.getToken", 1, standin::StandInFault::CloseMiddle());
         }},
        {"reply without status",
         [](standin::StandInService& s) { s.ScriptReply("flickr.auth.getToken", "<error>BOOM!</error>"); }},
    };
    for (const Case& c : cases) {
        // A new service for each case keeps an injected fault or scripted reply from reaching the
        // next one, and keeps the request list to this case's own calls.
        standin::StandInService service;
        standin::InstallAuth(service, m_auth);
        c.Break(service);
        FlickrClient flickr(Key, Secret, service.BaseUrl());
        RecordingWindow window; // its browser does nothing

        EXPECT_EQ(SignInWithFrob(flickr, window), "") << c.Name;
        EXPECT_EQ(window.Messages, (std::vector<std::string>{FirstMessage, SecondMessage})) << c.Name;
        EXPECT_EQ(flickr.Token(), "") << c.Name;
        // The last request proves that the dialogue got as far as getToken and that the failure
        // was not an earlier one.
        EXPECT_EQ(service.Requests().back().Params.Value("method"), "flickr.auth.getToken") << c.Name;
    }
}

TEST_F(Authorisation, FailingFrobEndsTheDialogueBeforeAnyMessage)
{
    FlickrClient wrongKey("ffffffffffffffffffffffffffffffff", Secret, m_service.BaseUrl());
    RecordingWindow window;
    try {
        // A getFrob failure is passed on to the caller, while a getToken failure is turned into an
        // empty token. With no frob there is no address to open, so the window must stay
        // untouched.
        SignInWithFrob(wrongKey, window);
        FAIL() << "no error";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Code, 100);
        EXPECT_NE(error.Message.find("Flickr call error in TAuth:"), std::string::npos);
    }
    EXPECT_TRUE(window.Events.empty());
}

TEST_F(Authorisation, LoginPageRefusesWhatItCannotTrust)
{
    const std::string frob = m_flickr.Auth().GetFrob();
    const std::string good = m_flickr.Auth().LoginUrl("read", frob);
    FlickrClient otherSecret(Key, "0000000000000000", m_service.BaseUrl());
    FlickrClient otherKey("ffffffffffffffffffffffffffffffff", Secret, m_service.BaseUrl());
    // Every address here differs from the good one in a single respect. The last two are signed
    // with the right secret, so a valid signature alone must not be enough.
    const std::string refused[] = {
        otherSecret.Auth().LoginUrl("read", frob), // bad signature
        otherKey.Auth().LoginUrl("read", frob),    // unknown key
        m_flickr.Auth().LoginUrl("read", "72157-never-issued"),
        m_flickr.Auth().LoginUrl("admin", frob),
    };
    for (const std::string& address : refused) {
        try {
            HttpSend(address + "&confirm=1", HttpVerb::Get);
            // ADD_FAILURE lets the loop go on to the remaining addresses, where FAIL would leave
            // the test at once.
            ADD_FAILURE() << "accepted " << address;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Status, 400) << address;
        }
    }
    // Nothing was granted on the way.
    EXPECT_THROW(m_flickr.Auth().GetToken(frob), FlickrAuthError);
    // The same frob is granted now, which shows that neither the refused addresses nor the early
    // getToken used it up.
    HttpSend(good + "&confirm=1", HttpVerb::Get);
    EXPECT_NO_THROW(m_flickr.Auth().GetToken(frob));
}

} // namespace
