#include <gtest/gtest.h>

#include "flickr/FlickrErrors.h"
#include "net/Http.h"
#include "standin/StandInAlbum.h"
#include "ScanTestSupport.h"

namespace {

class ScanRunTest : public RunTest<RecordingWindow> {
protected:
    ScanRunTest() : RunTest(base::SignInMethod::Frob)
    {
        m_window.StartEnabled = true;
        m_signIns.Frob = m_auth->IssueToken();
    }

    // No token yet; the user grants access on the login page the run opens.
    void GrantOnTheLoginPage()
    {
        m_signIns.Frob.clear();
        m_window.OnShowMessage = [this](const std::string& text) {
            if (text.starts_with("Press OK only after"))
                net::HttpGet(m_window.Opened.back() + "&confirm=1", "test");
        };
    }

    // An album of photoCount photos, oldest first; configure gives some of them comments.
    std::shared_ptr<standin::StandInAlbum> UseAlbum(int photoCount,
                                                    const std::function<void(standin::StandInAlbum&)>& configure = {})
    {
        auto album = std::make_shared<standin::StandInAlbum>(UserId, photoCount);
        if (configure)
            configure(*album);
        standin::InstallAlbum(m_service, album, m_auth);
        m_album = album;
        return album;
    }

    // The 0-based listing positions (oldest first) of the photos whose comments were asked for.
    std::vector<int> ScannedPositions() const
    {
        std::vector<int> positions;
        for (const auto& id : CalledIds("flickr.photos.comments.getList")) {
            int position = -1;
            for (int number = 1; number <= m_album->PhotoCount(); ++number) {
                if (m_album->Photo(number).Id == id)
                    position = number - 1;
            }
            positions.push_back(position);
        }
        return positions;
    }

