// Award groups linked to the user's groups by name, and where the photos stand with them after a
// reading of their pools from the stand-in.
#include <gtest/gtest.h>

#include "flickr/GroupsApi.h"
#include "report/ReadyBlock.h"
#include "scan/PoolStanding.h"
#include "standin/StandInGroups.h"
#include "store/Store.h"
#include "tests/flickr/test_queries_fixture.h"
#include "tests/support/TempFolder.h"

namespace {

using scan::Standing;

// Fills in the names alone; the groups' other fields keep their defaults.
groups::GroupTable Table(const std::vector<std::string>& names)
{
    groups::GroupTable table;
    for (const std::string& name : names)
        table.AddGroup().Name = name;
    return table;
}

// Of the four award groups only "  gold HALL " gets a new link, so the count is 1. Silver has a
// namesake among the user's groups, yet keeps its link to 9@N20. Bronze does not match "Bronze
// Age", nor "Golden Hall" the "Gold Hall". The link is kept under the award group's name as
// written, blanks included.
TEST(PoolLinking, NamesMatchTrimmedCaseIgnored)
{
    TempFolder folder;
    store::Store store(folder.Folder());
    store.Pools().Link("Silver", {"9@N20", "Chosen by hand"});
    const groups::GroupTable table = Table({"  gold HALL ", "Silver", "Bronze", "Golden Hall"});
    const std::vector<flickr::FlickrGroup> userGroups = {{"1@N20", "Gold Hall"},
                                                         {"2@N20", "Silver"},
                                                         {"3@N20", "Bronze Age"}};

    EXPECT_EQ(scan::LinkByName(table, userGroups, store.Pools()), 1);
    EXPECT_EQ(store.Pools().Links(), (std::map<std::string, store::GroupLink>{{"  gold HALL ", {"1@N20", "Gold Hall"}},
                                                                              {"Silver", {"9@N20", "Chosen by hand"}}}))
        << "a link made by hand stays; no near name links";
    // A second pass finds nothing new to link, so linking can be repeated without changing the
    // store.
    EXPECT_EQ(scan::LinkByName(table, userGroups, store.Pools()), 0);
}

class PoolStanding : public StandInTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the rest builds on its service, auth and client.
        StandInTest::SetUp();
        standin::StandInGroup gold{
            .Id = "1@N20", .Name = "Gold", .ThrottleMode = "week", .ThrottleCount = 3, .Remaining = 1};
        // 501 photos, "5001" to "5501", are one more than a page holds, so the reading must ask
        // for a second page.
        for (int n = 1; n <= 501; ++n)
            gold.Pool.push_back(std::to_string(5000 + n));
        m_groups->AddGroup(gold);
        standin::InstallGroups(m_service, m_groups, m_auth);
        const auto [token, secret] = m_auth->OAuth().IssueAccessToken("read");
        m_flickr.UseOAuthToken({token, secret});
    }

    std::shared_ptr<standin::StandInGroups> m_groups = std::make_shared<standin::StandInGroups>(UserId);
    TempFolder m_folder;
    store::Store m_store{m_folder.Folder()};
};

TEST_F(PoolStanding, LinkedGroupsPoolsAreReadWholeAndKept)
{
    const groups::GroupTable table = Table({"Gold", "Unlinked"});
    m_store.Pools().Link("Gold", {"1@N20", "Gold"});
    m_store.Pools().SetState("1@N20", "42", store::PoolState::Pending);
    // Clears the record so that the list of calls below holds the reading's own and nothing
    // earlier.
    m_service.ClearRequests();

    const auto linked = scan::ReadLinkedGroups(m_flickr.Groups(), UserId, table, m_store.Pools());
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0].Information.Throttle.Remaining, 1);
    EXPECT_EQ(linked[0].Pool.size(), 502u);
    std::vector<std::string> methods;
    // Method and page are joined by a blank. The first page is asked without a page number, so its
    // entry ends in the bare blank, as does getInfo's.
    for (const auto& call : RestCalls())
        methods.push_back(call.Params.Value("method") + " " + call.Params.Value("page"));
    EXPECT_EQ(methods, (std::vector<std::string>{"flickr.groups.getInfo ", "flickr.groups.pools.getPhotos ",
                                                 "flickr.groups.pools.getPhotos 2"}))
        << "nothing for the unlinked group, nothing written";

    // The pool's state comes before the award result: 5001 stays InPool whether or not it passed.
    // Only a photo with no state, such as 43, is judged by Passed, giving Ready or NotYet.
    const struct {
        const char* Photo;
        bool Passed;
        Standing Expected;
    } cases[] = {
        {"5001", true, Standing::InPool}, {"42", true, Standing::Pending},   {"43", true, Standing::Ready},
        {"43", false, Standing::NotYet},  {"5001", false, Standing::InPool},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan::StandingOf(linked[0], c.Photo, c.Passed), c.Expected) << c.Photo << " " << c.Passed;
    // The store must hold the same 502 entries as the returned reading, so that later reports can
    // use them.
    EXPECT_EQ(m_store.Pools().Pool("1@N20").size(), 502u);
}

