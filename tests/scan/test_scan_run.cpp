#include <gtest/gtest.h>

#include "flickr/FlickrErrors.h"
#include "flickr/rfNetHlp.h"
#include "scan/ScanRun.h"
#include "support/GoldGroup.h"
#include "tools/StandInAlbum.h"
#include "ScanTestSupport.h"

namespace {

const char* const UserId = "12345678@N00";

class ScanRunTest : public ScanTest {
protected:
    ScanRunTest()
    {
        Settings.ApiKey = ApiKey;
        Settings.SharedSecret = SharedSecret;
        Settings.ServiceBaseUrl = Service.BaseUrl();
        Window.Edit1 = UserId;
        Window.StartEnabled = true;
        AuthToken = Auth->IssueToken();
        UseOneGoldGroup(Groups);
    }

    // An album of photoCount photos, oldest first; configure gives some of them comments.
    std::shared_ptr<standin::StandInAlbum> UseAlbum(int photoCount,
                                                    const std::function<void(standin::StandInAlbum&)>& configure = {})
    {
        auto album = std::make_shared<standin::StandInAlbum>(UserId, photoCount);
        if (configure)
            configure(*album);
        standin::InstallAlbum(Service, album, Auth);
        Album = album;
        return album;
    }

    // The 0-based listing positions (oldest first) of the photos whose comments were asked for.
    std::vector<int> ScannedPositions() const
    {
        std::vector<int> positions;
        for (const auto& id : CalledIds("flickr.photos.comments.getList")) {
            int position = -1;
            for (int number = 1; number <= Album->PhotoCount(); ++number) {
                if (Album->Photo(number).Id == id)
                    position = number - 1;
            }
            positions.push_back(position);
        }
        return positions;
    }

    rtl::TSettings Settings;
    groups::TGroupTable Groups;
    std::string AuthToken;
    int SavedSettings = 0;
    std::shared_ptr<standin::StandInAlbum> Album;
    scan::TScanRun Run{Window, Groups, Settings, DataFolder, AuthToken, [this] { ++SavedSettings; }};
};

TEST_F(ScanRunTest, ThreeListingPagesThenTheChosenRangeNewestFirst)
{
    UseAlbum(250);
    Window.StartFrom = 5;
    Window.NPhoto = 10;
    Run.BTStartClick();

    EXPECT_EQ(Window.Label1, "250");
    EXPECT_EQ(Run.PageCount(), 3);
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
    EXPECT_EQ(Window.StartFrom, 5);
    EXPECT_EQ(Window.NPhoto, 10);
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
        {20, 1, 500, 1, 20, {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         "Processing photo 1 (1 / 20)"},
        // Values typed into a field that still has the focus are fitted to 1..500 as well.
        {20, 0, 3, 1, 3, {19, 18, 17}, "Processing photo 1 (1 / 3)"},
        {20, -4, 1, 1, 1, {19}, "Processing photo 1 (1 / 1)"},
        {600, 1, 999, 1, 500, Descending(599, 100), "Processing photo 1 (1 / 500)"},
    };
    for (const auto& c : cases) {
        Service.ClearRequests();
        Window.Events.clear();
        UseAlbum(c.Photos);
        Window.StartFrom = c.StartFrom;
        Window.NPhoto = c.PhotosToCheck;
        Run.BTStartClick();
        EXPECT_EQ(Window.StartFrom, c.FittedStartFrom) << c.Photos << "/" << c.StartFrom << "/" << c.PhotosToCheck;
        EXPECT_EQ(Window.NPhoto, c.FittedPhotosToCheck) << c.Photos << "/" << c.StartFrom << "/" << c.PhotosToCheck;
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
    Window.NPhoto = 3;
    Window.Label3 = "77";
    Window.OnProcessMessages = [this] {
        // The previous run's figures stay until the first photo is done.
        if (Calls("flickr.photos.comments.getList").size() == 1 && Run.CommentTotal() < 4) {
            EXPECT_EQ(Window.Label3, "77");
        }
    };
    Run.BTStartClick();

    EXPECT_EQ(Run.CommentTotal(), 5);
    EXPECT_EQ(Run.AwardTotal(), 3);
    EXPECT_EQ(Window.Label3, "5");
    EXPECT_EQ(Window.Label4, "3");
    EXPECT_EQ(Groups[1].AwardCount, 3);
    EXPECT_EQ(Groups[1].PhotoCount, 2);
    EXPECT_EQ(Run.PhotoTable()[1].PhotoId, Album->Photo(3).Id);
    EXPECT_EQ(Run.PhotoTable()[1].Counts[1], 2);
    EXPECT_EQ(Run.PhotoTable()[3].Counts[1], 1);
    EXPECT_EQ(SavedSettings, 1);
    EXPECT_EQ(Calls("flickr.auth.checkToken").size(), 1u);
    EXPECT_TRUE(Calls("flickr.auth.getFrob").empty());

    const std::string page = WrittenPage();
    EXPECT_NE(page.find("src=\"green.gif\"> Gold = 2 (2 / 1 / - )<br>"), std::string::npos);
    EXPECT_NE(page.find("src=\"yellow.gif\"> Gold = 1 (2 / 1 / - )<br>"), std::string::npos);
    EXPECT_NE(page.find("Gold = 3 Awards / 2 photos<br>"), std::string::npos);
    EXPECT_EQ(Window.Opened, (std::vector<std::string>{"file://" + DataFolder + "html/results.html"}));

    const std::vector<std::string> tail(Window.Events.end() - 4, Window.Events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"stop:0", "export:1", "status:Done", "start:1"}));
    EXPECT_EQ(Window.Events[0], "start:0");
    EXPECT_EQ(Window.Events[1], "stop:1");
    EXPECT_EQ(Window.Events[2], "status:Contacting the server...");
}