    std::shared_ptr<standin::StandInAlbum> m_album;
};

TEST_F(ScanRunTest, ThreeListingPagesThenTheChosenRangeNewestFirst)
{
    UseAlbum(250);
    m_window.StartFromValue = 5;
    m_window.PhotosToCheckValue = 10;
    m_run.StartScan();

    EXPECT_EQ(m_window.PhotoTotal, "250");
    EXPECT_EQ(m_run.PageCount(), 3);
    const auto searches = Calls("flickr.photos.search");
    ASSERT_EQ(searches.size(), 3u);
    EXPECT_EQ(searches[0].Params.Value("page"), "");
    EXPECT_EQ(searches[1].Params.Value("page"), "2");
    EXPECT_EQ(searches[2].Params.Value("page"), "3");
    EXPECT_EQ(searches[0].Params.Value("sort"), "date-posted-asc");
    EXPECT_EQ(searches[0].Params.Value("per_page"), "100");
    EXPECT_EQ(Statuses("Processing photos list page"),
              (std::vector<std::string>{"Processing photos list page 1 / 3", "Processing photos list page 2 / 3",
                                        "Processing photos list page 3 / 3"}));

    EXPECT_EQ(ScannedPositions(), (std::vector<int>{245, 244, 243, 242, 241, 240, 239, 238, 237, 236}));
    const auto photoStatuses = Statuses("Processing photo ");
    ASSERT_EQ(photoStatuses.size(), 10u);
    EXPECT_EQ(photoStatuses.front(), "Processing photo 5 (1 / 10)");
    EXPECT_EQ(photoStatuses.back(), "Processing photo 14 (10 / 10)");
    EXPECT_EQ(m_window.StartFromValue, 5);
    EXPECT_EQ(m_window.PhotosToCheckValue, 10);

    // The progress bar: busy until the first page is read, then the pages, the photos (the time
    // left from the fourth on) and the report's rows; gone at the end.
    std::vector<std::string> steps;
    for (const std::string& shown : m_window.Progress)
        steps.push_back(shown.substr(0, shown.find(' ')));
    std::vector<std::string> expected = {"0/0", "1/3", "2/3", "3/3"};
    for (int phase = 0; phase < 2; ++phase)
        for (int i = 1; i <= 10; ++i)
            expected.push_back(std::to_string(i) + "/10");
    expected.push_back("hidden");
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(m_window.Progress[6], "3/10 3 / 10");
    EXPECT_TRUE(m_window.Progress[7].starts_with("4/10 4 / 10 - about ")) << m_window.Progress[7];
}

TEST_F(ScanRunTest, RangeIsFittedIntoTheAlbum)
{
    struct Case {
        int Photos, StartFrom, PhotosToCheck;
        int FittedStartFrom, FittedPhotosToCheck;
        std::vector<int> Positions;
        std::string FirstStatus;
    };
    const auto Descending = [](int from, int to) {
        std::vector<int> positions;
        for (int position = from; position >= to; --position)
            positions.push_back(position);
        return positions;
    };
    const Case cases[] = {
        {20, 30, 10, 20, 1, {0}, "Processing photo 20 (1 / 1)"},
        {20, 15, 10, 15, 6, {5, 4, 3, 2, 1, 0}, "Processing photo 15 (1 / 6)"},
        {20,
         1,
         500,
         1,
         20,
         {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         "Processing photo 1 (1 / 20)"},
        // Values typed into a field that still has the focus are fitted to 1..500 as well.
        {20, 0, 3, 1, 3, {19, 18, 17}, "Processing photo 1 (1 / 3)"},
        {20, -4, 1, 1, 1, {19}, "Processing photo 1 (1 / 1)"},
        {600, 1, 999, 1, 500, Descending(599, 100), "Processing photo 1 (1 / 500)"},
    };
    for (const auto& c : cases) {
        m_service.ClearRequests();
        m_window.Events.clear();
        UseAlbum(c.Photos);
        m_window.StartFromValue = c.StartFrom;
        m_window.PhotosToCheckValue = c.PhotosToCheck;
        m_run.StartScan();
        EXPECT_EQ(m_window.StartFromValue, c.FittedStartFrom)
            << c.Photos << "/" << c.StartFrom << "/" << c.PhotosToCheck;
        EXPECT_EQ(m_window.PhotosToCheckValue, c.FittedPhotosToCheck)
            << c.Photos << "/" << c.StartFrom << "/" << c.PhotosToCheck;
        EXPECT_EQ(ScannedPositions(), c.Positions) << c.Photos << "/" << c.StartFrom << "/" << c.PhotosToCheck;
        EXPECT_EQ(Statuses("Processing photo ").front(), c.FirstStatus);
    }
}

TEST_F(ScanRunTest, CountsAwardsWritesAndOpensTheReportAndEndsDone)
{
    UseAlbum(3, [](standin::StandInAlbum& album) {
        album.SetComments(3, {"GoldAward for you", "lovely", "GoldAward again", ""});
        album.SetComments(1, {"GoldAward"});
    });
    m_window.PhotosToCheckValue = 3;
    m_window.CommentTotal = "77";
    m_window.OnProcessPendingEvents = [this] {
        // The previous run's figures stay until the first photo is done.
        if (Calls("flickr.photos.comments.getList").size() == 1 && m_run.CommentTotal() < 4) {
            EXPECT_EQ(m_window.CommentTotal, "77");
        }
    };
    m_run.StartScan();

    EXPECT_EQ(m_run.CommentTotal(), 5);
    EXPECT_EQ(m_run.AwardTotal(), 3);
    EXPECT_EQ(m_window.CommentTotal, "5");
    EXPECT_EQ(m_window.AwardTotal, "3");
    EXPECT_EQ(m_groups[1].AwardCount, 3);
    EXPECT_EQ(m_groups[1].PhotoCount, 2);
    EXPECT_EQ(m_run.Photos()[1].PhotoId, m_album->Photo(3).Id);
    EXPECT_EQ(m_run.Photos()[1].Counts[1], 2);
    EXPECT_EQ(m_run.Photos()[3].Counts[1], 1);
    EXPECT_EQ(m_signIns.Saves, 1);
    EXPECT_EQ(Calls("flickr.auth.checkToken").size(), 1u);
    EXPECT_TRUE(Calls("flickr.auth.getFrob").empty());

    const std::string page = WrittenPage();
    EXPECT_NE(page.find("src=\"green.gif\"> Gold = 2 (2 / 1 / - )<br>"), std::string::npos);
    EXPECT_NE(page.find("src=\"yellow.gif\"> Gold = 1 (2 / 1 / - )<br>"), std::string::npos);
    EXPECT_NE(page.find("Gold = 3 Awards / 2 photos<br>"), std::string::npos);
    EXPECT_EQ(m_window.Opened, (std::vector<std::string>{"file://" + m_dataFolder + "html/results.html"}));

    const std::vector<std::string> tail(m_window.Events.end() - 4, m_window.Events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"stop:0", "export:1", "status:Done", "start:1"}));
    EXPECT_EQ(m_window.Events[0], "start:0");
    EXPECT_EQ(m_window.Events[1], "stop:1");
    EXPECT_EQ(m_window.Events[2], "status:Contacting the server...");
}

