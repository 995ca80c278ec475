/*
 * Checks how comment texts are matched against groups and how the matches are counted. The fixture
 * starts a run and its first photo; a test then defines groups, feeds comments to the matcher and
 * reads the results from the photo table, the per-group counts and the matcher's total. These
 * three must agree, because one match raises all of them. Photos and groups are numbered from 1.
 */
#include <gtest/gtest.h>

#include "awards/AwardMatcher.h"

namespace {

struct MatchCase {
    const char* Name;
    const char* Marker;
    // Empty for no condition, plain text that must also occur, or text after "[!]" that must not
    // occur.
    const char* Refinement;
    bool Similar;
    const char* Comment;
    bool Counts;
};

class Matching : public ::testing::Test {
protected:
    // Opens photo 1, so a test's own first StartPhoto call moves on to photo 2.
    void SetUp() override
    {
        m_photos.Reset(2, 10);
        m_matcher.StartRun();
        m_matcher.StartPhoto();
    }

    // The next group, number GroupCount() + 1.
    void DefineGroup(const std::string& marker, const std::string& refinement = "")
    {
        groups::Group& group = m_groups.AddGroup();
        group.Name = "G" + std::to_string(m_groups.GroupCount());
        group.Marker = marker;
        group.Refinement = refinement;
    }

    groups::GroupTable m_groups;
    awards::PhotoTable m_photos;
    bool m_similar = false; // "Similar" ticked
    awards::GroupCounts m_counts;
    // Declared last, so the tables it works on are built before it and destroyed after it. The
    // callback reads m_similar at the time of each call, which lets a test switch it between
    // comments.
    awards::AwardMatcher m_matcher{m_groups, m_counts, m_photos, [this] { return m_similar; }};
};

TEST_F(Matching, MarkerAndRefinementDecideWhetherACommentCounts)
{
    // In the "xy[!]z" cases the excluded text is the refinement without its first three
    // characters, "!]z", although the mark stands in the middle. "xyz z]!" does not contain that,
    // so the comment counts.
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
        {"marker only in an attribute", "GoldMember", "", false, "<comment id=\"1\" authorname=\"GoldMember\">hi",
         true},
        {"case differs", "GOLD AWARD", "", false, "<comment id=\"1\">gold award", false},
        {"refinement case differs", "Award", "Gold", false, "<comment id=\"1\">Award gold", false},
        {"entity form only", "Tom & Jerry", "", false, "<comment id=\"1\">Tom &amp; Jerry", false},
    };
    for (const auto& c : cases) {
        // GoogleTest runs SetUp once per test, not per case, so it is repeated here to clear the
        // counts. Removing the groups makes the next one number 1 again.
        SetUp();
        m_groups.RemoveGroups();
        DefineGroup(c.Marker, c.Refinement);
        m_similar = c.Similar;
        m_matcher.MatchComment(c.Comment);
        EXPECT_EQ(m_photos[1].Counts[1], c.Counts ? 1 : 0) << c.Name;
        EXPECT_EQ(m_counts[1].AwardCount, c.Counts ? 1 : 0) << c.Name;
        EXPECT_EQ(m_matcher.AwardTotal(), c.Counts ? 1 : 0) << c.Name;
    }
}

TEST_F(Matching, ACommentCountsOnceForEachGroupItNames)
{
    DefineGroup("Gold");
    DefineGroup("Silver");
    // Three mentions of Gold still add one, and Silver adds one, so the total is 2.
    m_matcher.MatchComment("<comment id=\"1\">Gold Gold Gold and Silver");
    EXPECT_EQ(m_photos[1].Counts[1], 1);
    EXPECT_EQ(m_photos[1].Counts[2], 1);
    EXPECT_EQ(m_counts[1].AwardCount, 1);
    EXPECT_EQ(m_counts[2].AwardCount, 1);
    EXPECT_EQ(m_matcher.AwardTotal(), 2);
}

TEST_F(Matching, PhotoCountRisesOncePerPhoto)
{
    DefineGroup("Gold");
    m_matcher.MatchComment("<comment id=\"1\">Gold");
    m_matcher.MatchComment("<comment id=\"2\">Gold again");
    // Photo 1 has two awards and photo 2 gets one: AwardCount reaches 3, while PhotoCount rises
    // only at each photo's first award and reaches 2.
    ASSERT_EQ(m_matcher.StartPhoto(), 2);
    m_matcher.MatchComment("<comment id=\"3\">Gold");
    EXPECT_EQ(m_photos[1].Counts[1], 2);
    EXPECT_EQ(m_photos[2].Counts[1], 1);
    EXPECT_EQ(m_counts[1].AwardCount, 3);
    EXPECT_EQ(m_counts[1].PhotoCount, 2);
    EXPECT_EQ(m_counts[1].LastPhotoIndex, 2);

    // A new run counts from nothing; the definitions stay.
    m_matcher.StartRun();
    EXPECT_EQ(m_counts[1].AwardCount, 0);
    EXPECT_EQ(m_counts[1].PhotoCount, 0);
    EXPECT_EQ(m_counts[1].LastPhotoIndex, awards::NoPhotoYet);
    EXPECT_EQ(m_groups[1].Marker, "Gold");
    EXPECT_EQ(m_matcher.AwardTotal(), 0);
}

// The refinement rules out all three comments; only the second, matched while "Similar" is on,
// counts. A value read once at the start of the run would give 0.
TEST_F(Matching, SimilarIsReadAtEveryComment)
{
    DefineGroup("Award", "[!]Gold");
    m_matcher.MatchComment("<comment id=\"1\">Award Gold");
    m_similar = true;
    m_matcher.MatchComment("<comment id=\"2\">Award Gold");
    m_similar = false;
    m_matcher.MatchComment("<comment id=\"3\">Award Gold");
    EXPECT_EQ(m_photos[1].Counts[1], 1);
}

} // namespace
