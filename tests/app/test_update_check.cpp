#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/UpdateCheck.h"
#include "net/Http.h"
#include "standin/StandInService.h"
#include "tests/support/PlainTextReply.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string Caption = "Quillmark - 1.4.6";
const std::string VersionPath = "/flickr/version.php";

class UpdateCheckTest : public testing::Test {
protected:
    std::string VersionUrl() const { return m_service.BaseUrl() + "flickr/version.php?software=Quillmark"; }

    standin::StandInService m_service;
};

// An update is expected whenever the reply's first line is not empty and differs from the
// caption's version, letter case aside. Versions are not ordered, so even an HTML page counts as
// an update.
TEST_F(UpdateCheckTest, FirstLineOfTheReplyDecides)
{
    const struct {
        std::string Caption;
        std::string Reply;
        bool Update;
    } cases[] = {
        {Caption, "1.4.6\r\n", false},
        {Caption, "1.4.6", false},
        {Caption, "1.4.7", true},
        {Caption, "1.4.5\n", true},             // older counts as different
        {Caption, "1.4.6 \r\n", true},          // compared whole, blanks included
        {Caption, "1.4.6\r\n1.4.7\r\n", false}, // only the first line counts
        {Caption, "1.4.7\r1.4.6", true},
        {Caption, "", false},              // empty reply: no update
        {Caption, "\r\n1.4.7\r\n", false}, // empty first line: no update
        {Caption, "<html><body>Not here</body></html>", true},
        {"Quillmark - 1.5.0-Beta", "1.5.0-bETA\n", false},                        // letter case does not matter
        {"Quillmark - 1.4.6 - beta", "1.4.6 - BETA", false},                      // after the first " - "
        {"Quillmark - 1.4.6.1234567890123456789", "1.4.6.12345678901234", false}, // 20 characters
    };
    // The last case holds because only 20 characters of the caption's version are compared:
    // "1.4.6." takes 6 and the next 14 digits fill the rest, which is exactly the reply.
    for (const auto& c : cases) {
        m_service.ServeGet(VersionPath, PlainText(c.Reply));
        EXPECT_EQ(app::IsUpdateAvailable(c.Caption, VersionUrl()), c.Update) << c.Caption << " / " << c.Reply;
    }
}

TEST_F(UpdateCheckTest, SendsOneGetWithTheProgramsUserAgent)
{
    m_service.ServeGet(VersionPath, PlainText("1.4.6\r\n"));

    app::IsUpdateAvailable(Caption, VersionUrl());

    const auto requests = m_service.Requests();
    // Stops the test here on a wrong count, since the checks below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Verb, "GET");
    EXPECT_EQ(requests[0].Target, "/flickr/version.php?software=Quillmark");
    EXPECT_EQ(requests[0].UserAgent, "Mozilla/5.0 (Windows; U; Windows NT 6.0; it;rv:1.8.1.12");
    EXPECT_EQ(requests[0].UserAgent.size(), 55u);
}

TEST_F(UpdateCheckTest, FollowsRedirects)
{
    // The old path only points to the version path, so a followed redirect costs two requests, and
    // the answer "1.4.7" can only come from the second.
    m_service.ServeGet("/old/version.php", standin::StandInReply::Redirect(VersionUrl(), 301));
    m_service.ServeGet(VersionPath, PlainText("1.4.7\n"));

    EXPECT_TRUE(app::IsUpdateAvailable(Caption, m_service.BaseUrl() + "old/version.php?software=Quillmark"));
    EXPECT_EQ(m_service.Requests().size(), 2u);
}

TEST_F(UpdateCheckTest, FailedRequestRaisesWithoutTheQuery)
{
    m_service.ServeGet(VersionPath, PlainText("1.4.6"));
    // The good reply above would give a plain "no update", so the exception can come only from
    // this fault.
    m_service.InjectFault(VersionPath, 1, standin::StandInFault::HttpStatus(404));

    try {
        app::IsUpdateAvailable(Caption, VersionUrl());
        // Reached only when the call returns normally; without it the test would pass with no
        // exception at all.
        ADD_FAILURE() << "no error raised";
    } catch (const net::HttpError& error) {
        EXPECT_EQ(error.Status, 404);
        EXPECT_EQ(error.Message.find("software="), std::string::npos) << error.Message;
    }
}

TEST_F(UpdateCheckTest, NoAddressAsksNothing)
{
    EXPECT_FALSE(app::IsUpdateAvailable(Caption, ""));
    EXPECT_TRUE(m_service.Requests().empty());
}

// The timer's handler on the real window: the message, the cursor and the Start button.
class UpdateCheckWindowTest : public UpdateCheckTest {
protected:
    // The group file must be written before the window starts, because the start-up step reads it.
    std::unique_ptr<app::MainWindow> MakeWindow()
    {
        base::Settings settings;
        settings.UpdateCheckUrl = VersionUrl();
        settings.UpdatePageUrl = "http://example.org/flickr";
        // The start-up step runs over a faulty group file, which keeps Start disabled whatever the check says.
        m_data.Write("GroupInfo.txt", "[]\r\nAWARD\r\n\r\n1\r\n1\r\n1\r\n");
        auto form = StartedWindow(settings, m_data.Folder());
        EXPECT_FALSE(Control<QPushButton>(*form, "startButton")->isEnabled());
        // Boxes shown during start-up are dropped, so Messages holds only what the check shows.
        // Errors is not emptied, so the failure test's count of one also covers start-up.
        m_boxes.Messages.clear();
        // Samples the cursor while the box is up; by the time the test body looks, it has already
        // been restored.
        m_boxes.OnBox = [this] { m_cursorDuringMessage = QApplication::overrideCursor() != nullptr; };
        return form;
    }

    // The window is a local of the test body, so it is gone before this folder and the message
    // recorder are destroyed.
    TempFolder m_data;
    RecordedMessageBoxes m_boxes;
    bool m_cursorDuringMessage = false;
};

TEST_F(UpdateCheckWindowTest, NewVersionIsAnnouncedAndStartWaitsForTheGroups)
{
    m_service.ServeGet(VersionPath, PlainText("1.4.7\r\n"));
    auto form = MakeWindow();

    form->checkForUpdate();
    WaitForWork(*form);

    EXPECT_EQ(m_boxes.Messages, std::vector<std::string>{"Program updates available at http://example.org/flickr"});
    EXPECT_TRUE(m_cursorDuringMessage);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Control<QPushButton>(*form, "startButton")->isEnabled());
}

TEST_F(UpdateCheckWindowTest, FailureReachesTheGeneralHandlerWithCursorBackAndStartDisabled)
{
    m_service.InjectFault(VersionPath, 1, standin::StandInFault::HttpStatus(500));
    auto form = MakeWindow();
    QTimer* check = Control<QTimer>(*form, "updateCheckTimer");

    // Firing through the event loop, rather than calling the slot directly, lets the exception
    // take the route it has in the running program, up to the general handler.
    EXPECT_TRUE(FireThroughTheEventLoop(*check));
    WaitForWork(*form);
    ASSERT_EQ(m_boxes.Errors.size(), 1u);
    EXPECT_EQ(m_boxes.Errors[0].back(), '.');
    EXPECT_EQ(m_boxes.Errors[0].find("software="), std::string::npos) << m_boxes.Errors[0];
    EXPECT_TRUE(m_boxes.Messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Control<QPushButton>(*form, "startButton")->isEnabled());
    // The check is not repeated after a failure: its timer has stopped.
    EXPECT_FALSE(check->isActive());
}

} // namespace
