// After a run, in the window and on the command line, the desktop hears once of the stars that
// became "passed" since the previous run; the window's notification opens the report.
#include <QDeadlineTimer>

#include "NotificationRecorder.h"
#include "ProgramRun.h"
#include "app/PassedStars.h"
#include "RunWindowTest.h"
#include "tests/support/OpenRecorder.h"

namespace {

// The text counts the lines whose star is "passed" now and was not before, per group, the most first.
TEST(PassedStarsText, CountsLinesThatBecamePassed)
{
    constexpr int Passed = 1, SecondChance = 2, Failed = 4;
    const auto text = [](std::vector<store::StarChange> changes) {
        report::RunChanges run;
        run.StarChanges = std::move(changes);
        return app::PassedStarsText(run);
    };
    EXPECT_EQ(text({}), "");
    EXPECT_EQ(text({{"1", "Silver", Passed, Passed}, {"2", "Silver", Passed, Failed}}), "");
    EXPECT_EQ(text({{"1", "Silver", std::nullopt, Passed}}), "1 photo passed: Silver 1");
    EXPECT_EQ(text({{"1", "Silver", SecondChance, Passed},
                    {"1", "Gold Club", std::nullopt, Passed},
                    {"2", "Gold Club", Failed, Passed},
                    {"3", "Bronze", SecondChance, Failed}}),
              "3 photos passed: Gold Club 2, Silver 1");
}

class NotifyTest : public RunWindowTest {
protected:
    NotifyTest() : RunWindowTest(5), m_later(std::make_shared<standin::StandInAlbum>(UserId, 5))
    {
        // Between the two albums photo 5's second chance and photo 3's last chance of Group A
        // pass, and photo 4's second chance stays.
        m_album->SetComments(5, {"AWARD-A", "AWARD-A"});
        m_album->SetComments(4, {"AWARD-A", "AWARD-A"});
        m_album->SetComments(3, {"AWARD-A"});
        m_later->SetComments(5, {"AWARD-A", "AWARD-A", "AWARD-A"});
        m_later->SetComments(4, {"AWARD-A", "AWARD-A"});
        m_later->SetComments(3, {"AWARD-A", "AWARD-A", "AWARD-A", "AWARD-A"});
        standin::InstallAlbum(
            m_service,
            [this](const std::string&) -> std::shared_ptr<const standin::StandInAlbum> {
                return m_useLater ? m_later : m_album;
            },
            m_auth);
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
    }

    void SetUp() override { ASSERT_TRUE(m_recorder.Serving()); }

    // A run from the window, once what it told the desktop has arrived.
    void RunFromWindow()
    {
        if (!m_mainWindow)
            OpenWindow(base::SignInMethod::Frob);
        const size_t before = m_recorder.Shown.size();
        Press("startButton");
        ASSERT_EQ(Status(), "Done");
        // The window does not wait for the service; a notification arrives soon after, if at all.
        const QDeadlineTimer deadline(2000);
        while (m_recorder.Shown.size() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::shared_ptr<standin::StandInAlbum> m_later;
    std::atomic<bool> m_useLater = false;
    NotificationRecorder m_recorder;
    OpenRecorder m_opened;
};

TEST_F(NotifyTest, WindowToldOnceActionOpensReport)
{
    RunFromWindow(); // the first run: nothing to compare with
    m_useLater = true;
    RunFromWindow();
    RunFromWindow(); // nothing changed since

    ASSERT_EQ(m_recorder.Shown.size(), 1u);
    EXPECT_EQ(m_recorder.Shown[0].Summary, "2 photos passed: Group A 2");
    EXPECT_EQ(m_recorder.Shown[0].Actions.value(0), "default");

    const std::string report = "file://" + m_data.File("html/results.html") + "\n";
    ASSERT_EQ(m_opened.Opened(3), report + report + report);
    m_recorder.Click(m_recorder.Shown[0].Id);
    const QDeadlineTimer deadline(10'000);
    while (m_opened.Opened(0).size() < 4 * report.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_opened.Opened(0), report + report + report + report);
}

TEST_F(NotifyTest, CommandLineToldWithoutActionOrOff)
{
    RunFromWindow();
    m_mainWindow.reset();
    m_useLater = true;
    ProgramRun program(m_data.Folder());
    program.UseSettings(StandInRunSettings(m_service.BaseUrl()));
    program.Environment["QUILLMARK_NOTIFY"] = "off";
    ASSERT_EQ(program.Run({"--scan"}).Code, 0);
    EXPECT_TRUE(m_recorder.Shown.empty());

    // From the first album again, then to the later one with the setting on.
    m_useLater = false;
    ASSERT_EQ(program.Run({"--scan"}).Code, 0);
    m_useLater = true;
    program.Environment.erase("QUILLMARK_NOTIFY");
    const ProgramEnd end = program.Run({"--scan"});
    ASSERT_EQ(end.Code, 0) << end.Errors;
    ASSERT_EQ(m_recorder.Shown.size(), 1u);
    EXPECT_EQ(m_recorder.Shown[0].Summary, "2 photos passed: Group A 2");
    EXPECT_TRUE(m_recorder.Shown[0].Actions.isEmpty());
}

} // namespace
