// A run that signs in with OAuth: through the browser when it has no token, with the saved token
// checked once otherwise, and every call then signed in a way the stand-in service verifies.
#include <gtest/gtest.h>

#include "base/Translation.h"
#include "flickr/OAuthEndpoints.h"
#include "net/Http.h"
#include "standin/StandInAlbum.h"
#include "tests/support/GrantingWindow.h"
#include "ScanTestSupport.h"

namespace {

// The window is the user's browser too: it grants access on the authorize page.
class OAuthRunTest : public RunTest<GrantingWindow> {
protected:
    OAuthRunTest() : RunTest(base::SignInMethod::OAuth)
    {
        m_window.PhotosToCheckValue = 3;
        auto album = std::make_shared<standin::StandInAlbum>(UserId, 3);
        album->SetComments(3, {"GoldAward for you", "GoldAward again"});
        album->SetComments(1, {"GoldAward"});
        standin::InstallAlbum(m_service, album, m_auth);
    }

    std::vector<standin::StandInRequest> RestCalls() const { return m_service.RequestsTo("/services/rest/"); }
    size_t OAuthEndpointCalls() const { return m_service.RequestsTo("/services/oauth/").size(); }
};

TEST_F(OAuthRunTest, AlbumRunSignsInByBrowserAndSignsEveryCall)
{
    m_run.StartScan();

    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(m_run.AwardTotal(), 3);
    EXPECT_EQ(m_window.Messages.size(), 1u); // the first message only: nothing was typed
    EXPECT_EQ(std::count(m_window.Events.begin(), m_window.Events.end(), "code?"), 0);
    const flickr::OAuthToken& saved = m_signIns.OAuth;
    ASSERT_FALSE(saved.Token.empty());
    EXPECT_FALSE(saved.Secret.empty());
    EXPECT_EQ(m_signIns.Saves, 1);
    EXPECT_EQ(m_signIns.Frob, ""); // the frob exchange's, which an OAuth run leaves alone

    const auto calls = RestCalls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0].Params.Value("method"), "flickr.test.login");
    for (const auto& call : calls) {
        // Accepted by the stand-in, which checks the signature, nonce, timestamp and token.
        EXPECT_EQ(call.Params.Value("oauth_token"), saved.Token) << call.Target;
        EXPECT_TRUE(call.Params.Has("oauth_signature")) << call.Target;
        EXPECT_FALSE(call.Params.Has("api_sig") || call.Params.Has("auth_token")) << call.Target;
        EXPECT_EQ(call.Verb, "GET"); // every parameter in the query, as Flickr's own example
        EXPECT_EQ(call.Body, "");
        EXPECT_TRUE(call.Target.starts_with(
            "/services/rest/?method=" + flickr::OAuthEncode(call.Params.Value("method")) + "&api_key=" + ApiKey + "&"))
            << call.Target;
    }
    // The same pauses as ever: one after each call.
    EXPECT_EQ(m_sleeps.Waits.size(), calls.size());
}

TEST_F(OAuthRunTest, SavedTokenIsCheckedOnceAndNeedsNoBrowser)
{
    const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
    m_signIns.OAuth = {token, secret};
    m_run.StartScan();

    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_TRUE(m_window.Messages.empty());
    ASSERT_EQ(m_window.Opened.size(), 1u); // the report only
    EXPECT_TRUE(m_window.Opened[0].starts_with("file://")) << m_window.Opened[0];
    EXPECT_EQ(OAuthEndpointCalls(), 0u);
    EXPECT_EQ(Calls("flickr.test.login").size(), 1u);
    EXPECT_EQ(m_signIns.Saves, 1);
}

TEST_F(OAuthRunTest, RejectedSavedTokenForgottenNextStartSignsIn)
{
    const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
    m_auth->OAuth().Revoke(token);
    m_signIns.OAuth = {token, secret};
    try {
        m_run.StartScan();
        FAIL() << "no error";
    } catch (const flickr::OAuthError& error) {
        EXPECT_EQ(error.Message, "Flickr no longer accepts the saved sign-in.\r\n"
                                 "Quillmark will ask you to sign in with Flickr again when you next press Start.");
    }
    EXPECT_EQ(m_signIns.Forgets, 1);
    EXPECT_TRUE(m_signIns.OAuth.Token.empty());
    EXPECT_EQ(m_signIns.Saves, 0);
    EXPECT_TRUE(Calls("flickr.photos.search").empty());
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);

    m_run.StartScan();
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_FALSE(m_signIns.OAuth.Token.empty());
    EXPECT_NE(m_signIns.OAuth.Token, token);
    EXPECT_EQ(m_signIns.Saves, 1);
}

