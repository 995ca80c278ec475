// The window's buttons reach the scan run with the window's own data folder, token and
// User.dat writer: a run against the stand-in service from the real window.
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "QtPrinting.h"
#include "tests/support/OpenRecorder.h"
#include "tests/support/TempFolder.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/Sleep.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInService.h"
#include "tests/app/RunDataFolder.h"
#include "tests/support/WindowControls.h"

namespace {

namespace fs = std::filesystem;

const std::string ApiKey = "0123456789abcdef0123456789abcdef";
const std::string SharedSecret = "fedcba9876543210";
const std::string UserId = "12345678@N90";

class ScanWiringTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousSleep = base::SetSleepFunction([](unsigned) {});

        auto album = std::make_shared<standin::StandInAlbum>(UserId, 5);
        album->SetComments(5, {"AWARD-A for you", "nice"});
        album->SetComments(4, {"AWARD-A", "AWARD-A again"});
        m_auth = std::make_shared<standin::StandInAuth>(ApiKey, SharedSecret);
        standin::InstallAuth(m_service, m_auth);
        standin::InstallAlbum(m_service, album, m_auth);

        WriteRunDataFolder(m_data);
        m_token = m_auth->IssueToken();
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_token + "\r\n");

        base::Settings settings;
        settings.ApiKey = ApiKey;
        settings.SharedSecret = SharedSecret;
        settings.ServiceBaseUrl = m_service.BaseUrl();
        settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
        m_mainWindow = std::make_unique<app::MainWindow>(settings, m_data.Folder());
        StopStartupTimers(*m_mainWindow);
        m_mainWindow->setMessageDisplay([this](const std::string& text) { m_messages.push_back(text); });
        m_mainWindow->show();
        m_mainWindow->loadStartupData();
        ASSERT_TRUE(Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled());
        ASSERT_EQ(m_mainWindow->UserId(), UserId);
    }

    void TearDown() override
    {
        base::SetSleepFunction(m_previousSleep);
    }

    int CommentCalls() const
    {
        int calls = 0;
        for (const auto& request : m_service.Requests())
            calls += request.Params.Value("method") == "flickr.photos.comments.getList";
        return calls;
    }

    standin::StandInService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth;
    std::string m_token;
    TempFolder m_data;
    OpenRecorder m_recorder;
    base::SleepFunction m_previousSleep;
    std::unique_ptr<app::MainWindow> m_mainWindow;
    std::vector<std::string> m_messages;
};

TEST_F(ScanWiringTest, StartScansTheAlbumAndExportRebuildsTheReport)
{
    fs::permissions(m_data.File("User.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);

    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*m_mainWindow, "stopButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "exportButton")->isEnabled());
    EXPECT_EQ(CommentCalls(), 5);
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "photoTotalLabel")->text(), QStringLiteral("5"));
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "awardTotalLabel")->text(), QStringLiteral("3"));
    EXPECT_EQ(m_mainWindow->PhotosToCheck(), 5);  // the album holds fewer photos than asked for

    // The run rewrote User.dat through the window, owner-only.
    EXPECT_EQ(m_data.Read("User.dat"), "UserID=" + UserId + "\r\nToken=" + m_token + "\r\n");
    struct stat info {};
    ASSERT_EQ(stat(m_data.File("User.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string report = "file://" + m_data.File("html/results.html");
    EXPECT_TRUE(fs::exists(m_data.File("html/results.html")));
    EXPECT_EQ(m_recorder.Opened(1), report + "\n");

    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "exportButton"), Qt::LeftButton);
    EXPECT_EQ(Control<QStatusBar>(*m_mainWindow, "statusBar")->currentMessage(), QStringLiteral("Export terminated"));
    EXPECT_EQ(m_recorder.Opened(2), report + "\n" + report + "\n");
}

