// The run with the store in its data folder: what is read again and what is counted from the
// store, the report's marks and charts, and a store that is damaged, newer, busy or unusable.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "standin/StandInAlbum.h"
#include "store/SqliteConnection.h"
#include "store/Store.h"
#include "ScanTestSupport.h"

namespace {

constexpr int64_t Day = 24 * 60 * 60;

class StoreRunTest : public RunTest<RecordingWindow> {
protected:
    StoreRunTest() : RunTest(base::SignInMethod::Frob)
    {
        m_window.StartEnabled = true;
        m_signIns.Frob = m_auth->IssueToken();
        m_settings.RereadDays = 7;
        m_window.PhotosToCheckValue = 6;
        // Six photos, the newest three uploaded in the last weeks, so their awards reach the charts.
        const int64_t now = std::time(nullptr);
        Install([now](standin::StandInAlbum& album) {
            for (int number = 4; number <= 6; ++number) {
                album.Photo(number).DateUploaded = now - (7 - number) * 10 * Day;
                album.Photo(number).LastUpdate = album.Photo(number).DateUploaded;
            }
            album.SetComments(6, {"GoldAward", "nice", "GoldAward"});
            album.SetComments(5, {"GoldAward"});
            album.SetComments(4, {"lovely"});
            album.SetComments(2, {"GoldAward", "GoldAward", "GoldAward <b>again</b> &amp; again"});
        });
    }

    // The album as it is now, changed by change, answers from now on.
    void Install(const std::function<void(standin::StandInAlbum&)>& change)
    {
        auto next = m_album ? std::make_shared<standin::StandInAlbum>(*m_album)
                            : std::make_shared<standin::StandInAlbum>(UserId, 6);
        change(*next);
        standin::InstallAlbum(m_service, next, m_auth);
        m_album = next;
    }

    // A run of the album: the ids whose comments it asked for.
    std::vector<std::string> Start()
    {
        m_service.ClearRequests();
        m_window.Events.clear();
        m_window.Messages.clear();
        m_run.StartScan();
        return CalledIds("flickr.photos.comments.getList");
    }

    std::string Id(int number) const { return m_album->Photo(number).Id; }

    // The report's rows and totals, without what a run with a history adds.
    std::string RowsAndTotals() const
    {
        std::string page = WrittenPage();
        page = page.substr(0, page.find("<div class=\"charts\">"));
        for (size_t mark = page.find(" <span class=\"change\""); mark != std::string::npos;
             mark = page.find(" <span class=\"change\""))
            page.erase(mark, page.find("</span>", mark) + 7 - mark);
        if (const size_t changed = page.find("        <a href=\"#first-change\">"); changed != std::string::npos)
            page.erase(changed, page.find("\n", changed) + 1 - changed);
        return page;
    }

    std::string StorePath() const { return m_dataFolder + store::Store::FileName; }

