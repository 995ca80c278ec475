// The group and pool calls against the stand-in's groups: what each reply says, the add's every
// answer, the write permission it needs and the POST it goes out as.
#include <gtest/gtest.h>

#include "flickr/FlickrErrors.h"
#include "flickr/GroupReplies.h"
#include "flickr/GroupsApi.h"
#include "net/Http.h"
#include "standin/StandInGroups.h"
#include "test_queries_fixture.h"

using flickr::AddOutcome;

namespace {

class GroupsApi : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        // Two adds are left, so in the add test photos 21 and 22 go in and 23 meets the limit.
        // Photo 12 belongs to another member, which is why a pool listing narrowed to UserId gives
        // only 11.
        m_groups->AddGroup({.Id = "1@N20",
                            .Name = "Gold Hall",
                            .ThrottleMode = "day",
                            .ThrottleCount = 5,
                            .Remaining = 2,
                            .Pool = {"11", "12"},
                            .OtherOwner = {{"12", "99@N00"}}});
        // The name holds a two-byte UTF-8 letter and an ampersand, so it comes back whole only if
        // both survive the trip through the XML reply. Adds to this group wait in Pending.
        m_groups->AddGroup({.Id = "2@N20", .Name = "Caf\xC3\xA9 & Co", .Moderated = true});
        m_groups->AddGroup({.Id = "3@N20", .Name = "Closed", .Full = true});
        // Disabled and also closed to photo 21: the add test expects PoolDisabled here, so the
        // disabled pool wins over the photo's own refusal. The next group has the refusal alone
        // and answers NotAllowed.
        m_groups->AddGroup({.Id = "4@N20", .Name = "Off", .Disabled = true, .NotAllowed = {"21"}});
        m_groups->AddGroup({.Id = "5@N20", .Name = "Picky", .NotAllowed = {"21"}});
        standin::InstallGroups(m_service, m_groups, m_auth);
    }

    // Issues an OAuth token with the given permission and hands it to m_flickr, so the calls after
    // it carry that permission. The add needs "write"; the reading tests get by with "read".
    void SignIn(const std::string& perms)
    {
        const auto [token, secret] = m_auth->OAuth().IssueAccessToken(perms);
        m_flickr.UseOAuthToken({token, secret});
    }

    flickr::GroupsApi& Api() { return m_flickr.Groups(); }

    std::shared_ptr<standin::StandInGroups> m_groups = std::make_shared<standin::StandInGroups>(UserId);
};

TEST_F(GroupsApi, ReadsGroupsInformationPoolAndContexts)
{
    SignIn("read");
    const auto groups = flickr::ReadUserGroups(Api().UserGroups(UserId));
    // Stops the test on a wrong count, since groups[1] below would read past the end of a shorter
    // list.
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[1].Id, "2@N20");
    EXPECT_EQ(groups[1].Name, "Caf\xC3\xA9 & Co");

    const auto gold = flickr::ReadGroupInformation(Api().GroupInfo("1@N20"));
    EXPECT_EQ(gold.Name, "Gold Hall");
    EXPECT_FALSE(gold.Moderated);
    EXPECT_EQ(gold.Throttle.Mode, "day");
    EXPECT_EQ(gold.Throttle.Count, 5);
    EXPECT_EQ(gold.Throttle.Remaining, 2);
    const auto cafe = flickr::ReadGroupInformation(Api().GroupInfo("2@N20"));
    EXPECT_TRUE(cafe.Moderated);
    EXPECT_EQ(cafe.Throttle.Mode, "none");
    // A group without a throttle has no remaining count at all; 0 would instead mean that the
    // limit is used up.
    EXPECT_EQ(cafe.Throttle.Remaining, std::nullopt);

    const auto page = flickr::ReadPoolPage(Api().PoolPhotos("1@N20", UserId, 1));
    EXPECT_EQ(page.PhotoIds, std::vector<std::string>{"11"}) << "another member's photo is not the user's";
    EXPECT_EQ(page.Pages, 1);
    EXPECT_EQ(LastCall().Params.Value("user_id"), UserId);
    EXPECT_EQ(LastCall().Params.Value("per_page"), "500");
    // The first page is asked for by leaving the parameter out.
    EXPECT_FALSE(LastCall().Params.Has("page"));

    EXPECT_EQ(flickr::ReadContextPools(Api().PhotoContexts("11")), std::vector<std::string>{"1@N20"});
    EXPECT_TRUE(flickr::ReadContextPools(Api().PhotoContexts("77")).empty()) << "a photo in no pool";
    // No group has this id. The call and the reading are both inside the macro, so an error from
    // either one satisfies it.
    EXPECT_THROW(flickr::ReadGroupInformation(Api().GroupInfo("9@N20")), flickr::FlickrError);
}