// Only Flickr's verdict on the token forgets it; any other failure of the check is tried again like
// other calls, and if it lasts the run ends with a message and the token stays.
TEST_F(OAuthRunTest, SavedTokenForgottenOnlyWhenFlickrRefusesIt)
{
    using standin::StandInFault;
    const std::string rejected = "Flickr no longer accepts the saved sign-in.\r\n"
                                 "Quillmark will ask you to sign in with Flickr again when you next press Start.";
    const std::string unconfirmed = "Flickr could not confirm the saved sign-in:\r\nThe service at <stand-in> "
                                    "answered 401 Unauthorized\r\nThe sign-in is kept: press Start to try again.";
    const struct {
        const char* Name;
        StandInFault Fault;
        int FaultedCalls;
        int Checks;        // flickr.test.login calls
        std::string Error; // the start of the message that ends the run; "" for a run that is done
        bool Forgotten;
    } cases[] = {
        {"error 98", StandInFault::InvalidToken(), 1, 1, rejected, true},
        {"error 99", StandInFault::NoReadPermission(), 1, 1, rejected, true},
        {"token_rejected", StandInFault::OAuthProblem("token_rejected"), 1, 1, rejected, true},
        {"token_revoked", StandInFault::OAuthProblem("token_revoked"), 1, 1, rejected, true},
        {"token_expired", StandInFault::OAuthProblem("token_expired"), 1, 1, rejected, true},
        {"permission_denied", StandInFault::OAuthProblem("permission_denied"), 1, 1, rejected, true},
        {"a wrong clock, lasting", StandInFault::OAuthProblem("timestamp_refused"), 6, 6, unconfirmed, false},
        {"401 naming no problem, lasting", StandInFault::HttpStatus(401), 6, 6, unconfirmed, false},
        {"500 once", StandInFault::HttpStatus(500), 1, 2, "", false},
        {"connection closed twice", StandInFault::CloseBefore(), 2, 3, "", false},
        {"error 105 twice", StandInFault::Unavailable(), 2, 3, "", false},
        {"503 for good", StandInFault::HttpStatus(503), 100, 9, "Flickr keeps asking Quillmark to slow down", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        standin::StandInService service;
        standin::InstallAuth(service, m_auth);
        standin::InstallAlbum(service, std::make_shared<standin::StandInAlbum>(UserId, 3), m_auth);
        standin::InstallGroups(service, std::make_shared<standin::StandInGroups>(UserId), m_auth);
        for (int call = 1; call <= c.FaultedCalls; ++call)
            service.InjectFault("flickr.test.login", call, c.Fault);
        base::Settings settings = StandInRunSettings(service.BaseUrl(), base::SignInMethod::OAuth);
        RecordingWindow window;
        window.UserIdText = UserId;
        RecordingSignInStore SignIns;
        const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
        SignIns.OAuth = {token, secret};
        scan::ScanRun run(window, m_groups, settings, m_dataFolder, SignIns);

        std::string error;
        try {
            run.StartScan();
        } catch (const base::Error& e) {
            error = e.Message;
        }
        const std::string host = "127.0.0.1:" + std::to_string(service.Port());
        if (const size_t at = error.find(host); at != std::string::npos)
            error.replace(at, host.size(), "<stand-in>");

        EXPECT_TRUE(error.starts_with(c.Error) && (error.empty() == c.Error.empty())) << error;
        EXPECT_EQ(SignIns.Forgets, c.Forgotten ? 1 : 0);
        EXPECT_EQ(SignIns.OAuth.Token.empty(), c.Forgotten);
        EXPECT_EQ(SignIns.Saves, c.Error.empty() ? 1 : 0);
        EXPECT_EQ(window.Status == "Done", c.Error.empty()) << window.Status;
        EXPECT_EQ(RequestsOf(service, "flickr.test.login").size(), static_cast<size_t>(c.Checks));
        EXPECT_TRUE(window.StartEnabled);
    }
}

TEST_F(OAuthRunTest, CancelledSignInLeavesUnsignedSavesNothing)
{
    m_window.OnWaitForSignIn = [] { return scan::SignInWaitEnd::Cancelled; };
    m_run.StartScan();

    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_TRUE(m_signIns.OAuth.Token.empty());
    EXPECT_EQ(m_signIns.Saves, 0);
    EXPECT_TRUE(Calls("flickr.test.login").empty());
    // Without a token nothing is signed: no empty auth_token, no api_sig.
    for (const auto& call : RestCalls()) {
        EXPECT_EQ(call.Params.List.front().first, "method") << call.Target;
        for (const char* name : {"oauth_token", "oauth_signature", "auth_token", "api_sig"}) {
            EXPECT_FALSE(call.Params.Has(name)) << call.Target;
        }
    }
}

// Nothing listens where Flickr should be: the run says so once, with the cause in the window's
// language, and ends at once, neither asking the user to sign in nor trying again.
TEST_F(OAuthRunTest, UnreachableServiceEndsRunWithItsCause)
{
    m_settings.ServiceBaseUrl = "http://127.0.0.1:1/services/rest/";
    m_settings.OAuthBaseUrl = "http://127.0.0.1:1/services/oauth/";
    for (const auto& [language, text] : {std::pair{"", "Flickr could not be reached: connection refused"},
                                         std::pair{"it", "Impossibile raggiungere Flickr: connessione rifiutata"}}) {
        SCOPED_TRACE(language);
        if (*language) {
            ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_FOLDER, language), std::nullopt);
        }
        m_window.Messages.clear();
        m_run.StartScan();
        EXPECT_EQ(m_window.Messages, std::vector<std::string>{text});
        EXPECT_EQ(m_window.Status, text);
        EXPECT_TRUE(m_window.Opened.empty());
        EXPECT_TRUE(m_sleeps.Waits.empty()); // no attempt again
        EXPECT_TRUE(m_window.StartEnabled);
        EXPECT_FALSE(m_window.StopEnabled);
    }
    base::UnloadTranslation();
}

