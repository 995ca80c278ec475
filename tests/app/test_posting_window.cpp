// Posting from the real window against the stand-in service: the ready count and the buttons, the
// "Post" box's choice and limits, the first post's sign-in with write permission replacing the
// read one, outcomes as they come, Stop in the middle, cancels that post nothing, linking by hand,
// and a scan that neither writes nor asks to.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <tuple>

#include "GrantingBrowser.h"
#include "RunWindowTest.h"
#include "app/LinkDialog.h"
#include "app/MessageBoxes.h"
#include "app/PostDialog.h"
#include "scan/SignIn.h"
#include "standin/StandInGroups.h"
#include "store/Store.h"

namespace {

namespace fs = std::filesystem;

const std::string Gold = "1@N20";
const std::string Silver = "2@N20";

// Photos 101 to 103 ready for Gold (2 of 5 left today), 101 for Silver (no limit).
scan::PoolSummary ReadyFourPhotos()
{
    // Only id and title differ between photos; the page address is built from the id.
    const auto photo = [](const char* id, const char* title) {
        return scan::ReadyPhoto{id, title, std::string("https://www.flickr.com/photos/u/") + id, ""};
    };
    // The order matters: the tests pick check boxes by position, 0 to 2 for Gold's photos and 3
    // for Silver's. Photo 101 is ready for both groups and counts twice, so the total is 3 + 1 =
    // 4.
    return {{{"Group A",
              {Gold, "Gold Pool"},
              {"day", 5, 2},
              {photo("101", "Dawn"), photo("102", "Dusk & Night"), photo("103", "Noon")}},
             {"Group B", {Silver, "Silver Pool"}, {"none", 0, std::nullopt}, {photo("101", "Dawn")}}},
            {{Gold, "Gold Pool"}, {Silver, "Silver Pool"}},
            {}};
}

// The constructor prepares only the service. Each test opens the window itself, through
// OpenWithToken or by hand, because User.dat has to hold the wanted sign-in lines before the
// window exists.
class PostingWindowTest : public RunWindowTest {
protected:
    PostingWindowTest() : RunWindowTest(3)
    {
        // The same limit as in ReadyFourPhotos, 2 of 5 left, so what the "Post" box shows agrees
        // with what the service will accept.
        m_groups->AddGroup(
            {.Id = Gold, .Name = "Gold Pool", .ThrottleMode = "day", .ThrottleCount = 5, .Remaining = 2});
        m_groups->AddGroup({.Id = Silver, .Name = "Silver Pool"});
        standin::InstallGroups(m_service, m_groups, m_auth);
    }

    // The window with an OAuth token of perms kept in User.dat, told of four ready photos.
    void OpenWithToken(const std::string& perms, const std::string& permissionLine = "")
    {
        // The token is kept in a member so that a test can later look for it in User.dat and see
        // whether it was replaced.
        std::tie(m_token, m_secret) = m_auth->OAuth().IssueAccessToken(perms);
        // perms is what the service grants, permissionLine what User.dat says about it. Tests that
        // open with "write" pass both, so that posting starts without a new sign-in.
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=\r\nOAuthToken=" + m_token +
                                     "\r\nOAuthTokenSecret=" + m_secret + "\r\n" + permissionLine);
        OpenWindow(base::SignInMethod::OAuth);
        // Stands in for a finished scan: the window gets its ready photos without a run.
        m_mainWindow->ShowPoolSummary(ReadyFourPhotos());
    }

    std::string Text(const char* name) const { return Control<QLabel>(*m_mainWindow, name)->text().toStdString(); }
    app::PostDialog* OpenPostBox() const
    {
        // The box is looked up once the click has returned, so it must stay open without blocking
        // the caller. findChild gives null when there is no such box.
        QTest::mouseClick(Button("postButton"), Qt::LeftButton);
        return m_mainWindow->findChild<app::PostDialog*>(QStringLiteral("PostDialog"));
    }
    static std::vector<QCheckBox*> Boxes(const QWidget& box)
    {
        const auto found = box.findChildren<QCheckBox*>(QStringLiteral("photoCheck"));
        return {found.begin(), found.end()};
    }
    static std::string PostCaption(const QWidget& box)
    {
        return Control<QPushButton>(box, "postButton")->text().toStdString();
    }
    // Posts what the box has checked and waits for the posting to end.
    void PostChecked(QWidget& box) const
    {
        // The click only starts the posting; WaitForWork keeps the caller from checking results
        // before it has ended.
        QTest::mouseClick(Control<QPushButton>(box, "postButton"), Qt::LeftButton);
        WaitForWork(*m_mainWindow);
    }
    std::string Opened() const { return m_browser.Opened(); }