TEST_F(GroupsApi, PoolPagesHoldFiveHundred)
{
    SignIn("read");
    standin::StandInGroup big{.Id = "6@N20", .Name = "Big"};
    // Photos 1001 to 1501, one more than a page holds. The pool is filled oldest first and listed
    // newest first, so page 1 takes 1501 down to 1002 and only 1001 is left for page 2.
    for (int n = 1; n <= 501; ++n)
        big.Pool.push_back(std::to_string(1000 + n));
    m_groups->AddGroup(big);
    const auto first = flickr::ReadPoolPage(Api().PoolPhotos("6@N20", UserId, 1));
    const auto second = flickr::ReadPoolPage(Api().PoolPhotos("6@N20", UserId, 2));
    EXPECT_EQ(first.Pages, 2);
    EXPECT_EQ(first.PhotoIds.size(), 500u);
    EXPECT_EQ(second.PhotoIds, std::vector<std::string>{"1001"}) << "newest first, the oldest last";
}

TEST_F(GroupsApi, AddAnswersEveryOutcomeAsAPost)
{
    SignIn("write");
    // Makes photo 31 answer MaxPools for 5@N20, a group that refuses only photo 21.
    m_groups->SetAtPoolLimit("31");
    const struct {
        const char* Photo;
        const char* Group;
        AddOutcome Outcome;
    } cases[] = {
        {"11", "1@N20", AddOutcome::AlreadyInPool}, {"21", "1@N20", AddOutcome::Added},
        {"22", "1@N20", AddOutcome::Added},         {"23", "1@N20", AddOutcome::LimitReached},
        {"21", "2@N20", AddOutcome::Pending},       {"21", "2@N20", AddOutcome::AlreadyPending},
        {"21", "3@N20", AddOutcome::PoolFull},      {"21", "4@N20", AddOutcome::PoolDisabled},
        {"21", "5@N20", AddOutcome::NotAllowed},    {"31", "5@N20", AddOutcome::MaxPools},
        {"21", "9@N20", AddOutcome::Refused},
    };
    // The order of the cases matters, because each add changes the groups for the next: photo 23
    // is over the limit only after 21 and 22 went in, and 21 is AlreadyPending only after its
    // first add to 2@N20.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Photo) + " to " + c.Group);
        EXPECT_EQ(flickr::ReadAddReply(Api().AddToPool(c.Photo, c.Group)), c.Outcome);
        EXPECT_EQ(LastCall().Verb, "POST");
    }
    // Two Added answers used up the two that remained; AlreadyInPool, which came before them, took
    // none.
    EXPECT_EQ(m_groups->Group("1@N20").Remaining, 0);
    EXPECT_EQ(m_groups->Group("1@N20").Pool, (std::vector<std::string>{"11", "12", "21", "22"}));
    EXPECT_EQ(m_groups->Group("2@N20").Pending, std::vector<std::string>{"21"});
    // Photo 21 was sent to this group twice, but the second add changed nothing.
    EXPECT_EQ(m_groups->AddsTakingEffect("21", "2@N20"), 1);
}

TEST_F(GroupsApi, AddNeedsWritePermissionAndAPost)
{
    SignIn("read");
    // A refusal by the service comes back as reply text, not as an exception, so its error code
    // can be checked here.
    const std::string refused = Api().AddToPool("21", "1@N20");
    EXPECT_EQ(flickr::ReadAddReply(refused), AddOutcome::Refused);
    EXPECT_NE(refused.find("code=\"99\""), std::string::npos) << refused;
    EXPECT_EQ(m_groups->AddsTakingEffect("21", "1@N20"), 0);

    // The frob exchange's token signs with api_sig: its POST needs write permission too.
    flickr::FlickrClient frobClient(Key, Secret, m_service.BaseUrl());
    frobClient.UseToken(m_auth->IssueToken("write"));
    // Added, not AlreadyInPool: the refused add above left no trace in the pool.
    EXPECT_EQ(flickr::ReadAddReply(frobClient.Groups().AddToPool("21", "1@N20")), AddOutcome::Added);
    EXPECT_EQ(LastCall().Verb, "POST");

    // Sent through net::HttpSend directly, since AddToPool goes out as a POST. The wrong verb ends
    // in an HttpError, not in a reply to read.
    EXPECT_THROW(net::HttpSend(m_service.BaseUrl() + "services/rest/?method=flickr.groups.pools.add&api_key=" + Key,
                               net::HttpVerb::Get),
                 net::HttpError)
        << "a GET is refused";
}

TEST_F(GroupsApi, ALostReplyLeavesTheAddDoneAndUnreadable)
{
    SignIn("write");
    // The service carries out the add and then loses the reply. The caller sees an HttpError
    // although the photo is in the pool, so this error alone doesn't tell that an add failed;
    // asking for the photo's contexts does.
    m_service.InjectFault("flickr.groups.pools.add", 1, standin::StandInFault::LoseReply());
    EXPECT_THROW(Api().AddToPool("21", "1@N20"), net::HttpError);
    EXPECT_EQ(m_groups->AddsTakingEffect("21", "1@N20"), 1);
    EXPECT_EQ(flickr::ReadContextPools(Api().PhotoContexts("21")), std::vector<std::string>{"1@N20"});

    // The last text says "ok" but never closes its rsp element, and a cut reply must not pass for
    // an Added.
    for (const char* unreadable : {"", "<html>busy</html>", "<?xml version=\"1.0\"?>\n<rsp stat=\"ok\">"})
        EXPECT_THROW(flickr::ReadAddReply(unreadable), flickr::FlickrBadResponseError) << unreadable;
}

} // namespace
