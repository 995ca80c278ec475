// The demo album keeps its promises to the sample GroupInfo.txt: read through the program's own
// matching, it holds awards of every group, comments that only a refinement leaves out, and
// comments that count for two groups; and a scan of it shows what the demo serves.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "awards/AwardMatcher.h"
#include "awards/CommentCutter.h"
#include "groups/GroupList.h"
#include "groups/GroupRulesFile.h"
#include "net/Http.h"
#include "scan/CommentFields.h"
#include "scan/PostingRun.h"
#include "scan/ScanRun.h"
#include "standin/DemoAlbum.h"
#include "tests/support/GrantingWindow.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/StandInRun.h"
#include "tests/support/TempFolder.h"

namespace {

struct AlbumCounts {
    std::map<std::string, int> AwardsByGroup;
    int CommentsCountingTwice = 0;
};

// The sample GroupInfo.txt the demo uses, loaded as the window loads it.
bool LoadSampleGroups(groups::GroupTable& groups, RecordingWindow& window)
{
    base::StringList lines;
    lines.LoadFromFile(QUILLMARK_SAMPLE_GROUPS);
    return groups::LoadGroupList(QUILLMARK_SAMPLE_GROUPS, lines, groups, window);
}

AlbumCounts CountAlbum(const standin::StandInAlbum& album, bool similar)
{
    RecordingWindow window;
    window.Similar = similar;
    groups::GroupTable groups;
    EXPECT_TRUE(LoadSampleGroups(groups, window)) << window.Status;

    awards::PhotoTable photos;
    photos.Reset(groups.GroupCount(), album.PhotoCount());
    awards::GroupCounts perGroup;
    awards::AwardMatcher matcher(groups, perGroup, photos, [&window] { return window.IgnoresRefinements(); });
    matcher.StartRun();
    AlbumCounts counts;
    awards::CommentCutter text;
    for (int number = 1; number <= album.PhotoCount(); ++number) {
        matcher.StartPhoto();
        text.Assign(album.CommentsReply(album.Photo(number).Id));
        for (std::string comment = text.NextCommentChunk(); !comment.empty(); comment = text.NextCommentChunk()) {
            const int before = matcher.AwardTotal();
            matcher.MatchComment(comment);
            counts.CommentsCountingTwice += matcher.AwardTotal() - before >= 2;
        }
    }
    for (int i = 1; i <= groups.GroupCount(); ++i)
        counts.AwardsByGroup[groups[i].Name] = perGroup[i].AwardCount;
    return counts;
}

// 2026-12-18 10:00 UTC.
constexpr int64_t Now = 1797588000;
constexpr int64_t Day = 86400;

TEST(DemoAlbum, HoldsEachGroupsAwardsAndRefinedOutComments)
{
    const auto album = standin::MakeDemoAlbum(Now);
    const AlbumCounts strict = CountAlbum(*album, false);
    const AlbumCounts similar = CountAlbum(*album, true);

    ASSERT_EQ(strict.AwardsByGroup.size(), 4u);
    for (const auto& [name, awards] : strict.AwardsByGroup)
        EXPECT_GT(awards, 0) << name;
    // "[!]You are invited" leaves the invitations out; "Macro Gem Award" leaves the notes out.
    EXPECT_GT(similar.AwardsByGroup.at("Street Life - Invited Images"),
              strict.AwardsByGroup.at("Street Life - Invited Images"));
    EXPECT_GT(similar.AwardsByGroup.at("Macro Gems"), strict.AwardsByGroup.at("Macro Gems"));
    // Without a refinement "Similar" changes nothing.
    EXPECT_EQ(similar.AwardsByGroup.at("Golden Hour Awards"), strict.AwardsByGroup.at("Golden Hour Awards"));
    EXPECT_GT(strict.CommentsCountingTwice, 0);
}

// The sample GroupRules.txt, which the demo uses, against the comments written for it: each rule
// decides the fate of its comments on the newest photos.
TEST(DemoAlbum, HoldsCommentsThatShowEachRuleOfTheSampleRules)
{
    RecordingWindow window;
    groups::GroupTable groups;
    ASSERT_TRUE(LoadSampleGroups(groups, window));
    base::StringList lines;
    lines.LoadFromFile(QUILLMARK_SAMPLE_RULES);
    ASSERT_TRUE(groups::LoadGroupRules(QUILLMARK_SAMPLE_RULES, lines, groups, window)) << window.Messages[0];
    ASSERT_EQ(groups[1].Name, "Golden Hour Awards");
    awards::PhotoTable photos;
    photos.Reset(groups.GroupCount(), 3);
    awards::GroupCounts counts;
    awards::AwardMatcher matcher(groups, counts, photos, [&window] { return window.IgnoresRefinements(); });
    matcher.StartRun();

    // Whether each comment by the author, holding the text, counted for the group.
    std::map<std::pair<std::string, std::string>, std::vector<bool>> counted;
    const auto album = standin::MakeDemoAlbum(Now);
    for (int number = album->PhotoCount(); number > album->PhotoCount() - 3; --number) {
        matcher.StartPhoto(standin::DemoUserId);
        awards::CommentCutter text;
        text.Assign(album->CommentsReply(album->Photo(number).Id));
        for (std::string chunk = text.NextCommentChunk(); !chunk.empty(); chunk = text.NextCommentChunk()) {
            const store::StoredComment comment = scan::ReadCommentFields(chunk);
            const int before = counts[1].AwardCount;
            matcher.MatchComment(comment.Chunk, comment.DateCreated, {comment.AuthorId, comment.AuthorName});
            counted[{comment.AuthorName, comment.Text.substr(0, 20)}].push_back(counts[1].AwardCount > before);
        }
    }
    using Fates = std::vector<bool>;
    EXPECT_EQ((counted[{"Demo Photographer", "Thank you for the Go"}]), Fates{false}) << "owner's comments: skip";
    EXPECT_EQ((counted[{"goldenhour_desk", "Beautiful light! You"}]), (Fates{true, true})) << "exempt";
    EXPECT_EQ((counted[{"twice_tina", "Beautiful light! You"}]), (Fates{true, false})) << "once per member";
    EXPECT_EQ((counted[{"oldtimer", "Golden Hour Award, c"}]), Fates{true}) << "award:";
    EXPECT_EQ((counted[{"bannerfan", "Golden Hour Award, c"}]), Fates{true}) << "award:";
    EXPECT_EQ((counted[{"mistaken_mo", "Posted on the wrong "}]), Fates{false}) << "disqualifier:";
}

// The ten newest photos, those a first Start scans, have comments from every one of the last
// twelve weeks' halves and none after today, so the weekly charts show bars.
TEST(DemoAlbum, NewestCommentsSpreadOverTheLastTwelveWeeks)
{
    const auto album = standin::MakeDemoAlbum(Now);
    const int64_t today = Now - Now % Day;
    std::set<int64_t> fortnights;
    for (int number = standin::DemoPhotoCount - 9; number <= standin::DemoPhotoCount; ++number) {
        for (const standin::AlbumComment& comment : album->Photo(number).Comments) {
            ASSERT_LE(comment.DateCreated, today) << number;
            ASSERT_GT(comment.DateCreated, today - 12 * 7 * Day) << number;
            fortnights.insert((today - comment.DateCreated) / (14 * Day));
        }
    }
    EXPECT_EQ(fortnights.size(), 6u);
}

TEST(DemoAlbum, IsTheSameAllDayAndListsOnTwoPages)
{
    const auto first = standin::MakeDemoAlbum(Now);
    const auto second = standin::MakeDemoAlbum(Now - Now % Day + Day - 1);
    ASSERT_EQ(first->PhotoCount(), standin::DemoPhotoCount);
    for (int number = 1; number <= first->PhotoCount(); ++number) {
        const std::string id = first->Photo(number).Id;
        ASSERT_EQ(first->CommentsReply(id), second->CommentsReply(id)) << number;
        ASSERT_EQ(first->InfoReply(id), second->InfoReply(id)) << number;
    }
    EXPECT_NE(first->SearchReply(standin::DemoUserId, 100, 1, "date-posted-desc").find(" pages=\"2\""),
              std::string::npos);
}

// The demo's single photo, scanned with the settings scripts/run-demo.sh gives the program: its
// row links the demo's own page and shows a picture the demo serves, so it works offline.
TEST(DemoAlbum, SinglePhotoRowShowsWhatTheDemoServes)
{
    RecordedSleeps sleeps;
    standin::StandInService service;
    standin::InstallDemo(service, StandInApiKey, StandInSharedSecret);
    base::Settings settings = StandInRunSettings(service.BaseUrl(), base::SignInMethod::OAuth);
    settings.PhotoPageUrl = service.BaseUrl() + "photos/";
    settings.PictureUrl = service.BaseUrl() + "pictures/";
    TempFolder folder;
    WriteSmallReportTemplates(folder.Path);
    groups::GroupTable groups;
    RecordingWindow window;
    ASSERT_TRUE(LoadSampleGroups(groups, window));

    const auto album = standin::MakeDemoAlbum(std::time(nullptr));
    int number = album->PhotoCount();
    while (album->Photo(number).Comments.empty())
        --number;
    window.PhotoAddressText =
        "https://www.flickr.com/photos/" + std::string(standin::DemoUserId) + "/" + album->Photo(number).Id;
    RecordingSignInStore SignIns;
    const std::string dataFolder = folder.Folder();
    scan::ScanRun run(window, groups, settings, dataFolder, SignIns);
    run.StartScan();
    ASSERT_EQ(window.Status, "Done");

    const std::string page = folder.Read("html/results.html");
    const auto quoted = [&page](const std::string& before) {
        const size_t start = page.find(before);
        return start == std::string::npos
                   ? std::string()
                   : page.substr(start + before.size(), page.find('"', start + before.size()) - start - before.size());
    };
    const std::string link = quoted("<a href=\"");
    const std::string picture = quoted("<img style=\"border: 0px solid;\" alt=\"\" loading=\"lazy\" src=\"");
    EXPECT_TRUE(link.starts_with(service.BaseUrl() + "photos/")) << page;
    EXPECT_TRUE(picture.starts_with(service.BaseUrl() + "pictures/")) << page;
    EXPECT_NE(net::HttpGet(link, "browser").find("<h2>Comments</h2>"), std::string::npos);
    EXPECT_TRUE(net::HttpGet(picture, "browser").starts_with("\x89PNG\r\n\x1a\n"));
}

// A demo session as a first-time user has it: the first Start's report shows weekly bars and
// pictures that are files beside it; the second Start finds new awards and marks the changes.
TEST(DemoAlbum, SecondStartOfASessionMarksChanges)
{
    RecordedSleeps sleeps;
    TempFolder folder;
    standin::StandInService service;
    standin::InstallDemo(service, StandInApiKey, StandInSharedSecret, folder.File("html"));
    const base::Settings settings = StandInRunSettings(service.BaseUrl(), base::SignInMethod::OAuth);
    WriteSmallReportTemplates(folder.Path);
    groups::GroupTable groups;
    RecordingWindow window;
    ASSERT_TRUE(LoadSampleGroups(groups, window));
    window.UserIdText = standin::DemoUserId;
    window.OkCancelAnswer = false; // no sign-in: the demo answers without one
    RecordingSignInStore SignIns;
    const std::string dataFolder = folder.Folder();
    scan::ScanRun run(window, groups, settings, dataFolder, SignIns);

    run.StartScan();
    ASSERT_EQ(window.Status, "Done");
    const std::string first = folder.Read("html/results.html");
    EXPECT_EQ(first.find("class=\"change\""), std::string::npos);
    EXPECT_NE(first.find("<svg class=\"chart\""), std::string::npos);
    EXPECT_EQ(first.find(", oldest first: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0<"), std::string::npos) << first;
    const std::regex picture("src=\"(pictures/[^\"]*_s\\.jpg)\"");
    int pictures = 0;
    for (auto match = std::sregex_iterator(first.begin(), first.end(), picture); match != std::sregex_iterator();
         ++match, ++pictures)
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("html/" + (*match)[1].str()))) << (*match)[1];
    EXPECT_GT(pictures, 5) << first;

    run.StartScan();
    ASSERT_EQ(window.Status, "Done");
    const std::string second = folder.Read("html/results.html");
    size_t marks = 0;
    for (size_t at = second.find("class=\"change\""); at != std::string::npos;
         at = second.find("class=\"change\"", at + 1))
        ++marks;
    EXPECT_EQ(marks, 3u) << second;
    EXPECT_NE(second.find("<a href=\"#first-change\">3 lines changed</a>"), std::string::npos) << second;
    EXPECT_NE(second.find("id=\"first-change\""), std::string::npos);
}