TEST_F(ScanRunTest, StopDuringTheListingEndsWithoutReport)
{
    UseAlbum(250);
    m_window.OnProcessPendingEvents = [this] { m_run.RequestStop(); };
    m_run.StartScan();

    EXPECT_EQ(Calls("flickr.photos.search").size(), 2u);
    EXPECT_TRUE(Calls("flickr.photos.comments.getList").empty());
    EXPECT_EQ(m_window.Status, "Process stopped");
    EXPECT_FALSE(std::filesystem::exists(HtmlFolder() / "results.html"));
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_FALSE(m_window.ExportEnabled);
}

// A stop between the comments of a photo: the photo is finished, nothing more is fetched, and
// the report covers the photos read, without the titles and pictures it did not fetch.
TEST_F(ScanRunTest, StopDuringThePhotosReportsThePhotosReadAndSaysSo)
{
    UseAlbum(5, [](standin::StandInAlbum& album) { album.SetComments(4, {"GoldAward", "GoldAward", "x"}); });
    m_window.PhotosToCheckValue = 5;
    m_window.OnProcessPendingEvents = [this] {
        if (Calls("flickr.photos.comments.getList").size() == 2)
            m_run.RequestStop();
    };
    m_run.StartScan();

    EXPECT_EQ(Calls("flickr.photos.comments.getList").size(), 2u);
    EXPECT_EQ(m_run.CommentTotal(), 3);
    EXPECT_EQ(m_window.CommentTotal, "3");
    const auto stopped = std::find(m_window.Events.begin(), m_window.Events.end(), "status:Process stopped");
    ASSERT_NE(stopped, m_window.Events.end());
    EXPECT_EQ(*(stopped + 1), "stop:0");
    EXPECT_EQ(*(stopped + 2), "status:Preparing results page (1 / 5)");
    EXPECT_TRUE(Calls("flickr.photos.getInfo").empty());
    EXPECT_TRUE(Calls("flickr.photos.getSizes").empty());
    const std::string page = WrittenPage();
    EXPECT_NE(page.find("<a href=\"\">"), std::string::npos);
    EXPECT_NE(page.find("src=\"green.gif\"> Gold = 2 (2 / 1 / - )<br>"), std::string::npos);
    EXPECT_NE(page.find("<p>\r\nStopped - 2 of 5 photos<br>\r\nGold = 2 Awards / 1 photos<br>"), std::string::npos);
    EXPECT_EQ(m_window.Status, "Stopped - 2 of 5 photos");
    EXPECT_TRUE(m_window.ExportEnabled);
    EXPECT_EQ(m_window.Progress.front(), "0/0 ");
    EXPECT_EQ(m_window.Progress.back(), "hidden");

    // Export fetches again what the stopped run left out, and the page still says how far the run got.
    m_run.ExportReport();
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), (std::vector<std::string>{m_album->Photo(4).Id}));
    EXPECT_NE(WrittenPage().find("Stopped - 2 of 5 photos<br>"), std::string::npos);
    EXPECT_EQ(m_window.Status, "Export terminated");
}

