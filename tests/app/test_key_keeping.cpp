// The typed-in key: kept in the keyring when a Secret Service answers on the test's own bus, in
// an owner-only file of the data folder otherwise; and the "Flickr key" box over the real window,
// which checks the pair with the stand-in before keeping it. Every test runs on a private bus
// (private_bus.sh); the Keyring tests with gnome-keyring answering there.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/KeyDialog.h"
#include "app/KeyKeeper.h"
#include "RunWindowTest.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string OtherKey = "00112233445566778899aabbccddeeff";
const std::string OtherSecret = "0011223344556677";

template <class Done>
void TurnEventsUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

app::KeptKey LoadNow(app::KeyKeeper& keeper)
{
    std::optional<app::KeptKey> kept;
    keeper.Load([&](const app::KeptKey& found) { kept = found; });
    TurnEventsUntil([&] { return kept.has_value(); });
    return *kept;
}

app::KeyPlace SaveNow(app::KeyKeeper& keeper, const app::ApiKeyPair& pair)
{
    std::optional<app::KeyPlace> place;
    keeper.Save(pair, [&](app::KeyPlace where) { place = where; });
    TurnEventsUntil([&] { return place.has_value(); });
    return *place;
}

void ForgetNow(app::KeyKeeper& keeper)
{
    bool done = false;
    keeper.Forget([&] { done = true; });
    TurnEventsUntil([&] { return done; });
}

void ExpectPair(const std::optional<app::ApiKeyPair>& pair, const std::string& key, const std::string& secret)
{
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->Key, key);
    EXPECT_EQ(pair->Secret, secret);
}

TEST(KeyringKeeping, SavedLoadedAndForgotten)
{
    ASSERT_STREQ(std::getenv("QUILLMARK_TEST_KEYRING"), "1") << "runs with a Secret Service on a private bus";
    TempFolder data;
    // A pair kept in the file before a keyring answered.
    app::WriteApiKeyFile(data.File(app::ApiKeyFileName), {OtherKey, OtherSecret});
    app::KeyKeeper keeper(data.Folder(), nullptr);
    app::KeptKey kept = LoadNow(keeper);
    EXPECT_TRUE(kept.KeyringAnswers);
    EXPECT_EQ(kept.Place, app::KeyPlace::File);

    EXPECT_EQ(SaveNow(keeper, {StandInApiKey, StandInSharedSecret}), app::KeyPlace::Keyring);
    EXPECT_FALSE(std::filesystem::exists(data.File(app::ApiKeyFileName)));
    app::KeyKeeper later(data.Folder(), nullptr);
    kept = LoadNow(later);
    EXPECT_EQ(kept.Place, app::KeyPlace::Keyring);
    ExpectPair(kept.Pair, StandInApiKey, StandInSharedSecret);

    ForgetNow(later);
    kept = LoadNow(later);
    EXPECT_TRUE(kept.KeyringAnswers);
    EXPECT_EQ(kept.Place, app::KeyPlace::Nowhere);
    EXPECT_FALSE(kept.Pair);
}

TEST(FileKeeping, NoKeyringKeepsAnOwnerOnlyFile)
{
    TempFolder data;
    const std::string file = data.File(app::ApiKeyFileName);
    app::KeyKeeper keeper(data.Folder(), nullptr);
    app::KeptKey kept = LoadNow(keeper);
    EXPECT_FALSE(kept.KeyringAnswers);
    EXPECT_EQ(kept.Place, app::KeyPlace::Nowhere);

    EXPECT_EQ(SaveNow(keeper, {OtherKey, OtherSecret}), app::KeyPlace::File);
    EXPECT_EQ(SaveNow(keeper, {StandInApiKey, StandInSharedSecret}), app::KeyPlace::File);
    EXPECT_EQ(data.Read(app::ApiKeyFileName),
              std::string("ApiKey=") + StandInApiKey + "\r\nSharedSecret=" + StandInSharedSecret + "\r\n");
    EXPECT_EQ(FileMode(file), 0600u);
    kept = LoadNow(keeper);
    EXPECT_EQ(kept.Place, app::KeyPlace::File);
    ExpectPair(kept.Pair, StandInApiKey, StandInSharedSecret);

    ForgetNow(keeper);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(LoadNow(keeper).Pair);

    // A file that lacks the secret holds no key.
    data.Write(app::ApiKeyFileName, "ApiKey=" + OtherKey + "\r\n");
    EXPECT_FALSE(app::ReadApiKeyFile(file));
}

// The window without a key from the environment, over a user signed in with the frob exchange.
class KeyBoxTest : public RunWindowTest {
protected:
    KeyBoxTest() : RunWindowTest(3)
    {
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
    }

    void OpenWindowWithKey(const std::string& key, const std::string& secret)
    {
        base::Settings settings = StandInRunSettings(m_service.BaseUrl(), base::SignInMethod::Frob);
        settings.ApiKey = key;
        settings.SharedSecret = secret;
        m_mainWindow = StartedWindow(settings, m_data.Folder());
    }