// The sign-in's error box in the window's language, the service's answer line included.
TEST_F(OAuthRunTest, AFailedSignInStepIsToldInTheWindowsLanguage)
{
    ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_FOLDER, "it"), std::nullopt);
    m_settings.SharedSecret = "0000000000000000";
    m_run.StartScan();
    base::UnloadTranslation();
    ASSERT_FALSE(m_window.Messages.empty());
    EXPECT_EQ(m_window.Messages[0],
              "L'accesso a Flickr non \u00e8 riuscito durante la richiesta di un token di richiesta.\r\n"
              "Il servizio su 127.0.0.1:" +
                  std::to_string(m_service.Port()) +
                  " ha risposto 401 Unauthorized\r\nMotivo indicato da Flickr: signature_invalid");
}

// A run with a saved sign-in puts the signed-in account's id into an empty user id field, and
// leaves an id the user typed alone.
TEST_F(OAuthRunTest, ASignedInRunFillsAnEmptyUserId)
{
    const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
    for (const auto& [typed, shown] : {std::pair{"", UserId}, std::pair{scan::PlaceholderUserId, UserId},
                                       std::pair{"87654321@N01", "87654321@N01"}}) {
        SCOPED_TRACE(typed);
        m_signIns.OAuth = {token, secret};
        m_window.UserIdText = typed;
        m_window.PhotoAddressText =
            "https://www.flickr.com/photos/someone/" + std::string(standin::StandInAlbum(UserId, 3).Photo(3).Id);
        m_run.StartScan();
        EXPECT_EQ(m_window.Status, "Done");
        EXPECT_EQ(m_window.UserIdText, shown);
    }
}

TEST_F(OAuthRunTest, UnrecognisedChoiceOfSignInOnlySaysSo)
{
    m_settings.SignIn = base::SignInMethod::Unrecognised;
    m_window.StartEnabled = true;
    m_run.StartScan();

    EXPECT_EQ(m_window.Messages,
              std::vector<std::string>{"QUILLMARK_AUTH must be \"oauth\" or \"frob\", or not set.\r\n"
                                       "Set it to one of them, or remove it, then start Quillmark "
                                       "again."});
    EXPECT_EQ(m_window.Events.size(), 1u);
    EXPECT_TRUE(m_service.Requests().empty());
}

} // namespace