// Six failures, or the service's own "fail" answer (not retried): the entry stays empty, the
// run goes on, and the end of the run says how many photos went unread.
TEST_F(ScanRunTest, PhotosWhoseCommentsCannotBeReadAreCountedAndTold)
{
    const struct {
        const char* Name;
        bool ServiceFail;
        size_t Waits;
        long Asked;
    } cases[] = {
        {"six failures", false, 6, 6},
        {"stat=\"fail\"", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_service.ClearRequests();
        m_sleeps.Waits.clear();
        UseAlbum(5, [](standin::StandInAlbum& album) {
            album.SetComments(3, {"GoldAward"});
            album.SetComments(2, {"GoldAward"});
        });
        m_window.PhotosToCheckValue = 5;
        if (c.ServiceFail) {
            m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(3).Id,
                                  standin::StandInService::FailReply(1, "Photo not found"));
        } else {
            for (int call = 3; call <= 8; ++call)
                m_service.InjectFault("flickr.photos.comments.getList", call, standin::StandInFault::HttpStatus(503));
        }
        m_run.StartScan();

        EXPECT_EQ(RetryWaits(), c.Waits);
        const auto ids = CalledIds("flickr.photos.comments.getList");
        EXPECT_EQ(std::count(ids.begin(), ids.end(), m_album->Photo(3).Id), c.Asked);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), m_album->Photo(2).Id), 1);
        EXPECT_EQ(m_run.Photos()[3].PhotoId, "");
        EXPECT_EQ(m_run.Photos()[3].Counts[1], 0);
        EXPECT_EQ(m_run.Photos()[4].PhotoId, m_album->Photo(2).Id);
        EXPECT_EQ(m_run.Photos()[4].Counts[1], 1);
        EXPECT_EQ(m_run.AwardTotal(), 1);
        EXPECT_EQ(m_run.UnreadPhotos(), 1);
        EXPECT_EQ(m_window.Status, "Done - Photos that could not be read: 1");
        EXPECT_TRUE(m_window.ExportEnabled);
        EXPECT_NE(WrittenPage().find(
                      "<p>\r\nPhotos that could not be read: 1<br>\r\nGold = 1 Awards / 1 photos<br>\r\n</p>"),
                  std::string::npos)
            << WrittenPage();
        m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(3).Id,
                              m_album->CommentsReply(m_album->Photo(3).Id));
    }

    // Export rebuilds the page from the same run, the count with it.
    m_window.Events.clear();
    m_run.ExportReport();
    EXPECT_NE(WrittenPage().find("Photos that could not be read: 1<br>"), std::string::npos);
    EXPECT_EQ(m_window.Status, "Export terminated");
}

TEST_F(ScanRunTest, OddCommentRepliesAreReadAsFarAsTheyGo)
{
    UseAlbum(3);
    const auto script = [this](int number, const std::string& body) {
        m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(number).Id, body);
    };
    script(3, "");
    script(2, "{\"stat\": \"ok\"}");
    script(1, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n<comments photo_id=\"" +
                  m_album->Photo(1).Id + "\">\n\t<comment id=\"1\">GoldAward</comment>\n\t<comment id=\"2\">GoldAw");
    m_window.PhotosToCheckValue = 3;
    m_run.StartScan();

    EXPECT_EQ(m_run.Photos()[1].PhotoId, "");
    EXPECT_EQ(m_run.Photos()[2].PhotoId, "");
    EXPECT_EQ(m_run.Photos()[3].PhotoId, m_album->Photo(1).Id);
    EXPECT_EQ(m_run.CommentTotal(), 1);
    EXPECT_EQ(m_run.AwardTotal(), 1);
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), (std::vector<std::string>{m_album->Photo(1).Id}));
    // Replies that came, however odd, were read: nothing is counted as unread.
    EXPECT_EQ(m_run.UnreadPhotos(), 0);
    EXPECT_EQ(m_window.Status, "Done");
}

TEST_F(ScanRunTest, NoPhotoReadKeepsThePreviousReport)
{
    UseAlbum(3, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(2).Id,
                          standin::StandInService::FailReply(1, "Photo not found"));
    WriteWholeFile(HtmlFolder() / "results.html", "earlier");
    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + m_album->Photo(2).Id;
    m_run.StartScan();

    EXPECT_EQ(WrittenPage(), "earlier");
    EXPECT_TRUE(m_window.Opened.empty());
    EXPECT_TRUE(Calls("flickr.photos.getInfo").empty());
    EXPECT_EQ(m_window.Status, "No photo could be read: the previous report is kept");
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_FALSE(m_window.ExportEnabled);
}

TEST_F(ScanRunTest, ListingWithoutPagesReadsOnlyTheFirstPage)
{
    UseAlbum(3);
    m_service.ScriptReply("flickr.photos.search",
                          standin::OkReply("<photos page=\"1\" perpage=\"100\" total=\"300\">\n"
                                           "\t<photo id=\"" +
                                           m_album->Photo(1).Id +
                                           "\" owner=\"x\" />\n"
                                           "\t<photo id=\"" +
                                           m_album->Photo(2).Id + "\" owner=\"x\" />\n</photos>\n"));
    m_window.PhotosToCheckValue = 10;
    m_run.StartScan();

    EXPECT_EQ(m_run.PageCount(), 0);
    EXPECT_EQ(m_window.PhotoTotal, "300");
    EXPECT_EQ(Calls("flickr.photos.search").size(), 1u);
    EXPECT_EQ(Statuses("Processing photos list page"), (std::vector<std::string>{"Processing photos list page 1 / 0"}));
    EXPECT_EQ(ScannedPositions(), (std::vector<int>{1, 0}));
}

