// The window stays alive during a run: the run has a thread of its own, so Stop acts in the
// middle of a request or of a retry wait, and the controls take clicks all along.
// The stand-in holds a request as long as a test needs, so no test depends on how long a step
// takes.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "QtPrinting.h"
#include "RunWindowTest.h"
#include "base/Sleep.h"
#include "tests/support/OpenRecorder.h"

namespace {

using standin::StandInFault;

// Does action once, at the first turn of the window's event loop at which condition holds.
class OnceWhen {
public:
    OnceWhen(std::function<bool()> condition, std::function<void()> action)
    {
        QObject::connect(&m_watch, &QTimer::timeout,
                         [this, condition = std::move(condition), action = std::move(action)] {
                             if (m_done || !condition())
                                 return;
                             m_done = true;
                             action();
                         });
        m_watch.start(0);
    }
    bool Done() const { return m_done; }

private:
    QTimer m_watch;
    bool m_done = false;
};

// Holds the service's reply to one photo's comments until the test lets it go. After 20 s it
// lets go by itself, so a window that takes no clicks during a request fails the test's checks
// instead of hanging it.
class HeldComments {
public:
    HeldComments(standin::StandInService& service, std::shared_ptr<const standin::StandInAlbum> album,
                 std::string photoId)
    {
        service.HandleMethod("flickr.photos.comments.getList",
                             [this, album, photoId](const standin::StandInRequest& request) {
                                 const std::string id = request.Params.Value("photo_id");
                                 if (id == photoId)
                                     Hold();
                                 return standin::StandInReply(album->CommentsReply(id));
                             });
    }
    ~HeldComments()
    {
        std::unique_lock lock(m_lock);
        m_released = true;
        m_change.notify_all();
        m_change.wait(lock, [this] { return !m_holding; });
    }
    HeldComments(const HeldComments&) = delete;
    HeldComments& operator=(const HeldComments&) = delete;

    bool Holding() const
    {
        std::lock_guard lock(m_lock);
        return m_holding;
    }
    void Release()
    {
        std::lock_guard lock(m_lock);
        m_released = true;
        m_change.notify_all();
    }

private:
    void Hold()
    {
        std::unique_lock lock(m_lock);
        m_holding = true;
        m_change.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
        m_holding = false;
        m_change.notify_all();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_change;
    bool m_holding = false;
    bool m_released = false;
};

// The album of five photos: the newest has one award of group A, the next two.
class LiveWindowTest : public RunWindowTest {
protected:
    // Longer than any test needs; a step that is not abandoned would wait it out.
    static constexpr unsigned HeldMs = 30000;

    LiveWindowTest() : RunWindowTest(5)
    {
        m_album->SetComments(5, {"AWARD-A for you", "nice"});
        m_album->SetComments(4, {"AWARD-A", "AWARD-A again"});
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
    }

    void SetUp() override { OpenWindow(base::SignInMethod::Frob); }

    int CommentCalls() const { return Calls("flickr.photos.comments.getList"); }
    std::string Label(const char* name) const { return Control<QLabel>(*m_mainWindow, name)->text().toStdString(); }
    QProgressBar* ProgressBar() const { return Control<QProgressBar>(*m_mainWindow, "progressBar"); }
    std::string Page() const { return m_data.Read("html/results.html"); }
    void ExpectIdleAfterTheRun() const
    {
        EXPECT_TRUE(Button("startButton")->isEnabled());
        EXPECT_FALSE(Button("stopButton")->isEnabled());
        EXPECT_TRUE(Button("exportButton")->isEnabled());
        EXPECT_FALSE(ProgressBar()->isVisible());
    }