// A run of the demo album signed in through the browser, as its owner: the sample groups, the
// demo's groups on the service.
class DemoPools : public testing::Test {
protected:
    void SetUp() override
    {
        standin::InstallDemo(service, StandInApiKey, StandInSharedSecret);
        WriteSmallReportTemplates(folder.Path);
        ASSERT_TRUE(LoadSampleGroups(groups, window));
        window.UserIdText = standin::DemoUserId;
    }

    RecordedSleeps sleeps;
    TempFolder folder;
    standin::StandInService service;
    groups::GroupTable groups;
    GrantingWindow window;
    RecordingSignInStore signIns;
    const base::Settings settings = StandInRunSettings(service.BaseUrl(), base::SignInMethod::OAuth);
    const std::string dataFolder = folder.Folder();
    scan::ScanRun run{window, groups, settings, dataFolder, signIns};
};

// Signed in, a demo run links three of the sample groups by name and shows what is ready to post
// under each one's limit; the fourth group is left for linking by hand.
TEST_F(DemoPools, SignedInRunShowsWhatIsReadyToPost)
{

    run.StartScan();
    ASSERT_EQ(window.Status, "Done");
    const scan::PoolSummary& pools = window.Pools;
    std::map<std::string, size_t> ready;
    std::set<std::string> titles;
    for (const scan::ReadyGroup& group : pools.Ready) {
        ready[group.AwardGroup] = group.Photos.size();
        for (const scan::ReadyPhoto& photo : group.Photos)
            titles.insert(photo.Title);
    }
    // The window shows titles as text: the reply's "&amp;" is an ampersand there.
    EXPECT_TRUE(titles.contains("Salt & pepper V"));
    EXPECT_EQ(ready.size(), 3u);
    for (const auto& [group, photos] : ready)
        EXPECT_GT(photos, 0u) << group;
    EXPECT_EQ(pools.UnlinkedAwardGroups, std::vector<std::string>{"Street Life - Invited Images"});
    EXPECT_EQ(pools.UserGroups.size(), 5u);

    const std::string page = folder.Read("html/results.html");
    for (const char* text : {"<div id=\"ready\">", "Golden Hour Awards <small>(2 of 3 left today)</small>",
                             "Macro Gems <small>(4 of 5 left this week)</small>",
                             "Seen in Blue Hour <small>(No limit)</small>", "<span class=\"pool\">in pool</span>"})
        EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
}

} // namespace