// However many pages the header claims, the listing asks no more than its total fills and
// ends at the first page without photos.
TEST_F(ScanRunTest, ListingEndsWhereItsPhotosDo)
{
    constexpr int64_t Huge = 2147483647;
    const struct {
        const char* Name;
        std::optional<int64_t> Total, Pages;
        size_t Searches;
    } cases[] = {
        {"pages beyond the total", std::nullopt, Huge, 2},
        {"total and pages beyond the album", Huge, Huge, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_service.ClearRequests();
        UseAlbum(101, [&](standin::StandInAlbum& album) {
            album.ClaimedTotal = c.Total;
            album.ClaimedPages = c.Pages;
            album.SetComments(101, {"GoldAward"});
        });
        m_window.StartFromValue = 1;
        m_window.PhotosToCheckValue = 2;
        m_run.StartScan();

        EXPECT_EQ(Calls("flickr.photos.search").size(), c.Searches);
        EXPECT_EQ(ScannedPositions(), (std::vector<int>{100, 99}));
        EXPECT_EQ(m_window.Status, "Done");
    }
}

// A page that fails six times ends the run as a stop in the listing would: a list with a page
// missing would put "Start from" on other photos.
TEST_F(ScanRunTest, ListingThatCannotBeReadEndsWithoutReport)
{
    const struct {
        const char* Name;
        int Photos;
        int FailingCall;
        size_t Searches;
        std::string Status, PhotoTotal;
    } cases[] = {
        {"first page fails", 3, 1, 6, "The album listing could not be read", "earlier"},
        {"second page fails", 250, 2, 7, "The album listing could not be read", "250"},
        {"empty album", 0, 0, 1, "ERROR: NO PHOTO!", "0"},
    };
    int earlierSearches = 0; // the service counts the calls a fault is put on from its start
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        earlierSearches += static_cast<int>(Calls("flickr.photos.search").size());
        m_service.ClearRequests();
        m_sleeps.Waits.clear();
        UseAlbum(c.Photos);
        for (int call = c.FailingCall; c.FailingCall > 0 && call < c.FailingCall + 6; ++call)
            m_service.InjectFault("flickr.photos.search", earlierSearches + call, standin::StandInFault::CloseMiddle());
        m_window.PhotoTotal = "earlier";
        m_run.StartScan();

        EXPECT_EQ(Calls("flickr.photos.search").size(), c.Searches);
        EXPECT_EQ(RetryWaits(), c.FailingCall > 0 ? 6u : 0u);
        EXPECT_EQ(m_window.PhotoTotal, c.PhotoTotal);
        EXPECT_EQ(m_window.Status, c.Status);
        EXPECT_TRUE(Calls("flickr.photos.comments.getList").empty());
        EXPECT_FALSE(std::filesystem::exists(HtmlFolder() / "results.html"));
        EXPECT_TRUE(m_window.StartEnabled);
        EXPECT_FALSE(m_window.StopEnabled);
        EXPECT_FALSE(m_window.ExportEnabled);
    }
}