    std::shared_ptr<standin::StandInAlbum> m_album;
};

TEST_F(StoreRunTest, RepeatRunAsksOnlyListingGivesSameReport)
{
    const auto timeLeftShown = [this] {
        return std::any_of(m_window.Progress.begin(), m_window.Progress.end(),
                           [](const std::string& text) { return text.find(" left") != std::string::npos; });
    };
    const std::vector<std::string> all = {Id(6), Id(5), Id(4), Id(3), Id(2), Id(1)};
    EXPECT_EQ(Start(), all);
    EXPECT_TRUE(timeLeftShown()); // once three photos were fetched
    const std::string first = WrittenPage();
    const std::string counters = m_window.CommentTotal + "/" + m_window.AwardTotal;
    EXPECT_EQ(counters, "8/6");

    m_window.Progress.clear();
    EXPECT_EQ(Start(), std::vector<std::string>{});
    EXPECT_FALSE(timeLeftShown()); // nothing to fetch: no time to tell
    EXPECT_EQ(Calls("flickr.photos.search").size(), 1u);
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(m_window.CommentTotal + "/" + m_window.AwardTotal, counters);
    // Nothing changed: not even a mark, and the charts count the same awards.
    EXPECT_EQ(WrittenPage(), first);
    EXPECT_EQ(first.find("class=\"change\""), std::string::npos);

    // The report of a run that read everything has the same rows and totals, and its charts.
    m_window.RereadAll = true;
    EXPECT_EQ(Start(), all);
    EXPECT_FALSE(m_window.RereadAll);
    EXPECT_EQ(WrittenPage(), first);
}

// A listing that names the newest photo at every position: it is read and counted once.
TEST_F(StoreRunTest, APhotoListedAgainIsReadAndCountedOnce)
{
    m_service.HandleMethod("flickr.photos.search", [this](const standin::StandInRequest& request) {
        std::string reply = m_album->SearchReply(request.Params);
        for (int number = 1; number <= 5; ++number) {
            const std::string id = "id=\"" + Id(number) + "\"";
            reply.replace(reply.find(id), id.size(), "id=\"" + Id(6) + "\"");
        }
        return standin::StandInReply(reply);
    });
    EXPECT_EQ(Start(), std::vector<std::string>{Id(6)});
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(m_window.CommentTotal + "/" + m_window.AwardTotal, "3/2");

    const std::string rows = RowsAndTotals();
    const std::string line = "Gold = 2 (2 / 1 / - )<br>";
    EXPECT_NE(rows.find(line), std::string::npos) << rows;
    EXPECT_EQ(rows.find(line, rows.find(line) + 1), std::string::npos) << rows;
    EXPECT_NE(rows.find("Gold = 2 Awards / 1 photos<br>"), std::string::npos) << rows;
    EXPECT_NE(WrittenPage().find("<title>Gold: awards per week over the last 12 weeks, oldest first: "
                                 "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0</title>"),
              std::string::npos)
        << WrittenPage();
}

TEST_F(StoreRunTest, ChangedPhotoIsReadAgainNewAwardStarMarked)
{
    Start();
    Install([](standin::StandInAlbum& album) {
        album.SetComments(5, {"GoldAward", "GoldAward"}); // second chance to passed
        album.Photo(5).LastUpdate += 60;
        album.SetComments(4, {"lovely", "GoldAward"}); // no award before
        album.Photo(4).LastUpdate += 60;
    });
    EXPECT_EQ(Start(), (std::vector<std::string>{Id(5), Id(4)}));
    EXPECT_EQ(m_window.AwardTotal, "8");
    const std::string page = WrittenPage();
    EXPECT_NE(
        page.find(
            "Gold = 2 (2 / 1 / - ) <span class=\"change\" id=\"first-change\">passed, was: second chance</span><br>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("Gold = 1 (2 / 1 / - ) <span class=\"change\">new: second chance</span><br>"),
              std::string::npos)
        << page;
    // Photo 6 kept its star: no mark.
    EXPECT_NE(page.find("Gold = 2 (2 / 1 / - )<br>"), std::string::npos) << page;
    EXPECT_NE(page.find("Gold = 8 Awards / 4 photos<br>"), std::string::npos) << page;

    // The chart counts the awards of the newest photos, uploaded 10, 20 and 30 days ago; those of
    // photo 2 are older than twelve weeks.
    const size_t chart = page.find("<svg");
    ASSERT_NE(chart, std::string::npos) << page;
    EXPECT_NE(page.find("<title>Gold: awards per week over the last 12 weeks, oldest first: "
                        "0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 2, 0</title>",
                        chart),
              std::string::npos)
        << page.substr(chart);
}

// Photos outside the positions asked: Flickr's recent changes tell which to read; their awards
// are listed apart and stay out of the totals.
TEST_F(StoreRunTest, ChangesElsewhereAreReadAndListedApart)
{
    m_window.PhotosToCheckValue = 2;
    EXPECT_EQ(Start(), (std::vector<std::string>{Id(6), Id(5)}));
    EXPECT_TRUE(Calls("flickr.photos.recentlyUpdated").empty()) << "a first run has nothing to compare with";

    // Unchanged: the token check, one page of recent changes, the listing, the user's groups.
    const int64_t secondStart = std::time(nullptr);
    EXPECT_EQ(Start(), std::vector<std::string>{});
    EXPECT_EQ(m_service.Requests().size(), 4u);
    const auto asked = Calls("flickr.photos.recentlyUpdated");
    ASSERT_EQ(asked.size(), 1u);
    const int64_t minDate = std::stoll(asked[0].Params.Value("min_date"));
    EXPECT_LE(minDate, secondStart - 3600);
    EXPECT_GE(minDate, secondStart - 3600 - 5);
    EXPECT_EQ(asked[0].Params.Value("per_page"), "500");
    EXPECT_EQ(WrittenPage().find("changed-elsewhere"), std::string::npos);

    // Photo 3 (never read) gets its first award, photo 1 a comment that is none, photo 6 (asked) one more.
    const int64_t now = std::time(nullptr);
    Install([now](standin::StandInAlbum& album) {
        album.AddComment(3, "GoldAward", now);
        album.AddComment(1, "nice", now);
        album.AddComment(6, "GoldAward", now);
    });
    EXPECT_EQ(Start(), (std::vector<std::string>{Id(6), Id(3), Id(1)}));
    EXPECT_EQ(m_window.AwardTotal, "4");
    const std::string page = WrittenPage();
    EXPECT_NE(page.find("Gold = 4 Awards / 2 photos<br>"), std::string::npos) << page;
    const size_t elsewhere = page.find("<div id=\"changed-elsewhere\">");
    ASSERT_NE(elsewhere, std::string::npos) << page;
    const std::string block = page.substr(elsewhere, page.find("</div>", elsewhere) - elsewhere);
    EXPECT_NE(block.find("<a href=\"" + m_album->PageUrl(m_album->Photo(3)) + "\">Photo 3</a><br>"), std::string::npos)
        << block;
    EXPECT_NE(block.find("Gold = 1 (2 / 1 / - ) <span class=\"change\">new: second chance</span><br>"),
              std::string::npos)
        << block;
    EXPECT_EQ(block.find("Photo 1"), std::string::npos) << "its awards did not change";
    EXPECT_EQ(block.find("Photo 6"), std::string::npos) << "a position asked has its row";

    // Listed again by the next run's recent changes, but kept as they are now: nothing is read.
    EXPECT_EQ(Start(), std::vector<std::string>{});
    EXPECT_EQ(WrittenPage().find("changed-elsewhere"), std::string::npos);
}

// Photos elsewhere count by the group rules too: an award a disqualifier voids changes nothing.
TEST_F(StoreRunTest, ChangesElsewhereCountByTheGroupRules)
{
    m_window.PhotosToCheckValue = 2;
    Start();
    m_groups[1].Rules.Disqualifiers = {"please delete"};
    const int64_t now = std::time(nullptr);
    Install([now](standin::StandInAlbum& album) {
        album.AddComment(3, "GoldAward, please delete", now);
        album.AddComment(1, "GoldAward", now);
    });
    EXPECT_EQ(Start(), (std::vector<std::string>{Id(3), Id(1)}));
    const std::string page = WrittenPage();
    const size_t elsewhere = page.find("<div id=\"changed-elsewhere\">");
    ASSERT_NE(elsewhere, std::string::npos) << page;
    const std::string block = page.substr(elsewhere, page.find("</div>", elsewhere) - elsewhere);
    EXPECT_NE(block.find("Photo 1</a>"), std::string::npos) << block;
    EXPECT_EQ(block.find("Photo 3"), std::string::npos) << block;
}

// "All" photos, stopped part-way: the next Start goes on from the store, reading only the rest.
TEST_F(StoreRunTest, AStoppedRunsPhotosAreNotReadAgain)
{
    m_window.PhotosToCheckValue = 0;
    m_window.OnPhotoCounted = [this] {
        if (Calls("flickr.photos.comments.getList").size() == 3)
            m_run.RequestStop();
    };
    EXPECT_EQ(Start(), (std::vector<std::string>{Id(6), Id(5), Id(4)}));
    EXPECT_EQ(m_window.Status, "Stopped - 3 of 6 photos");
    EXPECT_EQ(m_window.PhotosToCheckValue, 0) << "All stays All";

    m_window.OnPhotoCounted = nullptr;
    EXPECT_EQ(Start(), (std::vector<std::string>{Id(3), Id(2), Id(1)}));
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(m_window.AwardTotal, "6");
}

TEST_F(StoreRunTest, APhotoOlderThanTheSettingIsReadAgain)
{
    Start();
    {
        store::Store kept(m_dataFolder);
        auto photo = kept.Photos().Photo(Id(3));
        ASSERT_TRUE(photo);
        photo->ReadAt -= 7 * Day;
        kept.Photos().Save(*photo, kept.Photos().Comments(Id(3)));
    }
    EXPECT_EQ(Start(), std::vector<std::string>{Id(3)});
    // Read today, it is not read again tomorrow.
    EXPECT_EQ(Start(), std::vector<std::string>{});

    // With 0 days every photo is read at every run.
    m_settings.RereadDays = 0;
    EXPECT_EQ(Start().size(), 6u);
}

// The counts come from the kept comments with today's groups and "Similar".
TEST_F(StoreRunTest, NewGroupsAndSimilarNeedNoRead)
{
    Start();
    auto& again = m_groups.AddGroup();
    again.Name = "Again";
    again.Marker = "again";
    again.Refinement = "&amp;";
    again.Required = 1;
    again.SecondChance = again.LastChance = 0xFFFF;
    m_groups[1].Refinement = "[!]&lt;b&gt;";

    EXPECT_EQ(Start(), std::vector<std::string>{});
    EXPECT_EQ(m_run.Counts()[1].AwardCount, 5);
    EXPECT_EQ(m_run.Counts()[2].AwardCount, 1);
    EXPECT_NE(WrittenPage().find(
                  "Again = 1 (1 / - / - ) <span class=\"change\" id=\"first-change\">new: passed</span><br>"),
              std::string::npos)
        << WrittenPage();

    m_window.Similar = true;
    EXPECT_EQ(Start(), std::vector<std::string>{});
    EXPECT_EQ(m_run.Counts()[1].AwardCount, 6);
}

TEST_F(StoreRunTest, UnreadPhotoIsNotKeptAndAskedForAgain)
{
    m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", Id(5),
                          standin::StandInService::FailReply(1, "Photo not found"));
    Start();
    EXPECT_EQ(m_window.Status, "Done - Photos that could not be read: 1");
    {
        store::Store kept(m_dataFolder);
        EXPECT_FALSE(kept.Photos().Photo(Id(5)));
        EXPECT_TRUE(kept.Photos().Photo(Id(6)));
    }
    m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", Id(5), m_album->CommentsReply(Id(5)));
    EXPECT_EQ(Start(), std::vector<std::string>{Id(5)});
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(m_window.AwardTotal, "6");
}