TEST_F(ScanRunTest, StopDuringTheListingEndsWithoutReport)
{
    UseAlbum(250);
    Window.OnProcessMessages = [this] { Run.BTStopClick(); };
    Run.BTStartClick();

    EXPECT_EQ(Calls("flickr.photos.search").size(), 2u);
    EXPECT_TRUE(Calls("flickr.photos.comments.getList").empty());
    EXPECT_EQ(Window.Status, "Process stopped");
    EXPECT_FALSE(std::filesystem::exists(HtmlFolder() / "results.html"));
    EXPECT_TRUE(Window.StartEnabled);
    EXPECT_FALSE(Window.StopEnabled);
    EXPECT_FALSE(Window.ExportEnabled);
}

TEST_F(ScanRunTest, StopDuringThePhotosFinishesThePhotoAndReportsWhatWasDone)
{
    UseAlbum(5, [](standin::StandInAlbum& album) {
        album.SetComments(4, {"GoldAward", "GoldAward", "x"});
    });
    Window.NPhoto = 5;
    Window.OnProcessMessages = [this] {
        if (Calls("flickr.photos.comments.getList").size() == 2)
            Run.BTStopClick();
    };
    Run.BTStartClick();

    EXPECT_EQ(Calls("flickr.photos.comments.getList").size(), 2u);
    EXPECT_EQ(Run.CommentTotal(), 3);
    EXPECT_EQ(Window.Label3, "3");
    const auto stopped = std::find(Window.Events.begin(), Window.Events.end(), "status:Process stopped");
    ASSERT_NE(stopped, Window.Events.end());
    EXPECT_EQ(*(stopped + 1), "stop:0");
    EXPECT_EQ(*(stopped + 2), "status:Preparing results page (1 / 5)");
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), (std::vector<std::string>{Album->Photo(4).Id}));
    EXPECT_EQ(Window.Status, "Done");
    EXPECT_TRUE(Window.ExportEnabled);
}

TEST_F(ScanRunTest, CommentsFailingSixTimesLeaveAnEmptyEntryAndTheRunGoesOn)
{
    UseAlbum(5, [](standin::StandInAlbum& album) {
        album.SetComments(3, {"GoldAward"});
        album.SetComments(2, {"GoldAward"});
    });
    Window.NPhoto = 5;
    for (int call = 3; call <= 8; ++call)
        Service.InjectFault("flickr.photos.comments.getList", call, standin::StandInFault::HttpStatus(503));
    Run.BTStartClick();

    EXPECT_EQ(RetryWaits(), 6u);
    const auto ids = CalledIds("flickr.photos.comments.getList");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Album->Photo(3).Id), 6);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Album->Photo(2).Id), 1);
    EXPECT_EQ(Run.PhotoTable()[3].PhotoId, "");
    EXPECT_EQ(Run.PhotoTable()[3].Counts[1], 0);
    EXPECT_EQ(Run.PhotoTable()[4].PhotoId, Album->Photo(2).Id);
    EXPECT_EQ(Run.PhotoTable()[4].Counts[1], 1);
    EXPECT_EQ(Run.AwardTotal(), 1);
    EXPECT_EQ(Window.Status, "Done");
}