TEST(ReadyBlock, SaysEachGroupsLimitAndLinksReadyPhotos)
{
    // The text depends on Remaining being known: 4 a day with no known rest becomes "4 a day",
    // while a rest of 0 is still told as "0 of 3 left this week". Mode "none" ignores the count.
    const struct {
        const char* Mode;
        int Count;
        std::optional<int> Remaining;
        const char* Text;
    } limits[] = {
        {"day", 5, 2, "2 of 5 left today"},          {"week", 3, 0, "0 of 3 left this week"},
        {"month", 10, 7, "7 of 10 left this month"}, {"none", 0, std::nullopt, "No limit"},
        {"day", 4, std::nullopt, "4 a day"},
    };
    for (const auto& l : limits)
        EXPECT_EQ(report::LimitText(l.Mode, l.Count, l.Remaining), l.Text);

    EXPECT_TRUE(report::ReadyBlock({}).empty()) << "no linked group: the page as it always was";

    // The three photos differ in what may be used of them. The first is whole, and its title's
    // &amp; must not be escaped a second time, while the quotes in the second title are. An
    // address that is not a web page turns the link into a span, and a picture from a file address
    // is left out with its line break. The second group, with no photos, must say that nothing is
    // ready.
    const auto lines = report::ReadyBlock(
        {{"Gold <b>",
          "2 of 5 left today",
          {{"https://www.flickr.com/photos/me/1/", "https://live.example/1_s.jpg", "Dawn &amp; dusk"},
           {"javascript:alert(1)", "pictures/2_s.jpg", "\"quoted\""},
           {"https://www.flickr.com/photos/me/3/", "file:///etc/passwd", "Three"}}},
         {"Silver", "No limit", {}}});
    std::string page;
    // Each line is a copy, so it can be cut. The 8 is the length of the opening up to and
    // including its quote; the search for the closing quote starts behind it, and the erased part
    // runs through that quote.
    for (std::string line : lines) {
        // The photos' layout aside.
        if (const size_t style = line.find(" style=\""); style != std::string::npos)
            line.erase(style, line.find('"', style + 8) + 1 - style);
        page += line + "\n";
    }
    EXPECT_EQ(page,
              "<div id=\"ready\">\n"
              "  <h2>Ready to post</h2>\n"
              "  <div class=\"ready-group\">\n"
              "    <h3>Gold &lt;b&gt; <small>(2 of 5 left today)</small></h3>\n"
              "      <a class=\"ready-photo\" href=\"https://www.flickr.com/photos/me/1/\"><img alt=\"\" "
              "src=\"https://live.example/1_s.jpg\"><br>Dawn &amp; dusk</a>\n"
              "      <span class=\"ready-photo\"><img alt=\"\" src=\"pictures/2_s.jpg\"><br>&quot;quoted&quot;</span>\n"
              "      <a class=\"ready-photo\" href=\"https://www.flickr.com/photos/me/3/\">Three</a>\n"
              "  </div>\n"
              "  <div class=\"ready-group\">\n"
              "    <h3>Silver <small>(No limit)</small></h3>\n"
              "    <p>Nothing ready</p>\n"
              "  </div>\n"
              "</div>\n");
}

} // namespace
