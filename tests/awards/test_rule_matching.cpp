// A group's rules from GroupRules.txt against the counts: each rule's cases on one photo's
// comments, by whom they were written.
#include <gtest/gtest.h>

#include "awards/AwardMatcher.h"

namespace {

// Passed to StartPhoto as the photo's owner, and used as an author id to write the owner's own
// comments.
constexpr const char* Owner = "10000000@N00";

struct Comment {
    const char* AuthorId;
    const char* Text;
};

// One group's rules, the comments on one photo in order, and the number of awards expected from
// them.
struct RuleCase {
    const char* Name;
    groups::GroupRules Rules;
    std::vector<Comment> Comments;
    int Counted;
    // Last and with a default, so only cases that need the group's own refinement have to name it.
    const char* Refinement = "";
};

// Each member counts once per photo and group, except the exempt ones, who count every time.
groups::GroupRules OncePerMember(std::vector<std::string> exempt = {})
{
    groups::GroupRules rules;
    rules.OncePerMember = true;
    rules.ExemptMembers = std::move(exempt);
    return rules;
}

// Other texts that earn the same award, each with its own refinement.
groups::GroupRules FurtherTexts(std::vector<groups::AwardText> texts)
{
    groups::GroupRules rules;
    rules.FurtherTexts = std::move(texts);
    return rules;
}

// One of these texts in a comment is enough to void that comment's award.
groups::GroupRules Disqualifiers(std::vector<std::string> texts)
{
    groups::GroupRules rules;
    rules.Disqualifiers = std::move(texts);
    return rules;
}

// OwnerCounts has to be switched off explicitly: with default rules the owner's comment counts, as
// the "no rules: owner's thanks" case shows.
groups::GroupRules OwnerSkipped()
{
    groups::GroupRules rules;
    rules.OwnerCounts = false;
    return rules;
}

class RuleMatching : public ::testing::Test {
protected:
    // The photo's awards of a group with marker "Gold Award" and the rules, after the comments.
    int Count(const RuleCase& c, bool similar = false)
    {
        // Everything is rebuilt on each call, so one fixture can run many cases in a row. The
        // group gets number 1 and the photo number 1, which the results below are read from.
        m_groups.RemoveGroups();
        groups::Group& group = m_groups.AddGroup();
        group.Name = "Gold";
        group.Marker = "Gold Award";
        group.Refinement = c.Refinement;
        group.Rules = c.Rules;
        m_photos.Reset(1, 1);
        m_similar = similar;
        m_matcher.StartRun();
        // The owner is given per photo, before its comments, because the owner rule compares each
        // author with it.
        m_matcher.StartPhoto(Owner);
        for (const Comment& comment : c.Comments)
            m_matcher.MatchComment(std::string("<comment id=\"1\">") + comment.Text, 0, {comment.AuthorId, ""});
        // With a single photo in the run, the group's total and the photo's count must be equal.
        EXPECT_EQ(m_counts[1].AwardCount, m_photos[1].Counts[1]) << c.Name;
        return m_photos[1].Counts[1];
    }

