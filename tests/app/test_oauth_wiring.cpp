// The real window signing in with OAuth against the stand-in service: the browser (a script in
// place of xdg-open) grants access, the waiting box closes by itself, User.dat gains the OAuth
// lines; a token the service later rejects is removed from it again.

#include "GrantingBrowser.h"
#include "RunWindowTest.h"
#include "tests/support/FileMode.h"

namespace {

namespace fs = std::filesystem;

const std::string OldFile = "UserID=12345678@N90\r\nToken=721-from-the-frob-exchange\r\n";

class OAuthWiringTest : public RunWindowTest {
protected:
    OAuthWiringTest() : RunWindowTest(3)
    {
        m_album->SetComments(3, {"AWARD-A"});
        m_data.Write("User.dat", OldFile);
        OpenWindow(base::SignInMethod::OAuth);
    }

    GrantingBrowser m_browser;
};

TEST_F(OAuthWiringTest, SignsInByBrowserNoTypingSavesBothLines)
{
    Press("startButton");

    EXPECT_EQ(Status(), "Done");
    EXPECT_EQ(m_boxes.Messages.size(), 1u); // the first message; the waiting box closed by itself
    const std::string saved = m_data.Read("User.dat");
    ASSERT_TRUE(saved.starts_with(OldFile + "OAuthToken=")) << saved;
    EXPECT_NE(saved.find("\r\nOAuthTokenSecret="), std::string::npos) << saved;
    EXPECT_EQ(FileMode(m_data.File("User.dat")), 0600u);
    const std::string opened = m_browser.Opened();
    EXPECT_NE(opened.find(m_service.BaseUrl() + "services/oauth/authorize?oauth_token="), std::string::npos) << opened;

    // Later the user withdraws the access: the run ends saying so, and the lines go again.
    const std::string token = saved.substr(saved.find("OAuthToken=") + 11,
                                           saved.find("\r\nOAuthTokenSecret") - saved.find("OAuthToken=") - 11);
    m_auth->OAuth().Revoke(token);
    Press("startButton");

    ASSERT_EQ(m_boxes.Errors.size(), 1u);
    EXPECT_NE(m_boxes.Errors[0].find("Quillmark will ask you to sign in with Flickr again"), std::string::npos)
        << m_boxes.Errors[0];
    EXPECT_EQ(m_boxes.Errors[0].find(token), std::string::npos);
    EXPECT_EQ(m_data.Read("User.dat"), OldFile);
    EXPECT_TRUE(Button("startButton")->isEnabled());
}

// A token saved by an earlier session and withdrawn since: the first Start of a new window
// already takes its lines out of User.dat, before anything else of this session is saved.
TEST_F(OAuthWiringTest, WithdrawnTokenIsForgottenOnFirstStart)
{
    const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
    m_auth->OAuth().Revoke(token);
    m_data.Write("User.dat", OldFile + "OAuthToken=" + token + "\r\nOAuthTokenSecret=" + secret + "\r\n");
    m_mainWindow->LoadStartupDataOrQuit();

    Press("startButton");

    ASSERT_EQ(m_boxes.Errors.size(), 1u);
    EXPECT_NE(m_boxes.Errors[0].find("Quillmark will ask you to sign in with Flickr again"), std::string::npos)
        << m_boxes.Errors[0];
    EXPECT_EQ(m_data.Read("User.dat"), OldFile);
}

} // namespace