TEST_F(ScanRunTest, SinglePhotoModeFitsTheFieldsAndSkipsTheListing)
{
    UseAlbum(3, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    m_signIns.Frob.clear();
    m_window.UserIdText = scan::PlaceholderUserId;
    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + m_album->Photo(2).Id;
    m_window.StartFromValue = 3;
    m_window.PhotosToCheckValue = 10;
    m_run.StartScan();

    EXPECT_TRUE(Calls("flickr.photos.search").empty());
    EXPECT_TRUE(Calls("flickr.auth.getFrob").empty());
    EXPECT_TRUE(Calls("flickr.auth.checkToken").empty());
    EXPECT_EQ(m_signIns.Saves, 0);
    EXPECT_EQ(m_window.StartFromValue, 1);
    EXPECT_EQ(m_window.PhotosToCheckValue, 1);
    EXPECT_EQ(Statuses("Processing photo "), (std::vector<std::string>{"Processing photo 1 (1 / 1)"}));
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList"), (std::vector<std::string>{m_album->Photo(2).Id}));
    EXPECT_EQ(m_run.AwardTotal(), 1);
    EXPECT_EQ(m_window.PhotoTotal, "0");

    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/";
    m_run.StartScan();
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList").back(), "");
}

TEST_F(ScanRunTest, NothingHappensWithoutAUserIdOrWithoutTheKey)
{
    UseAlbum(3);
    for (const char* userId : {scan::PlaceholderUserId, "12345678"}) {
        m_window.UserIdText = userId;
        m_run.StartScan();
        EXPECT_TRUE(m_window.Events.empty()) << userId;
    }

    m_window.UserIdText = UserId;
    m_settings.SharedSecret.clear();
    m_run.StartScan();
    ASSERT_EQ(m_window.Events.size(), 1u);
    EXPECT_NE(m_window.Messages[0].find("QUILLMARK_API_KEY"), std::string::npos);
    EXPECT_NE(m_window.Messages[0].find("QUILLMARK_SHARED_SECRET"), std::string::npos);
    EXPECT_TRUE(m_service.Requests().empty());
}

TEST_F(ScanRunTest, RejectedTokenEndsTheRunWithItsErrorAndFreesStart)
{
    UseAlbum(3);
    m_signIns.Frob = "not-a-token";
    m_window.ExportEnabled = true;
    EXPECT_THROW(m_run.StartScan(), flickr::FlickrAuthError);
    EXPECT_EQ(m_signIns.Saves, 0);
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_TRUE(m_window.ExportEnabled);
    EXPECT_EQ(m_window.Status, "Contacting the server...");

    // A missing template ends the run the same way, after its photos.
    m_signIns.Frob = m_auth->IssueToken();
    std::filesystem::remove(HtmlFolder() / "header.html");
    m_window.ExportEnabled = false;
    EXPECT_THROW(m_run.StartScan(), base::FileError);
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_FALSE(m_window.ExportEnabled);
}

TEST_F(ScanRunTest, FirstRunWithoutTokenAuthorisesThenChecksAndSavesTheToken)
{
    UseAlbum(2);
    GrantOnTheLoginPage();
    m_run.StartScan();

    std::vector<std::string> authCalls;
    for (const auto& request : m_service.Requests()) {
        const std::string method = request.Params.Value("method");
        if (method.starts_with("flickr.auth."))
            authCalls.push_back(method);
    }
    EXPECT_EQ(authCalls,
              (std::vector<std::string>{"flickr.auth.getFrob", "flickr.auth.getToken", "flickr.auth.checkToken"}));
    EXPECT_FALSE(m_signIns.Frob.empty());
    EXPECT_EQ(m_signIns.Saves, 1);
    EXPECT_EQ(Calls("flickr.photos.search")[0].Params.Value("auth_token"), m_signIns.Frob);
    EXPECT_EQ(m_window.Status, "Done");
}

// A check lost to the connection leaves the token just given for the next Start, unsaved: the
// user does not go through the browser again.
TEST_F(ScanRunTest, ATokenJustGivenOutlivesAFailedCheck)
{
    UseAlbum(2);
    GrantOnTheLoginPage();
    m_service.InjectFault("flickr.auth.checkToken", 1, standin::StandInFault::HttpStatus(500));
    EXPECT_THROW(m_run.StartScan(), net::HttpError);
    const std::string given = m_signIns.Frob;
    EXPECT_FALSE(given.empty());
    EXPECT_EQ(m_signIns.Saves, 0);

    m_run.StartScan();
    EXPECT_EQ(Calls("flickr.auth.getFrob").size(), 1u);
    EXPECT_EQ(Calls("flickr.auth.checkToken").size(), 2u);
    EXPECT_EQ(m_signIns.Frob, given);
    EXPECT_EQ(m_signIns.Saves, 1);
    EXPECT_EQ(m_window.Status, "Done");
}

TEST_F(ScanRunTest, ExportRebuildsTheReportAndNothingStartsWhileItIsBuilt)
{
    UseAlbum(2, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    m_window.PhotosToCheckValue = 2;
    m_run.StartScan();
    ASSERT_NE(WrittenPage().find("yellow.gif"), std::string::npos);

    m_window.StarsShown[1] = false;
    size_t nested = 0;
    m_window.OnProcessPendingEvents = [this, &nested] {
        const size_t before = m_service.Requests().size();
        m_run.StartScan();
        m_run.ExportReport();
        nested += m_service.Requests().size() - before;
    };
    m_window.Events.clear();
    m_run.ExportReport();

    EXPECT_EQ(nested, 0u);
    EXPECT_EQ(WrittenPage().find("yellow.gif"), std::string::npos);
    EXPECT_EQ(m_window.Status, "Export terminated");
    EXPECT_EQ(std::count(m_window.Events.begin(), m_window.Events.end(), "start:0"), 0);
    EXPECT_EQ(m_window.Opened.size(), 2u);
}

} // namespace