    // The box Start or the key button opened, once it is there.
    app::KeyDialog* Box() const
    {
        app::KeyDialog* box = nullptr;
        TurnEventsUntil([&] { return (box = m_mainWindow->findChild<app::KeyDialog*>()) != nullptr; });
        return box;
    }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }

    // Types the pair and presses Return, then waits for the box's check and keeping to end.
    static void TypeAndReturn(app::KeyDialog* box, const std::string& key, const std::string& secret)
    {
        auto* keyEdit = Control<QLineEdit>(*box, "keyEdit");
        keyEdit->setText(QString::fromStdString(key));
        Control<QLineEdit>(*box, "secretEdit")->setText(QString::fromStdString(secret));
        QPointer<app::KeyDialog> open(box);
        QTest::keyClick(keyEdit, Qt::Key_Return);
        TurnEventsUntil(
            [&] { return !open || !open->isVisible() || Control<QPushButton>(*box, "saveButton")->isEnabled(); });
    }

    // Every request of the run (the box's checks aside) carried this key.
    void ExpectEveryRequestWithKey(const std::string& key) const
    {
        ASSERT_FALSE(m_service.Requests().empty());
        for (const auto& request : m_service.Requests()) {
            const std::string method = request.Params.Value("method");
            if (method != "flickr.test.echo" && request.Params.Has("api_key")) {
                EXPECT_EQ(request.Params.Value("api_key"), key) << method;
            }
        }
    }
};

TEST_F(KeyBoxTest, StartAsksForTheKeyChecksItAndRunsOn)
{
    OpenWindowWithKey("", "");
    QTest::mouseClick(Button("startButton"), Qt::LeftButton);
    app::KeyDialog* box = Box();
    EXPECT_TRUE(box->isVisible());
    auto* keyEdit = Control<QLineEdit>(*box, "keyEdit");
    EXPECT_EQ(box->focusWidget(), keyEdit);
    QTest::keyClick(keyEdit, Qt::Key_Tab);
    EXPECT_EQ(box->focusWidget(), Control<QLineEdit>(*box, "secretEdit"));
    EXPECT_NE(Text(Control<QLabel>(*box, "keyPageLink")).find("https://www.flickr.com/services/apps/create/"),
              std::string::npos);
    TurnEventsUntil([&] { return Text(Control<QLabel>(*box, "placeLabel")).starts_with("No keyring answers"); });

    // Refused: the service's words, nothing kept, no run.
    TypeAndReturn(box, "not-a-key", StandInSharedSecret);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(Text(Control<QLabel>(*box, "problemLabel")), "Invalid API Key (Key has invalid format)");
    TypeAndReturn(box, StandInApiKey, "0000000000000000");
    EXPECT_EQ(Text(Control<QLabel>(*box, "problemLabel")), "Invalid signature");
    EXPECT_FALSE(std::filesystem::exists(m_data.File(app::ApiKeyFileName)));
    EXPECT_EQ(Calls("flickr.auth.checkToken"), 0);

    // Accepted: kept in the owner-only file, and the run Start began goes on with it.
    TypeAndReturn(box, StandInApiKey, StandInSharedSecret);
    WaitForWork(*m_mainWindow);
    EXPECT_EQ(Calls("flickr.test.echo"), 3);
    EXPECT_GT(Calls("flickr.auth.checkToken"), 0);
    ExpectEveryRequestWithKey(StandInApiKey);
    EXPECT_EQ(FileMode(m_data.File(app::ApiKeyFileName)), 0600u);
    EXPECT_TRUE(m_boxes.Errors.empty());
}

TEST_F(KeyBoxTest, KeptKeyRunsWithoutBoxGivenKeyWins)
{
    // Kept, with no key given: Start runs with the kept one.
    app::WriteApiKeyFile(m_data.File(app::ApiKeyFileName), {StandInApiKey, StandInSharedSecret});
    OpenWindowWithKey("", "");
    Press("startButton");
    TurnEventsUntil([&] { return !m_mainWindow->HasWorkUnderWay() && Calls("flickr.auth.checkToken") > 0; });
    EXPECT_EQ(m_mainWindow->findChild<app::KeyDialog*>(), nullptr);
    ExpectEveryRequestWithKey(StandInApiKey);

    // A key given by the environment wins over a kept one.
    app::WriteApiKeyFile(m_data.File(app::ApiKeyFileName), {OtherKey, OtherSecret});
    m_mainWindow.reset();
    OpenWindowWithKey(StandInApiKey, StandInSharedSecret);
    const int checksBefore = Calls("flickr.auth.checkToken");
    Press("startButton");
    EXPECT_EQ(m_mainWindow->findChild<app::KeyDialog*>(), nullptr);
    EXPECT_GT(Calls("flickr.auth.checkToken"), checksBefore);
    ExpectEveryRequestWithKey(StandInApiKey);
}

TEST_F(KeyBoxTest, KeyButtonShowsWhereKeptAndForgets)
{
    app::WriteApiKeyFile(m_data.File(app::ApiKeyFileName), {OtherKey, OtherSecret});
    OpenWindowWithKey(StandInApiKey, StandInSharedSecret);
    QTest::mouseClick(Button("keyButton"), Qt::LeftButton);
    app::KeyDialog* box = Box();
    auto* forget = Control<QPushButton>(*box, "forgetButton");
    TurnEventsUntil([&] { return forget->isEnabled(); });
    EXPECT_EQ(Text(Control<QLabel>(*box, "placeLabel")), "No keyring answers: the key is kept in " +
                                                             m_data.File(app::ApiKeyFileName) +
                                                             ", which only you can read.");
    EXPECT_EQ(Control<QLineEdit>(*box, "keyEdit")->text().toStdString(), OtherKey);
    EXPECT_NE(box->findChild<QLabel*>(QStringLiteral("environmentLabel")), nullptr);

    QTest::mouseClick(forget, Qt::LeftButton);
    TurnEventsUntil([&] { return box->Forgotten(); });
    EXPECT_FALSE(std::filesystem::exists(m_data.File(app::ApiKeyFileName)));
    EXPECT_TRUE(Control<QLineEdit>(*box, "keyEdit")->text().isEmpty());
}

} // namespace