    groups::GroupTable m_groups;
    awards::PhotoTable m_photos;
    bool m_similar = false; // "Similar" ticked
    awards::GroupCounts m_counts;
    awards::AwardMatcher m_matcher{m_groups, m_counts, m_photos, [this] { return m_similar; }};
};

// Order matters within a case. A member's turn is used only by a comment that counts, so an
// invitation ruled out by the refinement leaves the turn for the next comment. Authors with an
// empty id are never treated as the same member. In the exemption case the exempt member gives 2
// and the other 1, together 3.
TEST_F(RuleMatching, EachRuleChangesTheCountAsItSays)
{
    const RuleCase cases[] = {
        // Without rules every award comment counts, whoever wrote it.
        {"no rules: repeated award", {}, {{"1@N00", "Gold Award"}, {"1@N00", "Gold Award"}}, 2},
        {"no rules: owner's thanks", {}, {{Owner, "thanks for the Gold Award"}}, 1},

        {"once per member: repeated award", OncePerMember(), {{"1@N00", "Gold Award"}, {"1@N00", "Gold Award"}}, 1},
        {"once per member: award plus invitation",
         OncePerMember(),
         {{"1@N00", "You are invited: Gold Award"}, {"1@N00", "Gold Award"}},
         1},
        {"once per member: two members", OncePerMember(), {{"1@N00", "Gold Award"}, {"2@N00", "Gold Award"}}, 2},
        {"once per member: an invitation left out by the refinement does not use up the member",
         OncePerMember(),
         {{"1@N00", "Gold Award, you are invited"}, {"1@N00", "Gold Award"}},
         1,
         "[!]invited"},
        {"once per member: unknown authors are not one member",
         OncePerMember(),
         {{"", "Gold Award"}, {"", "Gold Award"}},
         2},
        {"exempted member counts every time",
         OncePerMember({"1@N00"}),
         {{"1@N00", "Gold Award"}, {"1@N00", "Gold Award"}, {"2@N00", "Gold Award"}, {"2@N00", "Gold Award"}},
         3},

        {"two texts: the old banner counts", FurtherTexts({{"Gold Banner", ""}}), {{"1@N00", "the Gold Banner"}}, 1},
        {"two texts: a comment with both counts once",
         FurtherTexts({{"Gold Banner", ""}}),
         {{"1@N00", "Gold Award and Gold Banner"}},
         1},
        {"two texts: the further text's own refinement",
         FurtherTexts({{"Gold Banner", "2024"}}),
         {{"1@N00", "Gold Banner 2023"}, {"2@N00", "Gold Banner 2024"}},
         1},
        {"two texts: the group's refinement is not the further text's",
         FurtherTexts({{"Gold Banner", ""}}),
         {{"1@N00", "Gold Banner, you are invited"}, {"1@N00", "Gold Award, you are invited"}},
         1,
         "[!]invited"},

        {"disqualifier voids the comment",
         Disqualifiers({"please delete"}),
         {{"1@N00", "Gold Award - please delete"}, {"2@N00", "Gold Award"}},
         1},
        {"disqualifier in a comment without the award changes nothing",
         Disqualifiers({"please delete"}),
         {{"1@N00", "please delete"}, {"2@N00", "Gold Award"}},
         1},
        {"any of several disqualifiers",
         Disqualifiers({"please delete", "Seen in"}),
         {{"1@N00", "Seen in Gold Award"}, {"2@N00", "Gold Award, please delete"}},
         0},

        {"owner's comment skipped", OwnerSkipped(), {{Owner, "thanks for the Gold Award"}, {"1@N00", "Gold Award"}}, 1},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(Count(c), c.Counted) << c.Name;
}

// Traced without "Similar": member 1 counts once, the owner never, member 2 fails the refinement
// "2024", member 3 counts with the second comment, and exempt member 9 counts twice, which makes
// 4. With "Similar" the refinement no longer holds back member 2, which makes 5.
TEST_F(RuleMatching, RulesCombineSimilarLoosensOnlyRefinements)
{
    groups::GroupRules all = OncePerMember({"9@N00"});
    all.FurtherTexts = {{"Gold Banner", "2024"}};
    all.Disqualifiers = {"please delete"};
    all.OwnerCounts = false;
    const RuleCase everything{"every rule",
                              all,
                              {{"1@N00", "Gold Award"},
                               {"1@N00", "Gold Banner 2024"}, // the same member again
                               {Owner, "Gold Award, thanks"}, // the owner's
                               {Owner, "Gold Award, thanks"}, // ...and again: never counted
                               {"2@N00", "Gold Banner 2023"}, // the further text's refinement fails
                               {"3@N00", "Gold Award, please delete"},
                               {"3@N00", "Gold Award"}, // a voided comment used no turn
                               {"9@N00", "Gold Award"},
                               {"9@N00", "Gold Banner 2024"}},
                              4};
    EXPECT_EQ(Count(everything), 4);
    // "Similar" ignores the further text's refinement too, and no other rule.
    EXPECT_EQ(Count(everything, true), 5);
}

// The memory of who has counted is kept per group and starts afresh with each photo. On each photo
// the first comment gives one award to both groups and the second, by the same member, adds
// nothing to Gold.
TEST_F(RuleMatching, MembersCountAgainOnTheNextPhotoAndPerGroup)
{
    // Count() sets up a single group, so this test builds its two groups and two photos itself.
    m_groups.RemoveGroups();
    for (const char* name : {"Gold", "Silver"}) {
        groups::Group& group = m_groups.AddGroup();
        group.Name = name;
        group.Marker = std::string(name) + " Award";
        group.Rules.OncePerMember = true;
    }
    m_photos.Reset(2, 2);
    m_matcher.StartRun();
    for (int photo = 1; photo <= 2; ++photo) {
        m_matcher.StartPhoto(Owner);
        m_matcher.MatchComment("<comment>Gold Award, Silver Award", 0, {"1@N00", "anna"});
        m_matcher.MatchComment("<comment>Gold Award", 0, {"1@N00", "anna"});
    }
    for (int photo = 1; photo <= 2; ++photo) {
        EXPECT_EQ(m_photos[photo].Counts[1], 1) << photo;
        EXPECT_EQ(m_photos[photo].Counts[2], 1) << photo;
    }
    // One Gold award on each of the two photos.
    EXPECT_EQ(m_counts[1].AwardCount, 2);
    // An award stores a reference to its member, which the photo table turns back into the name
    // given with the comment.
    EXPECT_EQ(m_photos.MemberName(m_photos[1].Awards[0].Member), "anna");
}

} // namespace
