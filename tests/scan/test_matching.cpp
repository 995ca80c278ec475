/*
 * Checks which comment chunks TAwardMatcher counts as awards and where it counts them. A chunk
 * counts for a group if it holds the marker in Def1 and meets the refinement in Def2, which the
 * window's Similar switch turns off. A match raises the photo's count for the group, the group's
 * AwardCount and the matcher's AwardTotal. The fixture's matcher works on the fixture's own tables
 * and window, so tests change those between calls and read the counts there. PhotoIndex has to be
 * set to the photo whose comments are passed.
 */
#include <gtest/gtest.h>

#include "scan/AwardMatcher.h"
#include "support/RecordingWindow.h"

namespace {

struct MatchCase {
    const char* Name;
    const char* Def1;
    const char* Def2;
    bool Similar;
    const char* Comment;
    bool Counts;
};

class Matching : public ::testing::Test {
protected:
    void SetUp() override
    {
        Photos.Reset(2);
        Matcher.PhotoIndex = 1;
    }

    void DefineGroup(int number, const std::string& def1, const std::string& def2 = "")
    {
        Groups[number].Name = "G" + std::to_string(number);
        Groups[number].Def1 = def1;
        Groups[number].Def2 = def2;
        // A number no photo of the table has, so the first match on any photo is taken as a new
        // photo for PhotoCount.
        Groups[number].LastPhotoIndex = 2147483647;
        // Raised but never lowered, so groups may be defined in any order.
        if (Groups.GroupCount < number)
            Groups.GroupCount = static_cast<uint16_t>(number);
    }

    groups::TGroupTable Groups;
    scan::TPhotoTable Photos;
    RecordingWindow Window;
    // Declared last, since it is built from the three members above.
    scan::TAwardMatcher Matcher{Groups, Photos, Window};
};

TEST_F(Matching, MarkerAndRefinementDecideWhetherACommentCounts)
{
    // A plain Def2 must be present; one with "[!]" names text that must be absent. That text is
    // what follows the first three characters, wherever "[!]" stands: "[!]Gold" excludes "Gold",
    // "xy[!]z" excludes "!]z", and a bare "[!]" leaves nothing to exclude.
    const MatchCase cases[] = {
        {"marker absent", "Gold Award", "", false, "<comment id=\"1\">nice shot", false},
        {"marker, no refinement", "Gold Award", "", false, "<comment id=\"1\">a Gold Award for you", true},
        {"refinement present", "Award", "Gold", false, "<comment id=\"1\">Award Gold", true},
        {"refinement absent", "Award", "Gold", false, "<comment id=\"1\">Award Silver", false},
        {"negative, excluded present", "Award", "[!]Gold", false, "<comment id=\"1\">Award Gold", false},
        {"negative, excluded absent", "Award", "[!]Gold", false, "<comment id=\"1\">Award Silver", true},
        {"Similar ignores refinement", "Award", "Gold", true, "<comment id=\"1\">Award Silver", true},
        {"Similar ignores negative", "Award", "[!]Gold", true, "<comment id=\"1\">Award Gold", true},
        {"Similar still needs marker", "Award", "", true, "<comment id=\"1\">nothing", false},
        {"bare [!] adds no condition", "Award", "[!]", false, "<comment id=\"1\">Award [!] Gold", true},
        {"xy[!]z excludes !]z", "Award", "xy[!]z", false, "<comment id=\"1\">Award xy!]z", false},
        {"xy[!]z allows z alone", "Award", "xy[!]z", false, "<comment id=\"1\">Award xyz z]!", true},
        {"marker only in an attribute", "GoldMember", "", false, "<comment id=\"1\" authorname=\"GoldMember\">hi", true},
        {"case differs", "GOLD AWARD", "", false, "<comment id=\"1\">gold award", false},
        {"refinement case differs", "Award", "Gold", false, "<comment id=\"1\">Award gold", false},
        {"entity form only", "Tom & Jerry", "", false, "<comment id=\"1\">Tom &amp; Jerry", false},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so photo counts, groups and the total are cleared before
        // each; otherwise a match would carry over into the next.
        SetUp();
        Groups = groups::TGroupTable();
        Matcher.AwardTotal = 0;
        DefineGroup(1, c.Def1, c.Def2);
        Window.Similar = c.Similar;
        Matcher.MatchComment(c.Comment);
        EXPECT_EQ(Photos[1].Counts[1], c.Counts ? 1 : 0) << c.Name;
        EXPECT_EQ(Groups[1].AwardCount, c.Counts ? 1 : 0) << c.Name;
        EXPECT_EQ(Matcher.AwardTotal, c.Counts ? 1 : 0) << c.Name;
    }
}

TEST_F(Matching, ACommentCountsOncePerGroupAndForEveryGroupItNames)
{
    DefineGroup(1, "Gold");
    DefineGroup(2, "Silver");
    Matcher.MatchComment("<comment id=\"1\">Gold Gold Gold and Silver");
    EXPECT_EQ(Photos[1].Counts[1], 1);
    EXPECT_EQ(Photos[1].Counts[2], 1);
    EXPECT_EQ(Groups[1].AwardCount, 1);
    EXPECT_EQ(Groups[2].AwardCount, 1);
    // Three times "Gold" in one comment is one award; with "Silver" that makes 2.
    EXPECT_EQ(Matcher.AwardTotal, 2);
}

TEST_F(Matching, PhotoCountRisesOncePerPhoto)
{
    DefineGroup(1, "Gold");
    Matcher.MatchComment("<comment id=\"1\">Gold");
    Matcher.MatchComment("<comment id=\"2\">Gold again");
    Matcher.PhotoIndex = 2;
    Matcher.MatchComment("<comment id=\"3\">Gold");
    EXPECT_EQ(Photos[1].Counts[1], 2);
    EXPECT_EQ(Photos[2].Counts[1], 1);
    EXPECT_EQ(Groups[1].AwardCount, 3);
    // Three awards but two photos: the second comment falls on the photo already noted in
    // LastPhotoIndex, the third on a new one.
    EXPECT_EQ(Groups[1].PhotoCount, 2);
    EXPECT_EQ(Groups[1].LastPhotoIndex, 2);
}

TEST_F(Matching, SimilarIsReadAtEveryComment)
{
    DefineGroup(1, "Award", "[!]Gold");
    Matcher.MatchComment("<comment id=\"1\">Award Gold");
    Window.Similar = true;
    Matcher.MatchComment("<comment id=\"2\">Award Gold");
    Window.Similar = false;
    Matcher.MatchComment("<comment id=\"3\">Award Gold");
    // Only the second comment counts: "Gold" is excluded for the first and third, and Similar
    // lifts that for the second.
    EXPECT_EQ(Photos[1].Counts[1], 1);
}

} // namespace