// A photo the store holds asks its information first: unchanged, its comments are not asked for.
TEST_F(StoreRunTest, UnchangedStoredSinglePhotoCountsFromStore)
{
    Start();
    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + Id(6);
    EXPECT_EQ(Start(), std::vector<std::string>{});
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), std::vector<std::string>{Id(6)});
    EXPECT_EQ(m_window.AwardTotal, "2");
    EXPECT_NE(WrittenPage().find("<br>Photo 6</a>"), std::string::npos);

    Install([](standin::StandInAlbum& album) {
        album.SetComments(6, {"GoldAward"});
        album.Photo(6).LastUpdate += 60;
    });
    EXPECT_EQ(Start(), std::vector<std::string>{Id(6)});
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), std::vector<std::string>{Id(6)});
    EXPECT_EQ(m_window.AwardTotal, "1");
    // The photo's own history: passed at its previous single-photo run.
    EXPECT_NE(WrittenPage().find("<span class=\"change\" id=\"first-change\">second chance, was: passed</span>"),
              std::string::npos)
        << WrittenPage();

    // A photo the store is to read again: its comments first, its information only for its row.
    m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + Id(1);
    Install([](standin::StandInAlbum& album) { album.SetComments(1, {"GoldAward"}); });
    {
        store::Store kept(m_dataFolder);
        kept.Photos().ForgetReads();
    }
    EXPECT_EQ(Start(), std::vector<std::string>{Id(1)});
    EXPECT_EQ(CalledIds("flickr.photos.getInfo"), std::vector<std::string>{Id(1)});
    EXPECT_EQ(m_service.Requests().back().Params.Value("method"), "flickr.photos.getInfo");
}