TEST_F(ScanRunTest, OddCommentRepliesAreReadAsFarAsTheyGo)
{
    UseAlbum(3);
    const auto script = [this](int number, const std::string& body) {
        Service.ScriptReply("flickr.photos.comments.getList", "photo_id", Album->Photo(number).Id, body);
    };
    script(3, standin::StandInService::FailReply(1, "Photo not found"));
    script(2, "{\"stat\": \"ok\"}");
    script(1, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n<comments photo_id=\"" +
                  Album->Photo(1).Id + "\">\n\t<comment id=\"1\">GoldAward</comment>\n\t<comment id=\"2\">GoldAw");
    Window.NPhoto = 3;
    Run.BTStartClick();

    EXPECT_EQ(Run.PhotoTable()[1].PhotoId, "");
    EXPECT_EQ(Run.PhotoTable()[2].PhotoId, "");
    EXPECT_EQ(Run.PhotoTable()[3].PhotoId, Album->Photo(1).Id);
    EXPECT_EQ(Run.CommentTotal(), 1);
    EXPECT_EQ(Run.AwardTotal(), 1);
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), (std::vector<std::string>{Album->Photo(1).Id}));
    EXPECT_EQ(Window.Status, "Done");
}

TEST_F(ScanRunTest, ListingWithoutPagesReadsOnlyTheFirstPage)
{
    UseAlbum(3);
    Service.ScriptReply("flickr.photos.search",
                        standin::OkReply("<photos page=\"1\" perpage=\"100\" total=\"300\">\n"
                                         "\t<photo id=\"" + Album->Photo(1).Id + "\" owner=\"x\" />\n"
                                         "\t<photo id=\"" + Album->Photo(2).Id + "\" owner=\"x\" />\n</photos>\n"));
    Window.NPhoto = 10;
    Run.BTStartClick();

    EXPECT_EQ(Run.PageCount(), 0);
    EXPECT_EQ(Window.Label1, "300");
    EXPECT_EQ(Calls("flickr.photos.search").size(), 1u);
    EXPECT_EQ(Statuses("Processing photos list page"), (std::vector<std::string>{"Processing photos list page 1 / 0"}));
    EXPECT_EQ(ScannedPositions(), (std::vector<int>{1, 0}));
}

TEST_F(ScanRunTest, EmptyOrFailedListingEndsWithNoPhoto)
{
    UseAlbum(3);
    for (int call = 1; call <= 6; ++call)
        Service.InjectFault("flickr.photos.search", call, standin::StandInFault::CloseMiddle());
    Window.Label1 = "earlier";
    Run.BTStartClick();

    EXPECT_EQ(RetryWaits(), 6u);
    EXPECT_EQ(Window.Label1, "0");
    EXPECT_EQ(Window.Status, "ERROR: NO PHOTO!");
    EXPECT_TRUE(Calls("flickr.photos.comments.getList").empty());
    EXPECT_TRUE(Window.StartEnabled);
    EXPECT_FALSE(Window.StopEnabled);
    EXPECT_FALSE(Window.ExportEnabled);
}