    // Initialized here because the constructor's body already adds groups to it. The service
    // shares the object, so the tests see in it what was posted.
    std::shared_ptr<standin::StandInGroups> m_groups = std::make_shared<standin::StandInGroups>(UserId);
    GrantingBrowser m_browser;
    std::string m_token;
    std::string m_secret;
};

TEST_F(PostingWindowTest, ReadyCountEnablesPostAndLinkButtons)
{
    OpenWithToken("write", "OAuthPermission=write\r\n");
    EXPECT_EQ(Text("readyTotalLabel"), "4");
    EXPECT_TRUE(Button("postButton")->isEnabled());
    EXPECT_FALSE(Button("linkButton")->isEnabled()) << "no award group is left unlinked";

    // Emptying one list and filling the other flips both buttons, which shows that each follows
    // its own list.
    scan::PoolSummary unlinked = ReadyFourPhotos();
    unlinked.Ready.clear();
    unlinked.UnlinkedAwardGroups = {"Group C"};
    m_mainWindow->ShowPoolSummary(unlinked);
    EXPECT_EQ(Text("readyTotalLabel"), "0");
    EXPECT_FALSE(Button("postButton")->isEnabled());
    EXPECT_TRUE(Button("linkButton")->isEnabled());

    // A run under way: neither, until it ends.
    m_mainWindow->ShowPoolSummary(ReadyFourPhotos());
    // A plain click instead of Press, since the button has to be looked at while the run is still
    // going.
    QTest::mouseClick(Button("startButton"), Qt::LeftButton);
    EXPECT_FALSE(Button("postButton")->isEnabled());
    WaitForWork(*m_mainWindow);
    // The run may bring a ready count of its own, so the button is compared with the label and not
    // with a fixed number.
    EXPECT_EQ(Button("postButton")->isEnabled(), Text("readyTotalLabel") != "0");
}

TEST_F(PostingWindowTest, PostBoxCountsCheckedAndShowsLimits)
{
    OpenWithToken("write", "OAuthPermission=write\r\n");
    app::PostDialog* box = OpenPostBox();
    ASSERT_NE(box, nullptr);

    std::vector<std::string> groups;
    for (const QLabel* label : box->findChildren<QLabel*>(QStringLiteral("groupLabel")))
        groups.push_back(label->text().toStdString());
    // The limit {"day", 5, 2} becomes "2 of 5 left today", and a missing remaining count becomes
    // "No limit".
    EXPECT_EQ(groups, (std::vector<std::string>{"Gold Pool - 2 of 5 left today", "Silver Pool - No limit"}));
    const auto boxes = Boxes(*box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1]->text().toStdString(), "Dusk && Night") << "a title's & is no shortcut";
    // The caption counts the checked boxes and not what the limits allow: all 4 start checked
    // although Gold has room for only 2 of its 3.
    EXPECT_EQ(PostCaption(*box), "Post 4 photos");
    EXPECT_TRUE(Control<QPushButton>(*box, "postButton")->isDefault());

    boxes[0]->setChecked(false);
    EXPECT_EQ(PostCaption(*box), "Post 3 photos");
    boxes[1]->setChecked(false);
    boxes[2]->setChecked(false);
    EXPECT_EQ(PostCaption(*box), "Post 1 photo");
    boxes[3]->setChecked(false);
    EXPECT_EQ(PostCaption(*box), "Post 0 photos");
    EXPECT_FALSE(Control<QPushButton>(*box, "postButton")->isEnabled());

    // Cancel posts nothing.
    boxes[2]->setChecked(true);
    // One box is checked again first, so that it is Cancel, and not an empty choice, that keeps
    // anything from being sent.
    QTest::mouseClick(Control<QPushButton>(*box, "cancelButton"), Qt::LeftButton);
    WaitForWork(*m_mainWindow);
    EXPECT_EQ(Calls("flickr.groups.pools.add"), 0);
    EXPECT_EQ(Text("readyTotalLabel"), "4");
}

