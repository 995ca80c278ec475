// The pools at the end of a run: a signed album run reads the user's groups and the linked
// groups' pools once, after its photos, and its report says what is ready to post; any other run
// asks nothing of them, and a failure of theirs costs the run nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ScanTestSupport.h"
#include "standin/StandInAlbum.h"
#include "store/Store.h"

namespace {

const char* const PoolMethods[] = {"flickr.people.getGroups", "flickr.groups.getInfo", "flickr.groups.pools.getPhotos"};

class PoolRun : public RunTest<RecordingWindow> {
protected:
    PoolRun() : RunTest(base::SignInMethod::Frob)
    {
        // Dates in the report are local: UTC here.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_signIns.Frob = m_auth->IssueToken();
        m_window.PhotosToCheckValue = 5;
        // Newest first: 5 and 4 pass Gold, 3 passes too, 2 has a second chance, 1 nothing.
        m_album->SetComments(5, {"GoldAward", "GoldAward"});
        m_album->SetComments(4, {"GoldAward", "GoldAward", "GoldAward"});
        m_album->SetComments(3, {"GoldAward", "GoldAward"});
        m_album->SetComments(2, {"GoldAward"});
        standin::InstallAlbum(m_service, m_album, m_auth);
        // Photo 4 is in the pool, 3 waits in the moderated queue (which no listing shows: the store
        // knows it from the add); 5 is ready.
        m_poolGroups->AddGroup({.Id = "77@N20",
                                .Name = " gold ",
                                .ThrottleMode = "day",
                                .ThrottleCount = 5,
                                .Remaining = 2,
                                .Pool = {Id(4)},
                                .Pending = {Id(3)}});
        m_poolGroups->AddGroup({.Id = "78@N20", .Name = "Landscapes"});
    }

    std::string Id(int number) const { return m_album->Photo(number).Id; }

    size_t PoolCalls() const
    {
        size_t calls = 0;
        for (const char* method : PoolMethods)
            calls += Calls(method).size();
        return calls;
    }

    // The store between runs, as the run leaves it.
    void InStore(const std::function<void(store::PoolRecords&)>& use)
    {
        store::Store store(m_dataFolder);
        use(store.Pools());
    }

