// The real window signing in with OAuth against the stand-in service: the browser (a script in
// place of xdg-open) grants access, the waiting box closes by itself, User.dat gains the OAuth
// lines; a token the service later rejects is removed from it again.
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/Sleep.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInService.h"
#include "tests/support/TempFolder.h"
#include "tests/app/RunDataFolder.h"
#include "tests/support/WindowControls.h"

namespace {

namespace fs = std::filesystem;

const std::string ApiKey = "0123456789abcdef0123456789abcdef";
const std::string SharedSecret = "fedcba9876543210";
const std::string UserId = "12345678@N90";
const std::string OldFile = "UserID=" + UserId + "\r\nToken=721-from-the-frob-exchange\r\n";

class OAuthWiringTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousSleep = base::SetSleepFunction([](unsigned) {});
        auto album = std::make_shared<standin::StandInAlbum>(UserId, 3);
        album->SetComments(3, {"AWARD-A"});
        standin::InstallAuth(m_service, m_auth);
        standin::InstallAlbum(m_service, album, m_auth);

        WriteRunDataFolder(m_data);
        m_data.Write("User.dat", OldFile);

        // The user's browser: it records the address and, on the authorize page, presses
        // "Authorize", following the service back to the callback.
        m_bin.Write("xdg-open", "#!/usr/bin/env python3\nimport sys, urllib.request\n"
                              "open('" + m_bin.File("opened") + "', 'a').write(sys.argv[1] + '\\n')\n"
                              "if '/authorize?' in sys.argv[1]:\n"
                              "    urllib.request.urlopen(sys.argv[1] + '&confirm=1', timeout=10).read()\n");
        fs::permissions(m_bin.File("xdg-open"), fs::perms::owner_all);
        m_previousPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (m_bin.Path.string() + ":" + m_previousPath).c_str(), 1);

        base::Settings settings;
        settings.ApiKey = ApiKey;
        settings.SharedSecret = SharedSecret;
        settings.ServiceBaseUrl = m_service.BaseUrl();
        settings.SignIn = base::SignInMethod::OAuth;
        settings.OAuthBaseUrl = m_service.BaseUrl() + "services/oauth/";
        settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
        m_mainWindow = std::make_unique<app::MainWindow>(settings, m_data.Folder());
        StopStartupTimers(*m_mainWindow);
        m_mainWindow->setMessageDisplay([this](const std::string& text) { m_messages.push_back(text); });
        m_mainWindow->show();
        m_mainWindow->loadStartupData();
    }

    void TearDown() override
    {
        setenv("PATH", m_previousPath.c_str(), 1);
        base::SetSleepFunction(m_previousSleep);
    }

    // Presses Start; the texts of the error boxes it led to.
    std::vector<std::string> ErrorsOfAStart()
    {
        auto* application = qobject_cast<app::Application*>(QCoreApplication::instance());
        const auto previous = application->ErrorDisplay;
        std::vector<std::string> errors;
        application->ErrorDisplay = [&](const std::string& text) { errors.push_back(text); };
        QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);
        application->ErrorDisplay = previous;
        return errors;
    }

    standin::StandInService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth = std::make_shared<standin::StandInAuth>(ApiKey, SharedSecret);
    TempFolder m_data;
    TempFolder m_bin;
    std::string m_previousPath;
    base::SleepFunction m_previousSleep;
    std::unique_ptr<app::MainWindow> m_mainWindow;
    std::vector<std::string> m_messages;
};

TEST_F(OAuthWiringTest, SignsInThroughTheBrowserWithoutTypingAndSavesBothLines)
{
    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);

    EXPECT_EQ(Control<QStatusBar>(*m_mainWindow, "statusBar")->currentMessage(), QStringLiteral("Done"));
    EXPECT_EQ(m_messages.size(), 1u);  // the first message; the waiting box closed by itself
    const std::string saved = m_data.Read("User.dat");
    ASSERT_TRUE(saved.starts_with(OldFile + "OAuthToken=")) << saved;
    EXPECT_NE(saved.find("\r\nOAuthTokenSecret="), std::string::npos) << saved;
    struct stat info {};
    ASSERT_EQ(stat(m_data.File("User.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string opened = m_bin.Read("opened");
    EXPECT_NE(opened.find(m_service.BaseUrl() + "services/oauth/authorize?oauth_token="), std::string::npos) << opened;

    // Later the user withdraws the access: the run ends saying so, and the lines go again.
    const std::string token = saved.substr(saved.find("OAuthToken=") + 11, saved.find("\r\nOAuthTokenSecret") -
                                                                               saved.find("OAuthToken=") - 11);
    m_auth->OAuth().Revoke(token);
    const std::vector<std::string> errors = ErrorsOfAStart();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Quillmark will ask you to sign in with Flickr again"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find(token), std::string::npos);
    EXPECT_EQ(m_data.Read("User.dat"), OldFile);
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled());
}

// A token saved by an earlier session and withdrawn since: the first Start of a new window
// already takes its lines out of User.dat, before anything else of this session is saved.
TEST_F(OAuthWiringTest, TokenWithdrawnBeforeThisSessionIsForgottenOnTheFirstStart)
{
    const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
    m_auth->OAuth().Revoke(token);
    m_data.Write("User.dat", OldFile + "OAuthToken=" + token + "\r\nOAuthTokenSecret=" + secret + "\r\n");
    m_mainWindow->loadStartupData();

    const std::vector<std::string> errors = ErrorsOfAStart();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Quillmark will ask you to sign in with Flickr again"), std::string::npos) << errors[0];
    EXPECT_EQ(m_data.Read("User.dat"), OldFile);
}

} // namespace