TEST_F(StoreRunTest, DamagedOrNewerStoreMovedAsideToldAllRead)
{
    const struct {
        const char* Name;
        std::function<void(const std::string& path)> Spoil;
        const char* Told;
        const char* Suffix;
    } cases[] = {
        {"damaged", [](const std::string& path) { WriteWholeFile(path, std::string(4096, 'x')); },
         "could not be read. It was moved to", ".unreadable-"},
        {"newer",
         [](const std::string& path) {
             store::Connection connection(path);
             connection.Execute("PRAGMA user_version = 99");
         },
         "was written by a newer Quillmark. It was moved to", ".newer-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        ASSERT_EQ(Start(), std::vector<std::string>{});
        c.Spoil(StorePath());
        EXPECT_EQ(Start().size(), 6u);
        ASSERT_EQ(m_window.Messages.size(), 1u);
        EXPECT_NE(m_window.Messages[0].find(c.Told), std::string::npos) << m_window.Messages[0];
        EXPECT_NE(m_window.Messages[0].find(StorePath() + c.Suffix), std::string::npos) << m_window.Messages[0];
        EXPECT_EQ(m_window.Status, "Done");
        // The new store serves the next run.
        EXPECT_EQ(Start(), std::vector<std::string>{});
        EXPECT_TRUE(m_window.Messages.empty());
    }
    size_t setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        setAside += entry.path().filename().string().find(".unreadable-") != std::string::npos ||
                    entry.path().filename().string().find(".newer-") != std::string::npos;
    EXPECT_EQ(setAside, 2u);
}

// A second Quillmark on the same data folder presses Start while the first one's run goes on.
TEST_F(StoreRunTest, SecondQuillmarkRefusedWhileARunHoldsStore)
{
    RecordingWindow second;
    second.UserIdText = UserId;
    second.StartEnabled = true;
    groups::GroupTable secondGroups;
    UseOneGoldGroup(secondGroups);
    RecordingSignInStore secondSignIns;
    secondSignIns.Frob = m_signIns.Frob;
    scan::ScanRun secondRun(second, secondGroups, m_settings, m_dataFolder, secondSignIns);

    bool pressed = false;
    m_window.OnPhotoCounted = [&] {
        if (!pressed && Calls("flickr.photos.comments.getList").size() == 2) {
            pressed = true;
            const size_t requests = m_service.Requests().size();
            secondRun.StartScan();
            EXPECT_EQ(m_service.Requests().size(), requests) << "the second Quillmark called the service";
        }
    };
    EXPECT_EQ(Start().size(), 6u);
    ASSERT_TRUE(pressed);
    ASSERT_EQ(second.Messages.size(), 1u);
    EXPECT_NE(second.Messages[0].find("Another Quillmark is running on the store"), std::string::npos);
    EXPECT_NE(second.Messages[0].find("Wait until its run has ended"), std::string::npos);
    EXPECT_TRUE(second.StartEnabled);
    EXPECT_FALSE(second.ExportEnabled);
    EXPECT_EQ(m_window.Status, "Done");

    // Once the first run has ended, the second Quillmark runs, from what the first one kept.
    m_window.OnPhotoCounted = nullptr;
    m_service.ClearRequests();
    secondRun.StartScan();
    EXPECT_TRUE(CalledIds("flickr.photos.comments.getList").empty());
    EXPECT_EQ(second.Status, "Done");
    EXPECT_EQ(second.AwardTotal, "6");
}

// A data folder where no store can be made: every run reads everything, and says why.
TEST_F(StoreRunTest, UnusableStoreLeavesTheRunReadingEverything)
{
    std::filesystem::create_directory(StorePath());
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Start().size(), 6u);
        ASSERT_EQ(m_window.Messages.size(), 1u);
        EXPECT_NE(m_window.Messages[0].find("This run reads every photo and keeps nothing of what it reads."),
                  std::string::npos)
            << m_window.Messages[0];
        EXPECT_EQ(m_window.Status, "Done");
        EXPECT_EQ(m_window.AwardTotal, "6");
    }
    // The request to read everything stays for a run that has the store.
    m_window.RereadAll = true;
    Start();
    EXPECT_TRUE(m_window.RereadAll);
}

TEST_F(StoreRunTest, UnknownRereadSettingStopsStartWithAMessage)
{
    m_settings.RereadDays = base::UnrecognisedRereadDays;
    EXPECT_TRUE(Start().empty());
    EXPECT_TRUE(m_service.Requests().empty());
    ASSERT_EQ(m_window.Messages.size(), 1u);
    EXPECT_TRUE(m_window.Messages[0].starts_with("QUILLMARK_REREAD_DAYS must be a whole number of days"));
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
}

} // namespace
