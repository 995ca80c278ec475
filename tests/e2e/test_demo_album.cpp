// The demo album keeps its promises to the sample GroupInfo.txt: read through the program's own
// matching, it holds awards of every group, comments that only a refinement leaves out, and
// comments that count for two groups.
#include <gtest/gtest.h>

#include <map>

#include "groups/GroupList.h"
#include "scan/AwardMatcher.h"
#include "scan/CommentCutter.h"
#include "tests/support/RecordingWindow.h"
#include "standin/DemoAlbum.h"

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
    photos.Reset(groups.GroupCount());
    scan::AwardMatcher matcher(groups, photos, window);
    AlbumCounts counts;
    scan::CommentCutter text;
    // The photo table holds 500 entries, more than the album's photos.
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
    EXPECT_NE(first->SearchReply(standin::DemoUserId, 100, 1, "date-posted-asc").find(" pages=\"2\""),
              std::string::npos);
}

} // namespace
