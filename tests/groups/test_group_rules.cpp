#include <gtest/gtest.h>

#include "base/Trim.h"
#include "groups/GroupRulesFile.h"
#include "tests/support/RecordingWindow.h"

namespace {

const std::string File = "/home/someone/Quillmark/GroupRules.txt";

base::StringList LinesOf(const std::string& text)
{
    base::StringList lines;
    lines.SetText(text);
    return lines;
}

class GroupRulesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Gold", "Silver", "Bronze"}) {
            groups::Group& group = m_groups.AddGroup();
            group.Name = name;
            group.Marker = name;
        }
    }

    bool Load(const std::string& text) { return groups::LoadGroupRules(File, LinesOf(text), m_groups, m_window); }

    groups::GroupTable m_groups;
    RecordingWindow m_window;
};

TEST_F(GroupRulesFile, ReadsEveryRuleIntoItsGroupByName)
{
    ASSERT_TRUE(Load("# the rules\n"
                     "\n"
                     "  [Silver]  \n"
                     "ONCE PER MEMBER\n"
                     "Exempt : 12345678@N01\n"
                     "exempt: 23456789@N02\n"
                     "award: Silver Banner\n"
                     "  # a comment between an award and its refinement\n"
                     "refinement: [!]invited\n"
                     "award:   Old Silver  \n"
                     "disqualifier: please delete\n"
                     "disqualifier: Seen in\n"
                     "owner's comments: skip\n"
                     "[Gold]\r\n"
                     "owner's comments: Count\r\n"))
        << m_window.Status;
    EXPECT_TRUE(m_window.Messages.empty());
    EXPECT_TRUE(m_groups.RulesInUse());

    groups::GroupRules silver;
    silver.OncePerMember = true;
    silver.ExemptMembers = {"12345678@N01", "23456789@N02"};
    silver.FurtherTexts = {{"Silver Banner", "[!]invited"}, {"Old Silver", ""}};
    silver.Disqualifiers = {"please delete", "Seen in"};
    silver.OwnerCounts = false;
    EXPECT_EQ(m_groups[2].Rules, silver);
    EXPECT_EQ(m_groups[1].Rules, groups::GroupRules{});
    EXPECT_EQ(m_groups[3].Rules, groups::GroupRules{});

    // An empty file is in use too, and reading again replaces what was read before.
    ASSERT_TRUE(Load("# nothing yet\n"));
    EXPECT_EQ(m_groups[2].Rules, groups::GroupRules{});
    EXPECT_TRUE(m_groups.RulesInUse());
    groups::ClearGroupRules(m_groups);
    EXPECT_FALSE(m_groups.RulesInUse());
}

TEST_F(GroupRulesFile, AFaultNamesItsLineAndWhatIsWrongAndLeavesNoRules)
{
    const struct {
        const char* Text;
        size_t Line;
        const char* Detail;
    } cases[] = {
        {"once per member\n", 1, "a rule stands before the first group's name in square brackets"},
        {"[Gold]\n[Platinum]\n", 2, "GroupInfo.txt has no group of this name"},
        {"[Gold]\n[gold]\n", 2, "GroupInfo.txt has no group of this name"},
        {"[Gold\n", 1, "a group's name stands between square brackets, such as [Golden Hour Awards]"},
        {"[]\n", 1, "the name between the square brackets is empty"},
        {"[Gold]\n#\n[Silver]\n[Gold]\n", 4, "the group's rules begin further up, on line 1"},
        {"[Gold]\nonce per photo\n", 2,
         "this is no rule: a rule is once per member, exempt:, award:, refinement:, disqualifier: or owner's "
         "comments:"},
        {"[Gold]\naward Gold Banner\n", 2,
         "this is no rule: a rule is once per member, exempt:, award:, refinement:, disqualifier: or owner's "
         "comments:"},
        {"[Gold]\naward:\n", 2, "the text after the colon must not be empty"},
        {"[Gold]\ndisqualifier:  \n", 2, "the text after the colon must not be empty"},
        {"[Gold]\nexempt: anna.berg\n", 2, "write the member's Flickr id, such as 12345678@N00"},
        {"[Gold]\nexempt: 123@N\n", 2, "write the member's Flickr id, such as 12345678@N00"},
        {"[Gold]\nrefinement: x\n", 2, "a refinement belongs right below the award: line it refines"},
        {"[Gold]\naward: a\nrefinement: x\nrefinement: y\n", 4,
         "a refinement belongs right below the award: line it refines"},
        {"[Gold]\naward: a\nonce per member\nrefinement: x\n", 4,
         "a refinement belongs right below the award: line it refines"},
        {"[Gold]\nowner's comments: no\n", 2, "write count or skip"},
    };
    for (const auto& c : cases) {
        m_window = RecordingWindow();
        ASSERT_TRUE(Load("[Silver]\nonce per member\n"));
        EXPECT_FALSE(Load(c.Text)) << c.Text;
        const std::string faulty(base::Trim(LinesOf(c.Text).Lines[c.Line - 1])); // shown as read, trimmed
        ASSERT_EQ(m_window.Messages.size(), 1u) << c.Text;
        EXPECT_EQ(m_window.Messages[0], "A group rule is wrong\r\n" + File + ", line " + std::to_string(c.Line) + ": " +
                                            c.Detail + "\r\n\r\n" + faulty)
            << c.Text;
        EXPECT_EQ(m_window.Status, "A group rule is wrong (GroupRules.txt, line " + std::to_string(c.Line) +
                                       ") - Start is disabled until the file is fixed");
        EXPECT_EQ(m_groups[2].Rules, groups::GroupRules{}) << c.Text;
        EXPECT_FALSE(m_groups.RulesInUse());
    }
}

} // namespace