    std::shared_ptr<standin::StandInAlbum> m_album = std::make_shared<standin::StandInAlbum>(UserId, 5);
};

TEST_F(PoolRun, SignedAlbumRunReportsWhatIsReady)
{
    // Adds of an earlier session put photo 4 in the pool and 3 in the queue; a refused one does not count.
    m_run.StartScan(); // the first run makes the store
    InStore([&](store::PoolRecords& pools) {
        pools.RecordAdd({1'700'000'000, "77@N20", Id(4), "added"});
        pools.RecordAdd({1'700'100'000, "77@N20", Id(4), "limit reached"});
        pools.RecordAdd({1'700'200'000, "77@N20", Id(3), "pending"});
        pools.SetState("77@N20", Id(3), store::PoolState::Pending);
    });
    m_service.ClearRequests();
    m_window.Pools = {};

    m_run.StartScan();
    EXPECT_EQ(m_window.Status, "Done");
    ASSERT_EQ(Calls("flickr.people.getGroups").size(), 1u);
    EXPECT_EQ(Calls("flickr.people.getGroups")[0].Params.Value("user_id"), UserId);
    ASSERT_EQ(Calls("flickr.groups.pools.getPhotos").size(), 1u);
    const auto poolCall = Calls("flickr.groups.pools.getPhotos")[0].Params;
    EXPECT_EQ(poolCall.Value("group_id") + " " + poolCall.Value("user_id") + " " + poolCall.Value("per_page"),
              "77@N20 " + std::string(UserId) + " 500");
    EXPECT_EQ(Calls("flickr.groups.getInfo").size(), 1u);
    // After the photos, before the report: the last call of the run.
    EXPECT_EQ(m_service.Requests().back().Params.Value("method"), "flickr.groups.pools.getPhotos");

    const scan::PoolSummary& pools = m_window.Pools;
    ASSERT_EQ(pools.Ready.size(), 1u);
    EXPECT_EQ(pools.Ready[0].AwardGroup, "Gold");
    EXPECT_EQ(pools.Ready[0].Link, (store::GroupLink{"77@N20", " gold "}));
    EXPECT_EQ(pools.Ready[0].Throttle.Remaining, 2);
    ASSERT_EQ(pools.Ready[0].Photos.size(), 1u);
    EXPECT_EQ(pools.Ready[0].Photos[0].PhotoId, Id(5));
    EXPECT_EQ(pools.Ready[0].Photos[0].PageAddress,
              "https://www.flickr.com/photos/" + std::string(UserId) + "/" + Id(5) + "/");
    EXPECT_EQ(pools.UserGroups.size(), 2u);
    EXPECT_TRUE(pools.UnlinkedAwardGroups.empty());

    const std::string page = WrittenPage();
    const size_t ready = page.find("<div id=\"ready\">");
    ASSERT_NE(ready, std::string::npos) << page;
    EXPECT_LT(ready, page.find("    <tr>\r\n")) << "before the rows";
    EXPECT_NE(page.find("<h3>Gold <small>(2 of 5 left today)</small></h3>"), std::string::npos) << page;
    EXPECT_NE(page.find("href=\"" + pools.Ready[0].Photos[0].PageAddress + "\">"), std::string::npos);
    EXPECT_NE(page.find("Gold = 3 (2 / 1 / - ) <span class=\"pool\">in pool, posted on 2023-11-14</span><br>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Gold = 2 (2 / 1 / - ) <span class=\"pool\">pending, posted on 2023-11-17</span><br>"),
              std::string::npos);
    EXPECT_NE(page.find("Gold = 1 (2 / 1 / - )<br>"), std::string::npos) << "a second chance is not ready";
    InStore([](store::PoolRecords& pools) {
        EXPECT_EQ(pools.Links().at("Gold").GroupId, "77@N20");
        EXPECT_EQ(pools.Pool("77@N20").size(), 2u);
    });

    // Export writes the same page from what the run read, with no call.
    const std::string reported = page;
    m_service.ClearRequests();
    m_run.ExportReport();
    EXPECT_EQ(WrittenPage(), reported);
    EXPECT_TRUE(m_service.Requests().empty());
}

// Nothing linked: the user's groups are read for linking by hand, and the page is as it always was.
TEST_F(PoolRun, WithoutLinksThePageIsAsBefore)
{
    m_groups[1].Name = "Silver";
    m_run.StartScan();
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(Calls("flickr.people.getGroups").size(), 1u);
    EXPECT_EQ(PoolCalls(), 1u);
    EXPECT_TRUE(m_window.Pools.Ready.empty());
    EXPECT_EQ(m_window.Pools.UnlinkedAwardGroups, std::vector<std::string>{"Silver"});
    const std::string page = WrittenPage();
    EXPECT_EQ(page.find("ready"), std::string::npos) << page;
    EXPECT_EQ(page.find("class=\"pool\""), std::string::npos) << page;
}

// An unsigned run cannot be told the user's groups; a single photo's run is about its awards.
TEST_F(PoolRun, UnsignedAndSinglePhotoRunsAskNothingOfThePools)
{
    const struct {
        const char* Name;
        bool Signed;
        bool SinglePhoto;
        const char* Album;
    } cases[] = {{"unsigned album", false, false, UserId},
                 {"signed single photo", true, true, UserId},
                 {"signed, another member's album", true, false, "87654321@N00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_service.ClearRequests();
        m_window.Pools = {};
        m_signIns.Frob = c.Signed ? m_auth->IssueToken() : "";
        m_window.OkCancelAnswer = false; // no sign-in when asked
        m_window.UserIdText = c.Album;
        if (c.Album != std::string(UserId)) // last: the service serves that member's album from now on
            standin::InstallAlbum(m_service, std::make_shared<standin::StandInAlbum>(c.Album, 2), m_auth);
        m_window.PhotoAddressText = c.SinglePhoto ? "https://www.flickr.com/photos/someone/" + Id(5) : "";
        m_run.StartScan();
        EXPECT_EQ(m_window.Status, "Done");
        EXPECT_EQ(PoolCalls(), 0u);
        EXPECT_TRUE(m_window.Pools.UserGroups.empty());
        EXPECT_EQ(WrittenPage().find("id=\"ready\""), std::string::npos);
    }
}

// However the pools' reading fails, the run's counts and report stand: the report is written
// without the ready block and the end status says why.
TEST_F(PoolRun, FailedPoolReadLeavesReportWithoutBlock)
{
    using standin::StandInFault;
    const std::string unread = "Done - The groups' pools could not be read";
    const struct {
        const char* Name;
        const char* Method;
        StandInFault Fault;
        int FaultedCalls;
        std::string Status;
        size_t RetryWaits;
    } cases[] = {
        {"groups: 500 once", "flickr.people.getGroups", StandInFault::HttpStatus(500), 1, "Done", 1},
        {"groups: 500 lasting", "flickr.people.getGroups", StandInFault::HttpStatus(500), 6, unread, 6},
        {"groups: the service's failure", "flickr.people.getGroups", StandInFault::ServiceFailure(1, "User not found"),
         6, unread, 6},
        {"groups: busy for good", "flickr.people.getGroups", StandInFault::HttpStatus(503), 100, unread, 0},
        {"information: cut reply", "flickr.groups.getInfo", StandInFault::CloseMiddle(), 6, unread, 6},
        {"pool page: closed", "flickr.groups.pools.getPhotos", StandInFault::CloseBefore(), 6, unread, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        standin::StandInService service;
        standin::InstallAuth(service, m_auth);
        standin::InstallAlbum(service, m_album, m_auth);
        standin::InstallGroups(service, m_poolGroups, m_auth);
        for (int call = 1; call <= c.FaultedCalls; ++call)
            service.InjectFault(c.Method, call, c.Fault);
        const base::Settings settings = StandInRunSettings(service.BaseUrl());
        RecordingWindow window;
        window.UserIdText = UserId;
        window.PhotosToCheckValue = 5;
        RecordedSleeps sleeps;
        scan::ScanRun run(window, m_groups, settings, m_dataFolder, m_signIns);

        run.StartScan();
        EXPECT_EQ(window.Status, c.Status);
        EXPECT_EQ(sleeps.RetryWaits(), c.RetryWaits);
        EXPECT_EQ(run.AwardTotal(), 8);
        EXPECT_TRUE(window.ExportEnabled);
        EXPECT_TRUE(window.Messages.empty()) << window.Messages[0];
        const std::string page = WrittenPage();
        EXPECT_NE(page.find("Gold = 8 Awards / 4 photos<br>"), std::string::npos) << page;
        EXPECT_EQ(page.find("id=\"ready\"") != std::string::npos, c.Status == "Done") << page;
        EXPECT_EQ(window.Pools.Ready.empty(), c.Status != "Done");
    }
}

// A Stop while the pools are read ends their reading: the report comes as after any Stop.
TEST_F(PoolRun, StopWhilePoolsAreReadLeavesThemOut)
{
    m_window.OnShowStatus = [this] {
        if (m_window.Status.starts_with("Reading the pools"))
            m_run.RequestStop();
    };
    m_run.StartScan();
    EXPECT_EQ(m_window.Status, "Stopped - 5 of 5 photos");
    EXPECT_EQ(PoolCalls(), 0u);
    EXPECT_EQ(WrittenPage().find("id=\"ready\""), std::string::npos);
    EXPECT_TRUE(m_window.Pools.UserGroups.empty());
}

} // namespace