// The demo posts: the first post signs in again for write permission, each chosen photo is sent
// once, and the next run finds them in the pools or pending rather than ready.
TEST_F(DemoPools, PostsWhatIsReadyWithWritePermission)
{
    run.StartScan();
    ASSERT_EQ(window.Status, "Done");
    ASSERT_FALSE(signIns.Writes);

    std::vector<scan::PoolPosting> chosen;
    std::set<std::pair<std::string, std::string>> readyBefore;
    for (const scan::ReadyGroup& group : window.Pools.Ready) {
        chosen.push_back({group.Link.GroupId, {}});
        for (const scan::ReadyPhoto& photo : group.Photos) {
            chosen.back().PhotoIds.push_back(photo.PhotoId);
            readyBefore.insert({group.Link.GroupId, photo.PhotoId});
        }
    }
    ASSERT_FALSE(readyBefore.empty());
    service.ClearRequests();
    scan::PostChosenPhotos({window, settings, dataFolder, signIns}, window.Pools, chosen);

    EXPECT_TRUE(signIns.Writes);
    std::multiset<std::pair<std::string, std::string>> sent;
    for (const auto& request : service.RequestsTo("/services/rest/"))
        if (request.Params.Value("method") == "flickr.groups.pools.add")
            sent.insert({request.Params.Value("group_id"), request.Params.Value("photo_id")});
    // Each group's remaining limit covers its ready photos in the demo, so every one is sent once.
    EXPECT_EQ(sent, (std::multiset<std::pair<std::string, std::string>>(readyBefore.begin(), readyBefore.end())));

    run.StartScan();
    ASSERT_EQ(window.Status, "Done");
    for (const scan::ReadyGroup& group : window.Pools.Ready)
        for (const scan::ReadyPhoto& photo : group.Photos)
            EXPECT_FALSE(readyBefore.contains({group.Link.GroupId, photo.PhotoId})) << photo.Title;
}
