// The demo album keeps its promises to the sample GroupInfo.txt: read through the program's own
// matching, it holds awards of every group, comments that only a refinement leaves out, and
// comments that count for two groups; and a scan of it shows what the demo serves.
#include <gtest/gtest.h>

#include <map>

#include "groups/GroupList.h"
#include "net/Http.h"
#include "scan/AwardMatcher.h"
#include "scan/CommentCutter.h"
#include "scan/ScanRun.h"
#include "standin/DemoAlbum.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/StandInRun.h"
#include "tests/support/TempFolder.h"

namespace {

struct AlbumCounts {
    std::map<std::string, int> AwardsByGroup;
    int CommentsCountingTwice = 0;
};

AlbumCounts CountAlbum(const standin::StandInAlbum& album, bool similar)
{
    RecordingWindow window;
    window.Similar = similar;
    base::StringList lines;
    lines.LoadFromFile(QUILLMARK_SAMPLE_GROUPS);
    groups::GroupTable groups;
    EXPECT_TRUE(groups::LoadGroupList(QUILLMARK_SAMPLE_GROUPS, lines, groups, window)) << window.Status;
    groups.ResetRunCounters();

    scan::PhotoTable photos;
    photos.Reset(groups.GroupCount(), album.PhotoCount());
    scan::AwardMatcher matcher(groups, photos, window);
    AlbumCounts counts;
    scan::CommentCutter text;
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
        counts.AwardsByGroup[groups[i].Name] = groups[i].AwardCount;
    return counts;
}

TEST(DemoAlbum, HoldsAwardsOfEveryGroupAndCommentsTheRefinementsLeaveOut)
{
    const auto album = standin::MakeDemoAlbum();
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

TEST(DemoAlbum, IsTheSameOnEveryStartAndListsOnTwoPages)
{
    const auto first = standin::MakeDemoAlbum();
    const auto second = standin::MakeDemoAlbum();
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
    base::StringList lines;
    lines.LoadFromFile(QUILLMARK_SAMPLE_GROUPS);
    RecordingWindow window;
    ASSERT_TRUE(groups::LoadGroupList(QUILLMARK_SAMPLE_GROUPS, lines, groups, window));

    const auto album = standin::MakeDemoAlbum();
    int number = album->PhotoCount();
    while (album->Photo(number).Comments.empty())
        --number;
    window.PhotoAddressText =
        "https://www.flickr.com/photos/" + std::string(standin::DemoUserId) + "/" + album->Photo(number).Id;
    RecordingSignInStore signIns;
    const std::string dataFolder = folder.Folder();
    scan::ScanRun run(window, groups, settings, dataFolder, signIns);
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

} // namespace
