// GroupInfo.txt as the window uses it: Start only with groups to count, a fault that says where it
// lies, and a file that is loaded again when it changes on disk, never under a run.
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "RunWindowTest.h"
#include "tests/support/OpenRecorder.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/TempFolder.h"

namespace {

const char* const OneGroup = "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n-\r\n";
const char* const TwoGroups = "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n-\r\n[Group B]\r\nAWARD-B\r\n\r\n1\r\n-\r\n-\r\n";
// A blank line between the groups: the second group's name is missing.
const char* const BlankBetween =
    "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n-\r\n\r\n[Group B]\r\nAWARD-B\r\n\r\n1\r\n-\r\n-\r\n";

bool StartEnabled(const app::MainWindow& window)
{
    return Control<QPushButton>(window, "startButton")->isEnabled();
}

std::string Status(const app::MainWindow& window)
{
    return Control<QStatusBar>(window, "statusBar")->currentMessage().toStdString();
}

// The window reloads a moment after the file changes; false when it has not within 10 s.
bool WaitForStatus(const app::MainWindow& window, const std::string& status)
{
    return QTest::qWaitFor([&] { return Status(window) == status; }, 10000);
}

TEST(GroupFile, StartWaitsForGroupsToCountWhateverTheUpdateCheckSays)
{
    const struct {
        const char* Name;
        const char* File;
        bool Start;
        std::string Status;
    } cases[] = {
        {"one group", OneGroup, true, "The list contains 1 groups"},
        {"faulty", BlankBetween, false,
         "Group name is wrong (GroupInfo.txt, line 7) - Start is disabled until the file is fixed"},
        {"no group", "# nothing yet\r\n", false, "GroupInfo.txt defines no group: Start is disabled until it does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder data;
        data.Write("GroupInfo.txt", c.File);
        RecordedMessageBoxes boxes;
        app::MainWindow window({}, data.Folder());
        StopStartupTimers(window);

        window.checkForUpdate(); // without an address it ends at once, before the start-up step
        EXPECT_FALSE(StartEnabled(window));
        window.loadStartupDataOrQuit();
        EXPECT_EQ(StartEnabled(window), c.Start);
        EXPECT_EQ(Status(window), c.Status);
        window.checkForUpdate();
        EXPECT_EQ(StartEnabled(window), c.Start);
    }
}

// The message says which file, which line and what is wrong there; User.dat waits for a good
// file, and mending the file on disk is enough: no restart.
TEST(GroupFile, AFaultSaysWhereAndMendingTheFileOnDiskEnablesStart)
{
    TempFolder data;
    data.Write("GroupInfo.txt", BlankBetween);
    data.Write("User.dat", "UserID=12345678@N90\r\nToken=t\r\n");
    RecordedMessageBoxes boxes;
    const auto window = StartedWindow({}, data.Folder());

    ASSERT_EQ(boxes.Messages.size(), 1u);
    EXPECT_EQ(boxes.Messages[0], "Group name is wrong\r\n" + data.File("GroupInfo.txt") +
                                     ", line 7: a blank line stands where a group's name should be; separate "
                                     "groups with a line that begins with #, not with a blank line\r\n\r\n"
                                     "Group name: \r\nAward marker: [Group B]\r\nRefining text: AWARD-B\r\n"
                                     "Required awards: \r\nSecond chance: 1\r\nLast chance: -");
    EXPECT_FALSE(StartEnabled(*window));
    EXPECT_EQ(window->UserId(), "00000000@N00");

    data.Write("GroupInfo.txt", TwoGroups);
    ASSERT_TRUE(WaitForStatus(*window, "The list contains 2 groups")) << Status(*window);
    EXPECT_TRUE(StartEnabled(*window));
    EXPECT_EQ(window->groups()[2].Name, "Group B");
    EXPECT_EQ(window->UserId(), "12345678@N90"); // read now that the groups are good
    EXPECT_EQ(window->signIns().FrobToken(), "t");
    EXPECT_EQ(boxes.Messages.size(), 1u);

    // An editor that saves through a new file renamed over the old one.
    data.Write("GroupInfo.txt.new", BlankBetween);
    std::filesystem::rename(data.File("GroupInfo.txt.new"), data.File("GroupInfo.txt"));
    ASSERT_TRUE(
        WaitForStatus(*window,
                      "Group name is wrong (GroupInfo.txt, line 7) - Start is disabled until the file is fixed"))
        << Status(*window);
    EXPECT_FALSE(StartEnabled(*window));
    EXPECT_EQ(window->groups().GroupCount(), 0);
    EXPECT_EQ(boxes.Messages.size(), 2u);

    std::filesystem::remove(data.File("GroupInfo.txt"));
    ASSERT_TRUE(WaitForStatus(*window, "Unable to find the GroupInfo.txt file")) << Status(*window);
    data.Write("GroupInfo.txt", OneGroup);
    ASSERT_TRUE(WaitForStatus(*window, "The list contains 1 groups")) << Status(*window);
    EXPECT_TRUE(StartEnabled(*window));
}

class GroupFileDuringRuns : public RunWindowTest {
protected:
    GroupFileDuringRuns() : RunWindowTest(3)
    {
        m_album->SetComments(3, {"AWARD-A", "AWARD-A"});
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
        OpenWindow(base::SignInMethod::Frob);
    }

    // The report goes to the recorder: the real desktop's failure to open it would come at a
    // moment of its own and take the status bar from the reload this test waits for.
    OpenRecorder m_recorder;
};

// A change in the middle of a run waits for the run's end: the run counts with the groups it
// started with, and its counts are not exported under other groups afterwards.
TEST_F(GroupFileDuringRuns, AChangeIsTakenOnceTheRunHasEnded)
{
    int groupsDuringTheRun = -1;
    bool changed = false;
    m_sleeps.OnWait = [&] {
        if (changed)
            return;
        changed = true;
        m_data.Write("GroupInfo.txt", TwoGroups);
        QTest::qWait(1000); // the window sees the change meanwhile
        groupsDuringTheRun = m_mainWindow->groups().GroupCount();
    };
    Press("startButton");
    m_sleeps.OnWait = nullptr;

    EXPECT_EQ(groupsDuringTheRun, 1);
    EXPECT_EQ(m_recorder.Opened(1), "file://" + m_data.File("html/results.html") + "\n");
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "awardTotalLabel")->text(), QStringLiteral("2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == "The list contains 2 groups"; }, 10000)) << Status();
    EXPECT_EQ(m_mainWindow->groups().GroupCount(), 2);
    EXPECT_FALSE(Button("exportButton")->isEnabled());
    EXPECT_TRUE(Button("startButton")->isEnabled());
}

// GroupRules.txt beside it, from the window against the stand-in: read at start, read again when
// saved, a fault that keeps Start disabled, and gone again; each next run counts the photos kept
// in the store with the rules as they stand, asking for no comments again.
class GroupRulesFromTheWindow : public RunWindowTest {
protected:
    GroupRulesFromTheWindow() : RunWindowTest(2)
    {
        m_album->Photo(2).Comments = {{"anna", "AWARD-A"},
                                      {"anna", "AWARD-A"},
                                      {"Me", "thanks for the AWARD-A", 0, UserId}};
        m_album->Photo(1).Comments = {{"tom", "AWARD-A, please delete"}, {"kees", "OLD-BANNER-A"}};
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
        m_data.Write("GroupRules.txt", "[Group A]\r\nonce per member\r\n");
        base::Settings settings = StandInRunSettings(m_service.BaseUrl(), base::SignInMethod::Frob);
        settings.RereadDays = 7;
        m_mainWindow = StartedWindow(settings, m_data.Folder());
    }

    std::string AwardTotal() const { return Control<QLabel>(*m_mainWindow, "awardTotalLabel")->text().toStdString(); }
};

TEST_F(GroupRulesFromTheWindow, RulesAreReadAtStartAndAgainWhenSavedAndCountFromTheStore)
{
    ASSERT_EQ(Status(), "The list contains 1 groups");
    Press("startButton");
    ASSERT_EQ(Status(), "Done");
    EXPECT_EQ(AwardTotal(), "3"); // anna once, the owner's thanks, the award to delete
    const std::string first = m_data.Read("html/results.html");
    EXPECT_NE(first.find("<span title=\"Given by: anna, Me\"><img alt=\"\" src=\"yellow.gif\"> Group A = 2 (3 / 2 / 1)"
                         "</span><br>"),
              std::string::npos)
        << first;
    const int commentCalls = Calls("flickr.photos.comments.getList");
    EXPECT_EQ(commentCalls, 2);

    m_data.Write("GroupRules.txt", "[Group A]\r\nonce per member\r\naward: OLD-BANNER-A\r\n"
                                   "disqualifier: please delete\r\nowner's comments: skip\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == "GroupRules.txt read: rules for 1 groups"; }, 10000))
        << Status();
    EXPECT_FALSE(Button("exportButton")->isEnabled()); // the last counts are the old rules'
    Press("startButton");
    ASSERT_EQ(Status(), "Done");
    EXPECT_EQ(AwardTotal(), "2"); // anna once, kees's old banner
    EXPECT_EQ(Calls("flickr.photos.comments.getList"), commentCalls);
    EXPECT_NE(m_data.Read("html/results.html").find("<span title=\"Given by: kees\">"), std::string::npos);

    m_data.Write("GroupRules.txt", "[Group A]\r\nonce a day\r\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Status() ==
                   "A group rule is wrong (GroupRules.txt, line 2) - Start is disabled until the file is fixed";
        },
        10000))
        << Status();
    EXPECT_FALSE(Button("startButton")->isEnabled());
    ASSERT_FALSE(m_boxes.Messages.empty());
    EXPECT_EQ(m_boxes.Messages.back().substr(0, m_boxes.Messages.back().find("\r\n")), "A group rule is wrong");

    // Without the file every award counts again, and the report names no one.
    std::filesystem::remove(m_data.File("GroupRules.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == "The list contains 1 groups"; }, 10000)) << Status();
    ASSERT_TRUE(Button("startButton")->isEnabled());
    Press("startButton");
    ASSERT_EQ(Status(), "Done");
    EXPECT_EQ(AwardTotal(), "4");
    EXPECT_EQ(m_data.Read("html/results.html").find("title=\"Given"), std::string::npos);
    EXPECT_EQ(Calls("flickr.photos.comments.getList"), commentCalls);
}

} // namespace