    static constexpr const char* LastChanceLine = "src=\"purple.gif\"> Group A = 1 (3 / 2 / 1)<br>";
    static constexpr const char* SecondChanceLine = "src=\"yellow.gif\"> Group A = 2 (3 / 2 / 1)<br>";
    OpenRecorder m_recorder;
};

TEST_F(LiveWindowTest, StopMidRequestReportsThePhotosRead)
{
    m_service.InjectFault("flickr.photos.comments.getList", 2, StandInFault::Delay(HeldMs));
    bool barShown = false;
    OnceWhen stop([this] { return CommentCalls() == 2; },
                  [&] {
                      barShown = ProgressBar()->isVisible() && ProgressBar()->value() == 2 &&
                                 ProgressBar()->maximum() == 5 && ProgressBar()->text() == QStringLiteral("2 / 5");
                      Press("stopButton");
                  });
    Press("startButton");

    EXPECT_TRUE(stop.Done());
    EXPECT_TRUE(barShown);
    EXPECT_EQ(CommentCalls(), 2);
    EXPECT_EQ(Label("commentTotalLabel"), "2"); // the second photo's reply never came
    EXPECT_EQ(Status(), "Stopped - 1 of 5 photos");
    const std::string page = Page();
    EXPECT_NE(page.find(LastChanceLine), std::string::npos);
    EXPECT_EQ(page.find(SecondChanceLine), std::string::npos);
    EXPECT_NE(page.find("<p>\r\nStopped - 1 of 5 photos<br>\r\nGroup A = 1 Awards / 1 photos<br>"), std::string::npos);
    EXPECT_EQ(m_recorder.Opened(1), "file://" + m_data.File("html/results.html") + "\n");
    ExpectIdleAfterTheRun();

    // The stop was the last run's only: the next one goes to its end.
    Press("startButton");
    EXPECT_EQ(Status(), "Done");
    EXPECT_EQ(CommentCalls(), 7);
    EXPECT_EQ(Page().find("Stopped"), std::string::npos);
    EXPECT_EQ(m_recorder.Opened(2), "file://" + m_data.File("html/results.html") + "\n" + "file://" +
                                        m_data.File("html/results.html") + "\n");
}

TEST_F(LiveWindowTest, StopInARetryWaitEndsTheWait)
{
    m_service.InjectFault("flickr.photos.comments.getList", 2, StandInFault::HttpStatus(500));
    // Set on the run's thread, read on the window's.
    std::atomic<int> retryWaits = 0;
    std::atomic<bool> inRetryWait = false;
    // The retry wait is the real one; the pauses after the calls pass at once.
    const base::SeamOverride realRetryWait(base::SleepSeam(), [&](unsigned milliseconds) {
        if (milliseconds != 2000)
            return;
        ++retryWaits;
        inRetryWait = true;
        base::RealSleep(HeldMs);
        inRetryWait = false;
    });
    OnceWhen stop([&] { return inRetryWait.load(); }, [this] { Press("stopButton"); });
    Press("startButton");

    EXPECT_TRUE(stop.Done());
    EXPECT_EQ(retryWaits, 1);
    EXPECT_EQ(CommentCalls(), 2); // the call is not tried again
    EXPECT_EQ(Status(), "Stopped - 1 of 5 photos");
    EXPECT_NE(Page().find("Stopped - 1 of 5 photos<br>"), std::string::npos);
    EXPECT_EQ(m_recorder.Opened(1), "file://" + m_data.File("html/results.html") + "\n");
    ExpectIdleAfterTheRun();
}

// Export waits for the run's end; "Similar" and the filters changed during a request count
// from the next comment and for the report, as between photos.
TEST_F(LiveWindowTest, ExportDisabledInARunAndChoicesStillCount)
{
    m_data.Write("GroupInfo.txt",
                 "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n1\r\n[Group B]\r\nAWARD-B\r\nspecial\r\n1\r\n-\r\n-\r\n");
    m_mainWindow->LoadStartupDataOrQuit();
    m_album->SetComments(3, {"AWARD-B"});
    Press("startButton");
    ASSERT_EQ(Status(), "Done");
    ASSERT_TRUE(Button("exportButton")->isEnabled());
    EXPECT_EQ(Label("awardTotalLabel"), "3"); // AWARD-B without "special" is not an award

    HeldComments held(m_service, m_album, m_album->Photo(4).Id);
    bool exportEnabled = true;
    OnceWhen choose([&] { return held.Holding(); },
                    [&] {
                        exportEnabled = Button("exportButton")->isEnabled();
                        Control<QCheckBox>(*m_mainWindow, "similarCheck")->setChecked(true);
                        Control<QCheckBox>(*m_mainWindow, "secondChanceFilter")->setChecked(false);
                        held.Release();
                    });
    Press("startButton");

    EXPECT_TRUE(choose.Done());
    EXPECT_FALSE(exportEnabled);
    EXPECT_EQ(Status(), "Done");
    EXPECT_EQ(Label("awardTotalLabel"), "4");
    EXPECT_EQ(Page().find(SecondChanceLine), std::string::npos);
    // Group B's first award is new since the first run.
    EXPECT_NE(
        Page().find(
            "src=\"green.gif\"> Group B = 1 (1 / - / - ) <span class=\"change\" id=\"first-change\">new: passed</span><br>"),
        std::string::npos);
    const std::string opened = m_recorder.Opened(2);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 2);
    ExpectIdleAfterTheRun();
}

} // namespace