TEST_F(PostingWindowTest, FirstPostAsksWriteThenKeepsLimit)
{
    OpenWithToken("read");
    app::PostDialog* box = OpenPostBox();
    ASSERT_NE(box, nullptr);
    // Leaves Gold's three photos against a limit of two, so exactly one must be held back.
    Boxes(*box)[3]->setChecked(false); // Silver's
    PostChecked(*box);

    ASSERT_EQ(m_boxes.Messages.size(), 2u);
    EXPECT_EQ(m_boxes.Messages[0], scan::WritePermissionMessage);
    EXPECT_NE(Opened().find("perms=write"), std::string::npos) << Opened();
    const std::string saved = m_data.Read("User.dat");
    EXPECT_EQ(saved.find(m_token), std::string::npos) << "the read token is replaced";
    EXPECT_NE(saved.find("\r\nOAuthPermission=write\r\n"), std::string::npos) << saved;
    // Two of the limit's two; the third was never sent.
    EXPECT_EQ(Calls("flickr.groups.pools.add"), 2);
    // Photos go out in the order of the box, so the limit falls on the last one, 103.
    EXPECT_EQ(m_groups->Group(Gold).Pool, (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(Status(), "\"Noon\" to Gold Pool: not sent, the group's limit is used up");
    EXPECT_EQ(m_boxes.Messages[1], "Posting done.\r\nadded: 2\r\nnot sent, the group's limit is used up: 1");
    // 4 ready less 2 added: the photo held back by the limit stays ready, beside Silver's
    // unchecked one.
    EXPECT_EQ(Text("readyTotalLabel"), "2");
    {
        // The block closes the store again before the next post, which could not run while this
        // test holds it.
        store::Store store(m_data.Folder());
        ASSERT_EQ(store.Pools().Adds("102").size(), 1u);
        EXPECT_EQ(store.Pools().Adds("102")[0].Outcome, "added");
    }

    // The next post needs no new sign-in.
    box = OpenPostBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(PostCaption(*box), "Post 2 photos");
    PostChecked(*box);
    ASSERT_EQ(m_boxes.Messages.size(), 3u);
    // Gold's limit is still used up, so "Noon" is held back again and only Silver's photo is
    // added.
    EXPECT_EQ(m_boxes.Messages[2], "Posting done.\r\nadded: 1\r\nnot sent, the group's limit is used up: 1");
    const std::string opened = Opened();
    // The browser script records one line for each address opened; a single line after two posts
    // means a single sign-in.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
    EXPECT_EQ(m_groups->Group(Silver).Pool, (std::vector<std::string>{"101"}));
    EXPECT_TRUE(Button("startButton")->isEnabled());
    EXPECT_FALSE(Button("stopButton")->isEnabled());
}

TEST_F(PostingWindowTest, CancelOfWritePermissionPostsNothing)
{
    OpenWithToken("read");
    const std::string before = m_data.Read("User.dat");
    // The real question box, answered Cancel as soon as it shows.
    const base::SeamOverride<app::MessageBoxDisplay> realBoxes{app::MessageBoxSeam(), {}};
    bool asked = false;
    QTimer poll;
    // The question box runs its own event loop inside the posting, so the answer has to come from
    // a timer started before the click. The cast gives null for no modal box or one of another
    // type, and the timer just tries again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            question->button(QMessageBox::Cancel)->click();
        }
    });
    poll.start(10);
    PostChecked(*OpenPostBox());

    EXPECT_TRUE(asked);
    EXPECT_EQ(Calls("flickr.groups.pools.add"), 0);
    EXPECT_EQ(Opened(), "");
    // An unchanged file shows that the refusal costs the user nothing: the read token is still
    // there for scans.
    EXPECT_EQ(m_data.Read("User.dat"), before);
    EXPECT_EQ(Status(), "Nothing was posted");
    EXPECT_EQ(Text("readyTotalLabel"), "4");
}

// Every add is kept in the store: while another Quillmark holds it, nothing is sent.
TEST_F(PostingWindowTest, StoreHeldElsewherePostsNothing)
{
    OpenWithToken("write", "OAuthPermission=write\r\n");
    // Held until the test ends, so the posting meets a busy store throughout.
    const store::Store held(m_data.Folder());
    PostChecked(*OpenPostBox());

    ASSERT_EQ(m_boxes.Messages.size(), 1u);
    EXPECT_EQ(m_boxes.Messages[0], "Another Quillmark is running on the store \"" + m_data.Folder() +
                                       "Quillmark.db\".\r\nNothing was posted or linked: try again once its run "
                                       "has ended.");
    EXPECT_EQ(Calls("flickr.groups.pools.add"), 0);
    EXPECT_EQ(Text("readyTotalLabel"), "4");
    EXPECT_TRUE(Button("postButton")->isEnabled());
}

