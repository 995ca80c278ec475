#include <gtest/gtest.h>

#include <functional>

#include <ctime>

#include "flickr/FlickrErrors.h"
#include "net/Http.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInGzip.h"
#include "ScanTestSupport.h"

namespace {

class ScanRunTest : public RunTest<RecordingWindow> {
protected:
    ScanRunTest() : RunTest(base::SignInMethod::Frob)
    {
        m_window.StartEnabled = true;
        m_signIns.Frob = m_auth->IssueToken();
    }

    // Stop is pressed as the first listing page is read.
    void StopAtTheListing()
    {
        m_window.OnShowStatus = [this] {
            if (m_window.Status.starts_with("Processing photos list page"))
                m_run.RequestStop();
        };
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

    // The positions counted from the newest (1) of the photos whose comments were asked for.
    std::vector<int> ScannedFromNewest() const
    {
        std::vector<int> positions;
        for (int position : ScannedPositions())
            positions.push_back(m_album->PhotoCount() - position);
        return positions;
    }

    // The upload time of the photo at position from the newest, as the search sends it.
    std::string UploadTimeAt(int position) const
    {
        return std::to_string(m_album->Photo(m_album->PhotoCount() + 1 - position).DateUploaded);
    }

    // Each search's page and upload-time bound, as "page" or "page <= time".
    std::vector<std::string> Searches() const
    {
        std::vector<std::string> searches;
        for (const auto& call : Calls("flickr.photos.search")) {
            const std::string page = call.Params.Has("page") ? call.Params.Value("page") : "1";
            const std::string bound = call.Params.Value("max_upload_date");
            searches.push_back(bound.empty() ? page : page + " <= " + bound);
        }
        return searches;
    }

    void ExpectNothingScannedOrWritten(const std::string& status)
    {
        EXPECT_EQ(m_window.Status, status);
        EXPECT_TRUE(Calls("flickr.photos.comments.getList").empty());
        EXPECT_EQ(WrittenPage(), "earlier");
        EXPECT_TRUE(m_window.Opened.empty());
        EXPECT_TRUE(m_window.StartEnabled);
        EXPECT_FALSE(m_window.StopEnabled);
        EXPECT_FALSE(m_window.ExportEnabled);
    }

    std::shared_ptr<standin::StandInAlbum> m_album;
};

// A photo id in the base58 of the service's short links.
std::string EncodeShortId(uint64_t id)
{
    const std::string alphabet = "123456789abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";
    std::string text;
    for (; id > 0; id /= 58)
        text.insert(text.begin(), alphabet[id % 58]);
    return text;
}

// A search reply of the album: the header with its total, then the lines given.
std::string ListingReply(int64_t total, const std::string& photoLines)
{
    const std::string header = "<photos page=\"1\" pages=\"1\" perpage=\"500\" total=\"" + std::to_string(total) + "\"";
    return standin::OkReply(photoLines.empty() ? header + " />\n" : header + ">\n" + photoLines + "</photos>\n");
}

// Newest first, 500 a page, only the pages that hold the range asked for; beyond the search's
// first 4,000 results through a search narrowed to the photos uploaded no later than the last
// one it reaches, which must give the same photos as the album's own order.
TEST_F(ScanRunTest, ListsOnlyThePagesThatHoldTheRangeNewestFirst)
{
    struct Bound {
        int Page;
        int Position = 0; // the position whose upload time bounds the search; 0: none
    };
    const struct {
        const char* Name;
        int Photos, StartFrom, PhotosToCheck;
        std::vector<Bound> Searches;
        std::pair<int, int> SharedUpload = {0, 0}; // positions from .. to uploaded in one second
    } cases[] = {
        {"one page", 250, 5, 10, {{1}}},
        {"across two pages", 1200, 490, 20, {{1}, {2}}},
        {"a later page alone", 1200, 1100, 10, {{3}}},
        {"the last page the search reaches", 5000, 3600, 10, {{8}}},
        {"the 4,000th alone", 5000, 4000, 1, {{8}}},
        {"beyond the first 4,000", 5000, 4500, 10, {{8}, {2, 4000}}},
        {"across the 4,000th", 5000, 3995, 10, {{8}, {1, 4000}}},
        {"twice beyond", 9000, 8980, 10, {{8}, {8, 4000}, {2, 7999}}},
        {"sharing the 4,000th's second", 5000, 3995, 10, {{8}, {1, 4000}}, {3990, 4010}},
        {"shifted by a shared second", 5000, 4490, 20, {{8}, {1, 4000}, {2, 4000}}, {3990, 4010}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_service.ClearRequests();
        m_window.Events.clear();
        UseAlbum(c.Photos, [&](standin::StandInAlbum& album) {
            for (int position = c.SharedUpload.first; position > 0 && position <= c.SharedUpload.second; ++position)
                album.Photo(c.Photos + 1 - position).DateUploaded = album.Photo(c.Photos + 1 - 4000).DateUploaded;
        });
        m_window.StartFromValue = c.StartFrom;
        m_window.PhotosToCheckValue = c.PhotosToCheck;
        m_run.StartScan();

        std::vector<std::string> expected;
        for (const Bound& search : c.Searches)
            expected.push_back(std::to_string(search.Page) +
                               (search.Position ? " <= " + UploadTimeAt(search.Position) : ""));
        EXPECT_EQ(Searches(), expected);
        std::vector<int> range;
        for (int position = c.StartFrom; position < c.StartFrom + c.PhotosToCheck; ++position)
            range.push_back(position);
        EXPECT_EQ(ScannedFromNewest(), range);
        EXPECT_EQ(m_window.PhotoTotal, std::to_string(c.Photos));
        EXPECT_EQ(m_window.StartFromValue, c.StartFrom);
        EXPECT_EQ(m_window.PhotosToCheckValue, c.PhotosToCheck);
        EXPECT_EQ(m_window.Status, "Done");
    }

    // Every license, newest first, a full page, with what the report shows.
    const auto first = Calls("flickr.photos.search").front().Params;
    EXPECT_FALSE(first.Has("license"));
    EXPECT_EQ(first.Value("sort"), "date-posted-desc");
    EXPECT_EQ(first.Value("per_page"), "500");
    EXPECT_EQ(first.Value("extras"), "date_upload,last_update,path_alias,url_sq");

    // The status counts the album's pages of 500, also for a narrowed search.
    EXPECT_EQ(Statuses("Processing photos list page"),
              (std::vector<std::string>{"Processing photos list page 8 / 10", "Processing photos list page 8 / 10",
                                        "Processing photos list page 9 / 10"}));
    const auto photoStatuses = Statuses("Processing photo ");
    EXPECT_EQ(photoStatuses.front(), "Processing photo 4490 (1 / 20)");
    EXPECT_EQ(photoStatuses.back(), "Processing photo 4509 (20 / 20)");
}

// A photo under a Creative Commons license is listed like any other.
TEST_F(ScanRunTest, PhotosOfEveryLicenseAreListed)
{
    UseAlbum(4, [](standin::StandInAlbum& album) {
        album.Photo(4).License = 4;
        album.Photo(3).License = 9;
    });
    m_window.PhotosToCheckValue = 3;
    m_run.StartScan();
    EXPECT_EQ(m_window.PhotoTotal, "4");
    EXPECT_EQ(ScannedFromNewest(), (std::vector<int>{1, 2, 3}));
}

// A photo address typed while the album is listed does not make the album run a one-photo run.
TEST_F(ScanRunTest, TheModeIsTheOneChosenAtStart)
{
    UseAlbum(250);
    m_window.StartFromValue = 5;
    m_window.PhotosToCheckValue = 10;
    m_window.OnShowStatus = [this] {
        if (m_window.Status.starts_with("Processing photos list page"))
            m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + m_album->Photo(1).Id;
    };
    m_run.StartScan();

    EXPECT_EQ(ScannedFromNewest(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// The progress bar: busy until the first page is read, then the listing page, the photos (the
// time left from the fourth on) and the report's rows; gone at the end.
TEST_F(ScanRunTest, ProgressFollowsPagesPhotosAndTheReport)
{
    UseAlbum(5);
    m_window.PhotosToCheckValue = 5;
    m_run.StartScan();

    std::vector<std::string> steps;
    for (const std::string& shown : m_window.Progress)
        steps.push_back(shown.substr(0, shown.find(' ')));
    EXPECT_EQ(steps, (std::vector<std::string>{"0/0", "1/1", "1/5", "2/5", "3/5", "4/5", "5/5", "1/5", "2/5", "3/5",
                                               "4/5", "5/5", "hidden"}));
    EXPECT_EQ(m_window.Progress[4], "3/5 3 / 5");
    EXPECT_TRUE(m_window.Progress[5].starts_with("4/5 4 / 5 - about ")) << m_window.Progress[5];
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
        // Values typed into a field that still has the focus are fitted as well.
        {20, 0, 3, 1, 3, {19, 18, 17}, "Processing photo 1 (1 / 3)"},
        {20, -4, 1, 1, 1, {19}, "Processing photo 1 (1 / 1)"},
        // No cap of 500; "All" (0) reads to the oldest photo and stays "All".
        {600, 1, 999, 1, 600, Descending(599, 0), "Processing photo 1 (1 / 600)"},
        {20, 5, 0, 5, 0, Descending(15, 0), "Processing photo 5 (1 / 16)"},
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

TEST_F(ScanRunTest, CountsAwardsWritesOpensTheReportEndsDone)
{
    UseAlbum(3, [](standin::StandInAlbum& album) {
        album.SetComments(3, {"GoldAward for you", "lovely", "GoldAward again", ""});
        album.SetComments(1, {"GoldAward"});
    });
    m_window.PhotosToCheckValue = 3;
    m_run.StartScan();

    EXPECT_EQ(m_run.CommentTotal(), 5);
    EXPECT_EQ(m_run.AwardTotal(), 3);
    EXPECT_EQ(m_window.CommentTotal, "5");
    EXPECT_EQ(m_window.AwardTotal, "3");
    EXPECT_EQ(m_run.Counts()[1].AwardCount, 3);
    EXPECT_EQ(m_run.Counts()[1].PhotoCount, 2);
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
    UseAlbum(600);
    m_window.StartFromValue = 499;
    m_window.PhotosToCheckValue = 5;
    StopAtTheListing();
    m_run.StartScan();

    EXPECT_EQ(Calls("flickr.photos.search").size(), 1u);
    EXPECT_TRUE(Calls("flickr.photos.comments.getList").empty());
    EXPECT_EQ(m_window.Status, "Process stopped");
    EXPECT_FALSE(std::filesystem::exists(HtmlFolder() / "results.html"));
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_FALSE(m_window.ExportEnabled);
}

// A run stopped in its listing leaves the last run's table to Export as it was: not "stopped".
TEST_F(ScanRunTest, StopInTheListingKeepsTheLastRunsExport)
{
    UseAlbum(600);
    m_window.PhotosToCheckValue = 5;
    m_run.StartScan();
    ASSERT_EQ(m_window.Status, "Done");

    StopAtTheListing();
    m_run.StartScan();
    ASSERT_EQ(m_window.Status, "Process stopped");
    m_window.OnShowStatus = nullptr;

    m_run.ExportReport();
    EXPECT_EQ(m_window.Status, "Report rebuilt");
    EXPECT_EQ(WrittenPage().find("Stopped"), std::string::npos);
    EXPECT_NE(WrittenPage().find("        Photos 1 to 5 of 600 \u2014"), std::string::npos);
}

// A stop between the comments of a photo: the photo is finished, and the report covers the
// photos read and says how far the run got.
TEST_F(ScanRunTest, StopInThePhotosReportsThoseReadAndSaysSo)
{
    UseAlbum(5, [](standin::StandInAlbum& album) { album.SetComments(4, {"GoldAward", "GoldAward", "x"}); });
    m_window.PhotosToCheckValue = 5;
    m_window.OnPhotoCounted = [this] {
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
    const std::string page = WrittenPage();
    EXPECT_NE(page.find("<br>Photo 4</a>"), std::string::npos);
    EXPECT_NE(page.find("src=\"green.gif\"> Gold = 2 (2 / 1 / - )<br>"), std::string::npos);
    // The page covers the two photos read, not the five asked for.
    EXPECT_NE(page.find("        Photos 1 to 2 of 5 \u2014"), std::string::npos);
    EXPECT_NE(page.find("        Stopped before the end: the report covers the photos scanned until then<br>\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<p>\r\nStopped - 2 of 5 photos<br>\r\nGold = 2 Awards / 1 photos<br>"), std::string::npos);
    EXPECT_EQ(m_window.Status, "Stopped - 2 of 5 photos");
    EXPECT_TRUE(m_window.ExportEnabled);
    EXPECT_EQ(m_window.Progress.front(), "0/0 ");
    EXPECT_EQ(m_window.Progress.back(), "hidden");

    // The exported page still says how far the run got.
    m_run.ExportReport();
    EXPECT_NE(WrittenPage().find("Stopped - 2 of 5 photos<br>"), std::string::npos);
    EXPECT_EQ(m_window.Status, "Report rebuilt");
}

// The report asks the service nothing, so a Stop while it is prepared ends nothing more: the page
// is written whole and says that the run was stopped, and so does Export's page later.
// Closing the window while the report is made: no page is written or opened, and nothing starts
// any more.
TEST_F(ScanRunTest, AbandonedInTheReportWritesAndOpensNothing)
{
    UseAlbum(5, [](standin::StandInAlbum& album) { album.SetComments(4, {"GoldAward"}); });
    m_window.PhotosToCheckValue = 5;
    m_window.OnShowStatus = [this] {
        if (m_window.Status.starts_with("Preparing results page"))
            m_run.Abandon();
    };
    m_run.StartScan();

    EXPECT_FALSE(std::filesystem::exists(HtmlFolder() / "results.html"));
    EXPECT_TRUE(m_window.Opened.empty());
    EXPECT_FALSE(m_window.ExportEnabled);
    const size_t before = m_service.Requests().size();
    const size_t events = m_window.Events.size();
    m_run.StartScan();
    m_run.ExportReport();
    EXPECT_EQ(m_service.Requests().size(), before);
    EXPECT_EQ(m_window.Events.size(), events);
}

TEST_F(ScanRunTest, StopInTheReportWritesItAndSaysSo)
{
    UseAlbum(5, [](standin::StandInAlbum& album) { album.SetComments(4, {"GoldAward", "GoldAward"}); });
    m_window.PhotosToCheckValue = 5;
    m_window.OnShowStatus = [this] {
        if (m_window.Status == "Preparing results page (2 / 5)")
            m_run.RequestStop();
    };
    m_run.StartScan();

    EXPECT_EQ(m_window.Status, "Stopped - 5 of 5 photos");
    const std::string stopped = "<p>\r\nStopped - 5 of 5 photos<br>\r\n";
    EXPECT_NE(WrittenPage().find("<br>Photo 4</a>"), std::string::npos);
    EXPECT_NE(WrittenPage().find(stopped), std::string::npos);
    EXPECT_EQ(m_window.Opened.size(), 1u);

    m_window.OnShowStatus = nullptr;
    m_run.ExportReport();
    EXPECT_EQ(m_window.Status, "Report rebuilt");
    EXPECT_NE(WrittenPage().find(stopped), std::string::npos);
}

// The page says whose album, when and which positions the run read; Export says the same of
// that run whatever the fields hold since. A single photo is named by its address.
TEST_F(ScanRunTest, TheReportSaysWhatTheRunCovered)
{
    const auto coverage = [this] {
        const std::string page = WrittenPage();
        const size_t start = page.find("<tr class=\"coverage\">"), end = page.find("</tr>", start);
        return start == std::string::npos ? std::string() : page.substr(start, end - start);
    };
    const auto minute = [](std::time_t time) {
        std::tm local{};
        localtime_r(&time, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        return std::string(text);
    };
    UseAlbum(30, [](standin::StandInAlbum& album) { album.SetComments(18, {"GoldAward"}); });
    m_window.StartFromValue = 11;
    m_window.PhotosToCheckValue = 5;
    const std::time_t before = std::time(nullptr);
    m_run.StartScan();
    const std::time_t after = std::time(nullptr);

    const std::string album = coverage();
    const std::string start = "        User ID: 12345678@N00<br>\r\n        Scan of ";
    ASSERT_NE(album.find(start), std::string::npos) << album;
    const std::string when = album.substr(album.find(start) + start.size(), 16);
    EXPECT_TRUE(when == minute(before) || when == minute(after)) << when;
    EXPECT_NE(album.find("<br>\r\n        Photos 11 to 15 of 30 \u2014"), std::string::npos) << album;

    m_window.UserIdText = "87654321@N00";
    m_window.StartFromValue = 1;
    m_window.PhotosToCheckValue = 3;
    m_run.ExportReport();
    EXPECT_EQ(coverage(), album.substr(0, album.find("Photos 11")) +
                              "Photos 11 to 13 of 30 \u2014 2 without awards<br>\r\n      </td>\r\n    ");

    const std::string address = "https://www.flickr.com/photos/someone/" + m_album->Photo(18).Id;
    m_window.PhotoAddressText = address;
    m_run.StartScan();
    const std::string single = coverage();
    EXPECT_NE(single.find("        Single photo: " + address + "<br>\r\n        Scan of "), std::string::npos)
        << single;
    EXPECT_EQ(single.find("User ID"), std::string::npos);
    EXPECT_EQ(single.find("Photo 1 of"), std::string::npos);
}

// Six failures, or the service's own "fail" answer (not retried): the entry stays empty, the
// run goes on, and the end of the run says how many photos went unread.
TEST_F(ScanRunTest, PhotosWithUnreadCommentsAreCountedAndTold)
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
                m_service.InjectFault("flickr.photos.comments.getList", call, standin::StandInFault::HttpStatus(500));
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
    EXPECT_EQ(m_window.Status, "Report rebuilt");
}

// Five photos with three awards each, four of them answered with bodies that do not read whole:
// each of those is a failed attempt, tried six times, then a photo that could not be read, never
// a photo without awards.
TEST_F(ScanRunTest, UnreadableCommentsTriedAgainCountedUnread)
{
    UseAlbum(5, [](standin::StandInAlbum& album) {
        for (int number = 1; number <= 5; ++number)
            album.SetComments(number, {"GoldAward", "GoldAward", "GoldAward"});
    });
    const std::string whole = m_album->CommentsReply(m_album->Photo(2).Id);
    const size_t secondEnd = whole.find("</comment>", whole.find("</comment>") + 1) + 10;
    const std::string bodies[] = {
        "",
        "<html><head><title>Service temporarily unavailable</title></head><body>Try again later</body></html>",
        whole.substr(0, secondEnd), // two whole awards, then the reply stops
        standin::GzipOfBlanks(1 << 16),
    };
    for (int number = 1; number <= 4; ++number)
        m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(number).Id,
                              bodies[number - 1]);
    m_window.PhotosToCheckValue = 5;
    m_run.StartScan();

    const auto ids = CalledIds("flickr.photos.comments.getList");
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), m_album->Photo(number).Id), number == 5 ? 1 : 6) << number;
    EXPECT_EQ(RetryWaits(), 24u);
    EXPECT_EQ(m_run.CommentTotal(), 3);
    EXPECT_EQ(m_run.AwardTotal(), 3);
    EXPECT_EQ(m_run.UnreadPhotos(), 4);
    EXPECT_EQ(m_window.Status, "Done - Photos that could not be read: 4");
    EXPECT_NE(WrittenPage().find("Photos that could not be read: 4<br>\r\nGold = 3 Awards / 1 photos<br>"),
              std::string::npos)
        << WrittenPage();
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

// A run that clears the table and then reports nothing leaves Export nothing to rebuild: the
// report its status says is kept stays whole.
TEST_F(ScanRunTest, EmptyRunGivesExportNothingToWriteOver)
{
    UseAlbum(3, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    m_window.PhotosToCheckValue = 3;
    m_run.StartScan();
    ASSERT_TRUE(m_window.ExportEnabled);
    const std::string kept = WrittenPage();

    const struct {
        const char* Name;
        std::function<void()> Arrange;
        const char* Status;
    } cases[] = {
        {"no photo read",
         [this] {
             m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(2).Id,
                                   standin::StandInService::FailReply(1, "Photo not found"));
             m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + m_album->Photo(2).Id;
         },
         "No photo could be read: the previous report is kept"},
        {"stopped in its first photo",
         [this] {
             m_window.PhotoAddressText.clear();
             m_window.OnShowStatus = [this] {
                 if (m_window.Status.starts_with("Processing photo"))
                     m_run.RequestStop();
             };
         },
         "Process stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        m_run.StartScan();
        EXPECT_EQ(m_window.Status, c.Status);
        EXPECT_FALSE(m_window.ExportEnabled);
        m_run.ExportReport();
        EXPECT_EQ(WrittenPage(), kept);
    }
}

// A needed page that brings fewer photos than the total and the page size say it must would
// shift every later position onto other photos: the listing could not be read, and the last
// report stays.
TEST_F(ScanRunTest, APageShortOfItsPhotosLeavesTheListingUnread)
{
    const auto photoLines = [this](int newest, int count) {
        std::string lines;
        for (int number = newest; number > newest - count; --number)
            lines += "\t<photo id=\"" + m_album->Photo(number).Id + "\" owner=\"" + UserId + "\" title=\"Photo " +
                     std::to_string(number) + "\" />\n";
        return lines;
    };
    // Answers the search's page 2 with reply, its other pages as the album does.
    const auto secondPage = [this](const std::string& reply) {
        m_service.HandleMethod("flickr.photos.search", [this, reply](const standin::StandInRequest& request) {
            return request.Params.Value("page") == "2" ? standin::StandInReply(reply)
                                                       : standin::StandInReply(m_album->SearchReply(request.Params));
        });
    };
    const struct {
        const char* Name;
        int StartFrom;
        std::optional<int64_t> ClaimedTotal;
        std::function<void()> Arrange;
        size_t Searches;
    } cases[] = {
        {"a total beyond the album", 499, 2147483647, [] {}, 2},
        {"a first page announcing photos without them", 1, std::nullopt,
         [this] { m_service.HandleMethod("flickr.photos.search", [](const auto&) { return ListingReply(5, ""); }); },
         1},
        {"an empty later page", 499, std::nullopt, [&] { secondPage(ListingReply(600, "")); }, 2},
        {"a short later page", 499, std::nullopt, [&] { secondPage(ListingReply(600, photoLines(100, 50))); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_service.ClearRequests();
        WriteWholeFile(HtmlFolder() / "results.html", "earlier");
        UseAlbum(600, [&](standin::StandInAlbum& album) { album.ClaimedTotal = c.ClaimedTotal; });
        c.Arrange();
        m_window.StartFromValue = c.StartFrom;
        m_window.PhotosToCheckValue = 5;
        m_run.StartScan();

        EXPECT_EQ(Calls("flickr.photos.search").size(), c.Searches);
        ExpectNothingScannedOrWritten("The album listing could not be read");
    }
}

TEST_F(ScanRunTest, APageLongerThanAPageIsCutToOne)
{
    UseAlbum(1000);
    // Page 1 brings 600 photos: the 100 past the page size are others, not positions 501-600.
    std::string page1 = m_album->SearchReply(standin::ParseQuery("user_id=" + std::string(UserId) + "&per_page=500"));
    std::string others;
    for (int number = 1; number <= 100; ++number)
        others += "\t<photo id=\"" + std::to_string(90000000000 + number) + "\" owner=\"x\" title=\"Other\" />\n";
    page1.insert(page1.find("</photos>"), others);
    m_service.HandleMethod("flickr.photos.search", [this, page1](const standin::StandInRequest& request) {
        return request.Params.Has("page") ? m_album->SearchReply(request.Params) : standin::StandInReply(page1);
    });
    m_window.StartFromValue = 499;
    m_window.PhotosToCheckValue = 5;
    m_run.StartScan();

    EXPECT_EQ(Searches(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ScannedFromNewest(), (std::vector<int>{499, 500, 501, 502, 503}));
    EXPECT_EQ(m_window.Status, "Done");
}

// A page that fails six times, or never comes whole, ends the run as a stop in the listing
// would: a list with a page missing would put "Start from" on other photos. The service's own
// failure of the first page says why in its words; an album without photos says so.
TEST_F(ScanRunTest, ListingThatCannotBeReadEndsWithoutReport)
{
    const std::string whole = ListingReply(3, "\t<photo id=\"1\" owner=\"x\" title=\"x\" />\n");
    const struct {
        const char* Name;
        int Photos, StartFrom;
        int FailingCall;    // the search that fails six times; 0: none
        std::string Body;   // what the first search answers each time, when not empty
        std::string UserId; // when not the album's
        size_t Searches, Waits;
        std::string Status, PhotoTotal;
    } cases[] = {
        {"first page fails", 3, 1, 1, "", "", 6, 6, "The album listing could not be read", "0"},
        {"second page fails", 600, 499, 2, "", "", 7, 6, "The album listing could not be read", "600"},
        {"empty body", 3, 1, 0, " ", "", 6, 6, "The album listing could not be read", "0"},
        {"an HTML page", 3, 1, 0, "<html><body><h1>Service temporarily unavailable</h1></body></html>", "", 6, 6,
         "The album listing could not be read", "0"},
        {"cut XML", 3, 1, 0, whole.substr(0, whole.size() / 2), "", 6, 6, "The album listing could not be read", "0"},
        {"binary", 3, 1, 0, std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff", 11), "", 6, 6,
         "The album listing could not be read", "0"},
        {"unknown user", 3, 1, 0, "", "99999999@N00", 1, 0, "Flickr says: Unknown user", "0"},
        {"refused key", 3, 1, 0, standin::StandInService::FailReply(100, "Invalid API Key (Key has invalid format)"),
         "", 1, 0, "Flickr says: Invalid API Key (Key has invalid format)", "0"},
        {"a message of a megabyte", 3, 1, 0,
         standin::StandInService::FailReply(2, "Unknown user " + std::string(1 << 20, 'x')), "", 1, 0,
         "Flickr says: Unknown user " + std::string(200 - 13, 'x'), "0"},
        {"a message without words", 3, 1, 0, "<rsp stat=\"fail\"></rsp>", "", 1, 0,
         "The album listing could not be read", "0"},
        {"empty album", 0, 1, 0, "", "", 1, 0, "ERROR: NO PHOTO!", "0"},
    };
    int earlierSearches = 0; // the service counts the calls a fault is put on from its start
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        earlierSearches += static_cast<int>(Calls("flickr.photos.search").size());
        m_service.ClearRequests();
        m_sleeps.Waits.clear();
        WriteWholeFile(HtmlFolder() / "results.html", "earlier");
        UseAlbum(c.Photos);
        for (int call = c.FailingCall; c.FailingCall > 0 && call < c.FailingCall + 6; ++call)
            m_service.InjectFault("flickr.photos.search", earlierSearches + call, standin::StandInFault::CloseMiddle());
        if (!c.Body.empty()) {
            const std::string body = c.Body == " " ? "" : c.Body;
            m_service.HandleMethod("flickr.photos.search", [body](const auto&) { return standin::StandInReply(body); });
        }
        m_window.UserIdText = c.UserId.empty() ? UserId : c.UserId;
        m_window.StartFromValue = c.StartFrom;
        m_window.PhotosToCheckValue = 5;
        m_window.PhotoTotal = "earlier";
        m_run.StartScan();

        EXPECT_EQ(Calls("flickr.photos.search").size(), c.Searches);
        EXPECT_EQ(RetryWaits(), c.Waits);
        EXPECT_EQ(m_window.PhotoTotal, c.PhotoTotal);
        ExpectNothingScannedOrWritten(c.Status);
    }
}

// An unreadable page is a failed attempt like any other: the next one may bring the page.
TEST_F(ScanRunTest, AnUnreadablePageIsAskedAgain)
{
    UseAlbum(3, [](standin::StandInAlbum& album) { album.SetComments(3, {"GoldAward"}); });
    int searches = 0;
    m_service.HandleMethod("flickr.photos.search", [this, &searches](const standin::StandInRequest& request) {
        if (++searches == 1)
            return standin::StandInReply::Html("<html><body>Service temporarily unavailable</body></html>");
        return standin::StandInReply(m_album->SearchReply(request.Params));
    });
    m_window.PhotosToCheckValue = 3;
    m_run.StartScan();
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(RetryWaits(), 1u);
    EXPECT_EQ(ScannedFromNewest(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_window.Status, "Done");
}

TEST_F(ScanRunTest, SinglePhotoKeepsAlbumNumbersSkipsListing)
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
    EXPECT_EQ(m_window.StartFromValue, 3);
    EXPECT_EQ(m_window.PhotosToCheckValue, 10);
    for (const std::string& event : m_window.Events)
        EXPECT_FALSE(event.starts_with("nphoto:") || event.starts_with("startfrom:")) << event;
    EXPECT_EQ(Statuses("Processing photo "), (std::vector<std::string>{"Processing photo 1 (1 / 1)"}));
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList"), (std::vector<std::string>{m_album->Photo(2).Id}));
    EXPECT_EQ(m_run.AwardTotal(), 1);
    EXPECT_EQ(m_window.PhotoTotal, "0");

    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/";
    m_run.StartScan();
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList").back(), "");
}

// A single photo is not listed: after its comments, one getInfo gives the row's title and page,
// and the square picture is built from its server, id and secret under the picture root. A
// photo without awards has no row and needs no call; a short link names the photo too.
TEST_F(ScanRunTest, SinglePhotoRowComesFromOneInformationCall)
{
    UseAlbum(3, [](standin::StandInAlbum& album) {
        album.SetComments(2, {"GoldAward"});
        album.Photo(2).Title = "Tom & \"Jerry\"";
        album.Photo(2).PathAlias = "sea_lover";
    });
    m_settings.PictureUrl = "http://127.0.0.1:1/pictures/";
    const std::string id = m_album->Photo(2).Id;
    const struct {
        const char* Name;
        std::string Address;
        std::vector<std::string> Info; // the ids getInfo was asked for
    } cases[] = {
        {"a page address", "https://www.flickr.com/photos/someone/" + id, {id}},
        {"a short link", "https://flic.kr/p/" + EncodeShortId(std::stoull(id)), {id}},
        {"a photo without awards", "https://www.flickr.com/photos/someone/" + m_album->Photo(3).Id, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_service.ClearRequests();
        m_window.PhotoAddressText = c.Address;
        m_run.StartScan();
        EXPECT_EQ(CalledIds("flickr.photos.getInfo"), c.Info);
        EXPECT_TRUE(Calls("flickr.photos.getSizes").empty());
        EXPECT_TRUE(Calls("flickr.photos.search").empty());
        EXPECT_EQ(m_window.Status, "Done");
    }
    m_window.PhotoAddressText = cases[1].Address;
    m_run.StartScan();
    EXPECT_NE(
        WrittenPage().find(
            "        <a href=\"https://www.flickr.com/photos/sea_lover/" + id +
            "/\">\r\n"
            "          <img style=\"border: 0px solid;\" alt=\"\" loading=\"lazy\" src=\"http://127.0.0.1:1/pictures/" +
            std::string(standin::StandInAlbum::PictureServer) + "/" + id + "_" + m_album->Photo(2).Secret +
            "_s.jpg\">\r\n"
            "          <br>Tom &amp; &quot;Jerry&quot;</a>\r\n"),
        std::string::npos)
        << WrittenPage();

    // A video's information names no picture server: its sizes say where the picture lies.
    m_service.ScriptReply("flickr.photos.getInfo",
                          standin::OkReply("<photo id=\"" + id +
                                           "\" secret=\"abc\" server=\"0\" media=\"video\">\n\t<title>Clip</title>\n"
                                           "</photo>\n"));
    m_service.ClearRequests();
    m_run.StartScan();
    EXPECT_EQ(CalledIds("flickr.photos.getSizes"), (std::vector<std::string>{id}));
    EXPECT_NE(WrittenPage().find("src=\"" + m_album->SizesOf(m_album->Photo(2))[0].Source +
                                 "\">\r\n          <br>Clip"),
              std::string::npos)
        << WrittenPage();
}

TEST_F(ScanRunTest, NoUserIdOrKeyStartSaysWhatToTypeOrSet)
{
    UseAlbum(3);
    for (const char* userId : {"12345678", "someone"}) {
        m_window.Events.clear();
        m_window.UserIdText = userId;
        m_run.StartScan();
        EXPECT_EQ(m_window.Events,
                  std::vector<std::string>{"message:Please insert your user ID\r\n\r\n"
                                           "NOTE: the user ID is something like 12345678@N90\r\n"
                                           "Flickr shows yours, once you are signed in there, under \"Useful Values\" "
                                           "on any page of its API Explorer, such as "
                                           "https://www.flickr.com/services/api/explore/flickr.test.login"})
            << userId;
    }
    EXPECT_TRUE(m_service.Requests().empty());
    m_window.Events.clear();
    m_window.Messages.clear();

    m_window.UserIdText = UserId;
    m_settings.SharedSecret.clear();
    m_run.StartScan();
    ASSERT_EQ(m_window.Events.size(), 1u);
    EXPECT_NE(m_window.Messages[0].find("QUILLMARK_API_KEY"), std::string::npos);
    EXPECT_NE(m_window.Messages[0].find("QUILLMARK_SHARED_SECRET"), std::string::npos);
    EXPECT_TRUE(m_service.Requests().empty());
}

// An empty or broken GroupInfo.txt leaves no group: a run would write an empty report over the
// last good one.
TEST_F(ScanRunTest, WithoutGroupsStartSaysSoAndKeepsTheReport)
{
    UseAlbum(3);
    WriteWholeFile(HtmlFolder() / "results.html", "earlier");
    m_groups.RemoveGroups();

    m_run.StartScan();

    EXPECT_EQ(m_window.Events, std::vector<std::string>{"message:No group is in use, so a run would count no award.\r\n"
                                                        "Describe your groups in GroupInfo.txt first."});
    EXPECT_TRUE(m_service.Requests().empty());
    EXPECT_EQ(WrittenPage(), "earlier");
}

// The window's counters show this run from its start, not what the run before found.
TEST_F(ScanRunTest, StartClearsTheCountersOfTheRunBefore)
{
    UseAlbum(3, [](standin::StandInAlbum& album) { album.SetComments(3, {"GoldAward", "GoldAward"}); });
    m_run.StartScan();
    ASSERT_EQ(m_window.AwardTotal, "2");

    std::vector<std::string> atContact;
    m_window.OnShowStatus = [&] {
        if (m_window.Status == "Contacting the server...")
            atContact = {m_window.PhotoTotal, m_window.CommentTotal, m_window.AwardTotal};
    };
    m_run.StartScan();
    EXPECT_EQ(atContact, (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(ScanRunTest, RejectedTokenEndsRunWithErrorFreesStart)
{
    UseAlbum(3);
    m_run.StartScan(); // a report for Export to rebuild
    ASSERT_TRUE(m_window.ExportEnabled);
    const int saves = m_signIns.Saves;
    m_signIns.Frob = "not-a-token";
    EXPECT_THROW(m_run.StartScan(), flickr::FlickrAuthError);
    EXPECT_EQ(m_signIns.Saves, saves);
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

// An album run with no user id takes the signed-in account's; without a sign-in it asks for one
// and lists nothing.
TEST_F(ScanRunTest, NoUserIdTakesTheSignedInAccounts)
{
    UseAlbum(2);
    for (const char* typed : {"", scan::PlaceholderUserId}) {
        SCOPED_TRACE(typed);
        m_window.UserIdText = typed;
        m_run.StartScan();
        EXPECT_EQ(m_window.UserIdText, UserId);
        const auto listed = Calls("flickr.photos.search");
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.back().Params.Value("user_id"), UserId);
        EXPECT_EQ(m_window.Status, "Done");
    }

    m_signIns.Frob.clear();
    m_window.OkCancelAnswer = false; // the sign-in is cancelled
    m_window.UserIdText = "";
    m_window.Messages.clear();
    m_service.ClearRequests();
    m_run.StartScan();
    EXPECT_EQ(m_window.UserIdText, "");
    ASSERT_FALSE(m_window.Messages.empty());
    EXPECT_TRUE(m_window.Messages.back().starts_with("Please insert your user ID")) << m_window.Messages.back();
    EXPECT_TRUE(Calls("flickr.photos.search").empty());
    EXPECT_TRUE(m_window.StartEnabled);
}

TEST_F(ScanRunTest, FirstRunAuthorisesChecksAndSavesTheToken)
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

TEST_F(ScanRunTest, ExportRebuildsReportNothingStartsMeanwhile)
{
    UseAlbum(2, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    m_window.PhotosToCheckValue = 2;
    m_run.StartScan();
    ASSERT_NE(WrittenPage().find("yellow.gif"), std::string::npos);

    m_window.StarsShown[1] = false;
    size_t nested = 0;
    m_window.OnShowStatus = [this, &nested] {
        if (!m_window.Status.starts_with("Preparing results page"))
            return;
        const size_t before = m_service.Requests().size();
        m_run.StartScan();
        m_run.ExportReport();
        nested += m_service.Requests().size() - before;
    };
    m_window.Events.clear();
    const size_t requestsBefore = m_service.Requests().size();
    m_run.ExportReport();

    EXPECT_EQ(nested, 0u);
    // The report's rows come from the run: Export asks the service nothing.
    EXPECT_EQ(m_service.Requests().size(), requestsBefore);
    // Photo 2's one line is a second chance: with that filter off it has no row, and the page says so.
    EXPECT_EQ(WrittenPage().find("<br>Photo 2</a>"), std::string::npos);
    EXPECT_EQ(WrittenPage().find("yellow.gif"), std::string::npos);
    EXPECT_NE(WrittenPage().find("        Hidden by the filters: Second chance (1 line)<br>\r\n"
                                 "        1 photo not shown: the filters hide all its lines<br>\r\n"),
              std::string::npos)
        << WrittenPage();
    EXPECT_EQ(m_window.Status, "Report rebuilt");
    EXPECT_EQ(std::count(m_window.Events.begin(), m_window.Events.end(), "start:0"), 0);
    EXPECT_EQ(m_window.Opened.size(), 2u);
}

// A single photo's owner is named only by its information: the owner's own comments are left out
// whether the information comes after the comments (a photo the store does not hold yet) or
// before them (one it holds).
TEST_F(ScanRunTest, SinglePhotoOwnersCommentsLeftOutOnceKnown)
{
    UseAlbum(2, [](standin::StandInAlbum& album) {
        album.Photo(2).Comments = {{"Me", "thanks for the GoldAward", 0, UserId}, {"anna", "GoldAward"}};
    });
    m_groups[1].Rules.OwnerCounts = false;
    m_groups.SetRulesInUse(true);
    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + m_album->Photo(2).Id;
    // 0: the information is asked for after the comments; 7: the store holds the photo now, and
    // its information comes first.
    for (const int rereadDays : {0, 7}) {
        SCOPED_TRACE(rereadDays);
        m_settings.RereadDays = rereadDays;
        m_run.StartScan();
        ASSERT_EQ(m_window.Status, "Done");
        EXPECT_EQ(m_window.AwardTotal, "1");
        EXPECT_EQ(m_run.Counts()[1].AwardCount, 1);
        EXPECT_NE(WrittenPage().find("<span title=\"Given by: anna\">"), std::string::npos) << WrittenPage();
    }
}

} // namespace