TEST_F(ScanWiringTest, ErrorOfTheRunIsShownAndStartComesBack)
{
    auto* application = qobject_cast<app::Application*>(QCoreApplication::instance());
    const auto previous = application->ErrorDisplay;
    std::vector<std::string> errors;
    application->ErrorDisplay = [&](const std::string& text) { errors.push_back(text); };
    // The token check fails, which the run does not catch.
    m_data.Write("User.dat", std::string("UserID=") + UserId + "\r\nToken=721-never-issued\r\n");
    m_mainWindow->loadStartupData();

    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);  // and the button still works
    application->ErrorDisplay = previous;

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], errors[1]);
    EXPECT_NE(errors[0].find("98 - Invalid auth token"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find(m_mainWindow->authToken()), std::string::npos) << errors[0];
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*m_mainWindow, "stopButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*m_mainWindow, "exportButton")->isEnabled());
    EXPECT_EQ(CommentCalls(), 0);
}

TEST_F(ScanWiringTest, StopEndsTheRunAfterThePhotoAndReportsWhatWasDone)
{
    QPushButton* stop = Control<QPushButton>(*m_mainWindow, "stopButton");
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (CommentCalls() == 2 && stop->isEnabled())
            QTest::mouseClick(stop, Qt::LeftButton);
    });
    watch.start(0);
    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);
    watch.stop();

    EXPECT_EQ(CommentCalls(), 2);
    EXPECT_EQ(Control<QStatusBar>(*m_mainWindow, "statusBar")->currentMessage(), QStringLiteral("Done"));
    EXPECT_EQ(m_recorder.Opened(1), "file://" + m_data.File("html/results.html") + "\n");
    // A stopped run leaves the window as it was: the next run starts.
    QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton);
    EXPECT_EQ(CommentCalls(), 7);
}

// Closing the window while a run is under way ends the run at its next look at Stop, without
// writing or opening a report, and the program's event loop ends.
class ClosingDuringARun : public ScanWiringTest {
protected:
    int Calls(const std::string& method) const
    {
        int count = 0;
        for (const auto& request : m_service.Requests())
            count += request.Params.Value("method") == method;
        return count;
    }

    // Presses Start inside the program's event loop and closes the window as soon as the second
    // request of method has come in; returns what the event loop ended with.
    int RunClosingAtTheSecond(const std::string& method)
    {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (m_mainWindow->isVisible() && Calls(method) == 2)
                m_mainWindow->close();
        });
        watch.start(0);
        // Ends the loop should the program not exit by itself, so the test fails instead of hanging.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(60000);
        QTimer::singleShot(0, m_mainWindow.get(),
                           [this] { QTest::mouseClick(Control<QPushButton>(*m_mainWindow, "startButton"), Qt::LeftButton); });
        return QCoreApplication::exec();
    }

    void ExpectNothingWrittenOrOpened()
    {
        EXPECT_FALSE(m_mainWindow->isVisible());
        EXPECT_FALSE(fs::exists(m_data.File("html/results.html")));
        // An address opened now comes after any the run opened, so it is the only one.
        const std::string known = "https://www.flickr.com/known/";
        ASSERT_TRUE(m_mainWindow->OpenAddress(known));
        EXPECT_EQ(m_recorder.Opened(1), known + "\n");
        EXPECT_FALSE(Control<QPushButton>(*m_mainWindow, "exportButton")->isEnabled());
        // Nothing starts any more.
        const size_t before = m_service.Requests().size();
        Control<QPushButton>(*m_mainWindow, "startButton")->click();
        EXPECT_EQ(m_service.Requests().size(), before);
    }
};

TEST_F(ClosingDuringARun, WhileThePhotosAreRead)
{
    EXPECT_EQ(RunClosingAtTheSecond("flickr.photos.comments.getList"), 0);
    EXPECT_EQ(CommentCalls(), 2);  // the photo under way is finished, then the run looks at Stop
    EXPECT_EQ(Calls("flickr.photos.getInfo"), 0);
    ExpectNothingWrittenOrOpened();
}

TEST_F(ClosingDuringARun, WhileTheReportIsMade)
{
    EXPECT_EQ(RunClosingAtTheSecond("flickr.photos.getInfo"), 0);
    EXPECT_EQ(CommentCalls(), 5);
    EXPECT_EQ(Calls("flickr.photos.getInfo"), 2);
    ExpectNothingWrittenOrOpened();
}

} // namespace