TEST_F(ScanRunTest, SinglePhotoModeFitsTheFieldsAndSkipsTheListing)
{
    UseAlbum(3, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    AuthToken.clear();
    Window.Edit1 = "00000000@N00";
    Window.Edit2 = "https://www.flickr.com/photos/someone/" + Album->Photo(2).Id;
    Window.StartFrom = 3;
    Window.NPhoto = 10;
    Run.BTStartClick();

    EXPECT_TRUE(Calls("flickr.photos.search").empty());
    EXPECT_TRUE(Calls("flickr.auth.getFrob").empty());
    EXPECT_TRUE(Calls("flickr.auth.checkToken").empty());
    EXPECT_EQ(SavedSettings, 0);
    EXPECT_EQ(Window.StartFrom, 1);
    EXPECT_EQ(Window.NPhoto, 1);
    EXPECT_EQ(Statuses("Processing photo "), (std::vector<std::string>{"Processing photo 1 (1 / 1)"}));
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList"), (std::vector<std::string>{Album->Photo(2).Id}));
    EXPECT_EQ(Run.AwardTotal(), 1);
    EXPECT_EQ(Window.Label1, "0");

    Window.Edit2 = "https://www.flickr.com/photos/someone/";
    Run.BTStartClick();
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList").back(), "");
}

TEST_F(ScanRunTest, NothingHappensWithoutAUserIdOrWithoutTheKey)
{
    UseAlbum(3);
    for (const char* userId : {"00000000@N00", "12345678"}) {
        Window.Edit1 = userId;
        Run.BTStartClick();
        EXPECT_TRUE(Window.Events.empty()) << userId;
    }

    Window.Edit1 = UserId;
    Settings.SharedSecret.clear();
    Run.BTStartClick();
    ASSERT_EQ(Window.Events.size(), 1u);
    EXPECT_NE(Window.Messages[0].find("QUILLMARK_API_KEY"), std::string::npos);
    EXPECT_NE(Window.Messages[0].find("QUILLMARK_SHARED_SECRET"), std::string::npos);
    EXPECT_TRUE(Service.Requests().empty());
}

TEST_F(ScanRunTest, RejectedTokenEndsTheRunWithItsErrorAndFreesStart)
{
    UseAlbum(3);
    AuthToken = "not-a-token";
    Window.ExportEnabled = true;
    EXPECT_THROW(Run.BTStartClick(), flickr::EFlickrAuthError);
    EXPECT_EQ(SavedSettings, 0);
    EXPECT_TRUE(Window.StartEnabled);
    EXPECT_FALSE(Window.StopEnabled);
    EXPECT_TRUE(Window.ExportEnabled);
    EXPECT_EQ(Window.Status, "Contacting the server...");

    // A missing template ends the run the same way, after its photos.
    AuthToken = Auth->IssueToken();
    std::filesystem::remove(HtmlFolder() / "header.html");
    Window.ExportEnabled = false;
    EXPECT_THROW(Run.BTStartClick(), rtl::EInOutError);
    EXPECT_TRUE(Window.StartEnabled);
    EXPECT_FALSE(Window.StopEnabled);
    EXPECT_FALSE(Window.ExportEnabled);
}

TEST_F(ScanRunTest, FirstRunWithoutTokenAuthorisesThenChecksAndSavesTheToken)
{
    UseAlbum(2);
    AuthToken.clear();
    Window.OnShowMessage = [this](const std::string& text) {
        // The user grants access on the login page the run opened.
        if (text.starts_with("Press OK only after"))
            flickr::HttpGet(Window.Opened.back() + "&confirm=1", "test");
    };
    Run.BTStartClick();

    std::vector<std::string> authCalls;
    for (const auto& request : Service.Requests()) {
        const std::string method = request.Params.Value("method");
        if (method.starts_with("flickr.auth."))
            authCalls.push_back(method);
    }
    EXPECT_EQ(authCalls, (std::vector<std::string>{"flickr.auth.getFrob", "flickr.auth.getToken", "flickr.auth.checkToken"}));
    EXPECT_FALSE(AuthToken.empty());
    EXPECT_EQ(SavedSettings, 1);
    EXPECT_EQ(Calls("flickr.photos.search")[0].Params.Value("auth_token"), AuthToken);
    EXPECT_EQ(Window.Status, "Done");
}

TEST_F(ScanRunTest, ExportRebuildsTheReportAndNothingStartsWhileItIsBuilt)
{
    UseAlbum(2, [](standin::StandInAlbum& album) { album.SetComments(2, {"GoldAward"}); });
    Window.NPhoto = 2;
    Run.BTStartClick();
    ASSERT_NE(WrittenPage().find("yellow.gif"), std::string::npos);

    Window.Filters[1] = false;
    size_t nested = 0;
    Window.OnProcessMessages = [this, &nested] {
        const size_t before = Service.Requests().size();
        Run.BTStartClick();
        Run.BTExportClick();
        nested += Service.Requests().size() - before;
    };
    Window.Events.clear();
    Run.BTExportClick();

    EXPECT_EQ(nested, 0u);
    EXPECT_EQ(WrittenPage().find("yellow.gif"), std::string::npos);
    EXPECT_EQ(Window.Status, "Export terminated");
    EXPECT_EQ(std::count(Window.Events.begin(), Window.Events.end(), "start:0"), 0);
    EXPECT_EQ(Window.Opened.size(), 2u);
}

} // namespace
