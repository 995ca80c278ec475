// The window's buttons reach the scan run with the window's own data folder and sign-in: a run
// against the stand-in service from the real window.
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "QtPrinting.h"
#include "RunWindowTest.h"
#include "tests/support/OpenRecorder.h"
#include "tests/support/FileMode.h"

namespace {

namespace fs = std::filesystem;

class ScanWiringTest : public RunWindowTest {
protected:
    ScanWiringTest() : RunWindowTest(5)
    {
        m_album->SetComments(5, {"AWARD-A for you", "nice"});
        m_album->SetComments(4, {"AWARD-A", "AWARD-A again"});
        m_token = m_auth->IssueToken();
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_token + "\r\n");
    }

    void SetUp() override
    {
        OpenWindow(base::SignInMethod::Frob);
        ASSERT_TRUE(Button("startButton")->isEnabled());
        ASSERT_EQ(m_mainWindow->UserId(), UserId);
    }

    int CommentCalls() const { return Calls("flickr.photos.comments.getList"); }
    std::string Label(const char* name) const { return Control<QLabel>(*m_mainWindow, name)->text().toStdString(); }

    std::string m_token;
    OpenRecorder m_recorder;
};

TEST_F(ScanWiringTest, StartScansTheAlbumAndExportRebuildsTheReport)
{
    fs::permissions(m_data.File("User.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    Press("startButton");

    EXPECT_TRUE(m_boxes.Messages.empty());
    EXPECT_TRUE(m_boxes.Errors.empty());
    EXPECT_EQ(Status(), "Done");
    EXPECT_TRUE(Button("startButton")->isEnabled());
    EXPECT_FALSE(Button("stopButton")->isEnabled());
    EXPECT_TRUE(Button("exportButton")->isEnabled());
    EXPECT_EQ(CommentCalls(), 5);
    EXPECT_EQ(Label("photoTotalLabel"), "5");
    EXPECT_EQ(Label("commentTotalLabel"), "4");
    EXPECT_EQ(Label("awardTotalLabel"), "3");
    EXPECT_EQ(m_mainWindow->PhotosToCheck(), 5); // the album holds fewer photos than asked for

    // The run rewrote User.dat through the window, owner-only.
    EXPECT_EQ(m_data.Read("User.dat"), "UserID=" + UserId + "\r\nToken=" + m_token + "\r\n");
    EXPECT_EQ(FileMode(m_data.File("User.dat")), 0600u);

    // The newest photo's one award is a last chance, the next one's two a second chance.
    const std::string page = m_data.Read("html/results.html");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n")) << page;
    EXPECT_NE(page.find("  <tbody>\r\n    <tr>\r\n"), std::string::npos);
    const std::string lastChance = "        <img alt=\"\" src=\"purple.gif\"> Group A = 1 (3 / 2 / 1)<br>\r\n";
    const std::string secondChance = "        <img alt=\"\" src=\"yellow.gif\"> Group A = 2 (3 / 2 / 1)<br>\r\n";
    EXPECT_NE(page.find(lastChance), std::string::npos);
    EXPECT_NE(page.find(secondChance), std::string::npos);
    EXPECT_NE(page.find("\r\nGroup A = 3 Awards / 2 photos<br>\r\n"), std::string::npos);
    const std::string report = "file://" + m_data.File("html/results.html") + "\n";
    EXPECT_EQ(m_recorder.Opened(1), report);

    Control<QCheckBox>(*m_mainWindow, "secondChanceFilter")->setChecked(false);
    Press("exportButton");
    EXPECT_EQ(Status(), "Report rebuilt");
    EXPECT_EQ(m_data.Read("html/results.html").find(secondChance), std::string::npos);
    EXPECT_NE(m_data.Read("html/results.html").find(lastChance), std::string::npos);
    EXPECT_EQ(m_recorder.Opened(2), report + report);
}

TEST_F(ScanWiringTest, ErrorOfTheRunIsShownAndStartComesBack)
{
    // The token check fails, which the run does not catch.
    m_data.Write("User.dat", std::string("UserID=") + UserId + "\r\nToken=721-never-issued\r\n");
    m_mainWindow->loadStartupDataOrQuit();

    Press("startButton");
    Press("startButton"); // and the button still works

    ASSERT_EQ(m_boxes.Errors.size(), 2u);
    EXPECT_EQ(m_boxes.Errors[0], m_boxes.Errors[1]);
    EXPECT_NE(m_boxes.Errors[0].find("98 - Invalid auth token"), std::string::npos) << m_boxes.Errors[0];
    EXPECT_EQ(m_boxes.Errors[0].find("721-never-issued"), std::string::npos) << m_boxes.Errors[0];
    EXPECT_TRUE(Button("startButton")->isEnabled());
    EXPECT_FALSE(Button("stopButton")->isEnabled());
    EXPECT_FALSE(Button("exportButton")->isEnabled());
    EXPECT_EQ(CommentCalls(), 0);
}

// Closing the window while a run is under way ends the run at once, without writing or opening
// a report, and the program's event loop ends.
class ClosingDuringARun : public ScanWiringTest {
protected:
    // Presses Start inside the program's event loop and closes the window as soon as due says
    // so; returns what the event loop ended with.
    int RunClosingWhen(const std::function<bool()>& due)
    {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (m_mainWindow->isVisible() && due())
                m_mainWindow->close();
        });
        watch.start(0);
        // Ends the loop should the program not exit by itself, so the test fails instead of hanging.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(60000);
        QTimer::singleShot(0, m_mainWindow.get(), [this] { Press("startButton"); });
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
        EXPECT_FALSE(Button("exportButton")->isEnabled());
        // Nothing starts any more.
        const size_t before = m_service.Requests().size();
        Button("startButton")->click();
        EXPECT_EQ(m_service.Requests().size(), before);
    }
};

TEST_F(ClosingDuringARun, WhileThePhotosAreRead)
{
    // The third photo's reply is held, so the run is still among the photos when the window closes.
    m_service.InjectFault("flickr.photos.comments.getList", 3, standin::StandInFault::Delay(30000));
    EXPECT_EQ(RunClosingWhen([this] { return CommentCalls() >= 2; }), 0);
    EXPECT_GE(CommentCalls(), 2);
    EXPECT_LE(CommentCalls(), 3);
    ExpectNothingWrittenOrOpened();
}

TEST_F(ClosingDuringARun, WhileARequestIsUnderWay)
{
    // Held longer than the test would wait: the request is abandoned, not waited out.
    m_service.InjectFault("flickr.photos.comments.getList", 2, standin::StandInFault::Delay(30000));
    // Closed once the first photo's counts are shown: none follow, the second photo's reply never came.
    EXPECT_EQ(RunClosingWhen([this] { return CommentCalls() == 2 && Label("commentTotalLabel") == "2"; }), 0);
    EXPECT_EQ(CommentCalls(), 2);
    EXPECT_EQ(Label("commentTotalLabel"), "2");
    ExpectNothingWrittenOrOpened();
}

} // namespace