TEST_F(PostingWindowTest, StopEndsPostingAtOnce)
{
    OpenWithToken("write", "OAuthPermission=write\r\n");
    // The second add hangs until the posting gives it up.
    m_service.InjectFault("flickr.groups.pools.add", 2, standin::StandInFault::Delay(60000));
    app::PostDialog* box = OpenPostBox();
    ASSERT_NE(box, nullptr);
    // Not PostChecked, which would wait for the end of a posting that has to be stopped midway.
    QTest::mouseClick(Control<QPushButton>(*box, "postButton"), Qt::LeftButton);
    EXPECT_FALSE(Button("postButton")->isEnabled());
    EXPECT_FALSE(Button("startButton")->isEnabled());
    // Waits until the service has received the second add, so that Stop meets a call already under
    // way and not the gap between two.
    while (Calls("flickr.groups.pools.add") < 2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(Button("stopButton")->isEnabled());
    Press("stopButton");

    EXPECT_EQ(Status(), "Posting stopped - added: 1");
    EXPECT_EQ(Calls("flickr.groups.pools.add"), 2);
    EXPECT_TRUE(m_boxes.Messages.empty());
    // Only the first add counts as done: 4 - 1 = 3. The one given up stays ready along with the
    // two never sent.
    EXPECT_EQ(Text("readyTotalLabel"), "3");
    EXPECT_FALSE(Button("stopButton")->isEnabled());
    EXPECT_TRUE(Button("startButton")->isEnabled());
    EXPECT_TRUE(Button("postButton")->isEnabled());
}

TEST_F(PostingWindowTest, LinkBoxKeepsLinkUnlessStoreIsBusy)
{
    OpenWithToken("read");
    scan::PoolSummary unlinked = ReadyFourPhotos();
    unlinked.UnlinkedAwardGroups = {"Group C"};
    m_mainWindow->ShowPoolSummary(unlinked);
    const auto link = [this] {
        QTest::mouseClick(Button("linkButton"), Qt::LeftButton);
        auto* box = m_mainWindow->findChild<app::LinkDialog*>(QStringLiteral("LinkDialog"));
        ASSERT_NE(box, nullptr);
        // Index 2 is Silver Pool, as the link read back from the store at the end confirms.
        Control<QComboBox>(*box, "linkChoice")->setCurrentIndex(2);
        QTest::mouseClick(Control<QPushButton>(*box, "linkButton"), Qt::LeftButton);
        WaitForWork(*m_mainWindow);
    };
    {
        // Another Quillmark's run holds the store.
        store::Store held(m_data.Folder());
        // The link is refused with a message, nothing is stored, and the button stays enabled for
        // another try.
        link();
        ASSERT_EQ(m_boxes.Messages.size(), 1u);
        EXPECT_TRUE(held.Pools().Links().empty());
        EXPECT_TRUE(Button("linkButton")->isEnabled());
    }
    // The block above has released the store, so the same steps now succeed, without a further
    // message.
    link();
    store::Store store(m_data.Folder());
    EXPECT_EQ(store.Pools().Links(), (std::map<std::string, store::GroupLink>{{"Group C", {Silver, "Silver Pool"}}}));
    EXPECT_FALSE(Button("linkButton")->isEnabled());
    EXPECT_EQ(m_boxes.Messages.size(), 1u);
}

// Only "Post..." writes: a scan, signing in afresh, asks for reading and adds nothing.
TEST_F(PostingWindowTest, ScanNeitherAsksWriteNorAdds)
{
    m_album->SetComments(3, {"AWARD-A", "AWARD-A", "AWARD-A"});
    // No OAuth lines at all, so the run has to sign in through the browser and shows which
    // permission it asks for.
    m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=\r\n");
    OpenWindow(base::SignInMethod::OAuth);
    Press("startButton");

    EXPECT_NE(Opened().find("perms=read"), std::string::npos) << Opened();
    EXPECT_EQ(Opened().find("perms=write"), std::string::npos) << Opened();
    for (const auto& request : m_service.Requests())
        EXPECT_NE(request.Params.Value("method"), "flickr.groups.pools.add");
    // A sign-in for reading leaves no permission line, the same state from which
    // FirstPostAsksWriteThenKeepsLimit has to ask for writing.
    EXPECT_EQ(m_data.Read("User.dat").find("OAuthPermission"), std::string::npos);
}

} // namespace
