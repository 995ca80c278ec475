// Posting to pools against the stand-in under sequences of failures: no photo's add takes effect
// twice, no group gets more than its limit, and a lost reply is answered by reading the photo's
// pools, never by sending at once.
#include <gtest/gtest.h>

#include "base/Sleep.h"
#include "flickr/FlickrClient.h"
#include "flickr/GroupsApi.h"
#include "flickr/PauseGenerator.h"
#include "net/Http.h"
#include "scan/PoolPosting.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "store/Store.h"
#include "tests/support/TempFolder.h"

namespace {

using scan::PostOutcome;
using standin::StandInFault;

const std::string Key = "0123456789abcdef0123456789abcdef";
const std::string Secret = "fedcba9876543210";
const std::string UserId = "12345678@N00";
const std::string GroupId = "1@N20";

// Calls are counted from 1 over the whole row, repeats included, so a fault on call 2 hits photo 1
// again if its first add was sent twice, and photo 2 otherwise.
struct PlannedFault {
    int Call; // of flickr.groups.pools.add
    StandInFault Fault;
};

// One row of the table. Without trouble three photos make three adds, so AddCalls above 3 means a
// photo was sent again, and below 3 that the limit ended the posting early. TimesOut stands last
// with a default so that rows can leave it out.
struct Sequence {
    const char* Case;
    bool Moderated;
    int Remaining; // of 5 a day
    std::vector<PlannedFault> Faults;
    std::vector<PostOutcome> Outcomes; // of photos 1, 2, 3
    int AddCalls;
    int ContextReads;
    bool TimesOut = false; // a call is given up after a second
};

int CallsOf(const standin::StandInService& service, const std::string& method)
{
    int calls = 0;
    for (const auto& request : service.RequestsTo("/services/rest/"))
        calls += request.Params.Value("method") == method ? 1 : 0;
    return calls;
}

// The stand-in with one group of the user's, a client signed in with the permission asked, and
// a store.
struct PostingService {
    PostingService(const standin::StandInGroup& group, const std::string& permission)
    {
        groups->AddGroup(group);
        standin::InstallAuth(service, auth);
        standin::InstallGroups(service, groups, auth);
        const auto [token, secret] = auth->OAuth().IssueAccessToken(permission);
        client.UseOAuthToken({token, secret});
    }

    // The order of these members matters twice. The client's initializer reads the service's
    // address and the store's reads the folder, so service and folder must come first. The
    // structured binding in the test below also names the members by position, so a new or moved
    // member must be followed there.
    standin::StandInService service;
    const std::shared_ptr<standin::StandInAuth> auth = std::make_shared<standin::StandInAuth>(Key, Secret);
    const std::shared_ptr<standin::StandInGroups> groups = std::make_shared<standin::StandInGroups>(UserId);
    flickr::FlickrClient client{Key, Secret, service.BaseUrl()};
    TempFolder folder;
    store::Store store{folder.Folder()};
};

class PoolPosting : public testing::Test {
protected:
    int m_sleeps = 0;
    const base::SeamOverride<uint32_t> m_pausesFromStart{flickr::PauseGeneratorSeam(), flickr::PauseGeneratorStart};
    // A pause is counted and returns at once, so rows that wait before a repeat take no real time.
    const base::SeamOverride<base::SleepFunction> m_countedSleeps{base::SleepSeam(), [this](unsigned) { ++m_sleeps; }};
};

// An add whose reply was lost leads to one reading of the photo's pools. If the photo is there, it
// counts as added with no second add (3 adds, 1 reading); if not, it is sent once more (4 adds, 1
// reading). In the moderated pool the waiting photo is not seen by that reading, so the repeat is
// answered as already pending. Error 105 is a clear answer, so the add is repeated without a
// reading.
TEST_F(PoolPosting, NoFailureSendsTwiceOrPassesTheLimit)
{
    using O = PostOutcome;
    const Sequence sequences[] = {
        {"a reply lost after the add",
         false,
         5,
         {{1, StandInFault::LoseReply()}},
         {O::Added, O::Added, O::Added},
         3,
         1},
        {"a time out after the add took effect",
         false,
         5,
         {{1, StandInFault::Trickle(500)}},
         {O::Added, O::Added, O::Added},
         3,
         1,
         true},
        {"a connection dropped before it",
         false,
         5,
         {{1, StandInFault::CloseBefore()}},
         {O::Added, O::Added, O::Added},
         4,
         1},
        {"a reply cut in the middle",
         false,
         5,
         {{2, StandInFault::CloseMiddle()}},
         {O::Added, O::Added, O::Added},
         3,
         1},
        {"the service busy (105)", false, 5, {{1, StandInFault::Unavailable()}}, {O::Added, O::Added, O::Added}, 4, 0},
        {"limit reached half-way (5)",
         false,
         5,
         {{2, StandInFault::ServiceFailure(5, "Photo limit reached")}},
         {O::Added, O::LimitReached, O::LimitReached},
         2,
         0},
        {"a limit below the choice", false, 2, {}, {O::Added, O::Added, O::LimitReached}, 2, 0},
        {"a moderated pool's lost reply",
         true,
         5,
         {{1, StandInFault::LoseReply()}},
         {O::AlreadyPending, O::Pending, O::Pending},
         4,
         1},
        {"two replies lost before the add",
         false,
         5,
         {{1, StandInFault::CloseBefore()}, {2, StandInFault::CloseBefore()}},
         {O::Unknown, O::Added, O::Added},
         4,
         1},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.Case);
        net::HttpTimeouts limits = net::HttpTimeoutsSeam().Current();
        // Only the total time changes, and the other limits stay as they are. One second is enough
        // to give up the slow reply, while the add has already taken effect.
        limits.TotalSeconds = sequence.TimesOut ? 1 : limits.TotalSeconds;
        const base::SeamOverride timeOut(net::HttpTimeoutsSeam(), limits);
        // A new service for each row starts the call numbers, the requests and the effects from
        // nothing. Remaining may be less than ThrottleCount: with 2 left of 5, the third photo
        // must end as LimitReached without an add.
        PostingService posting({.Id = GroupId,
                                .Name = "Gold",
                                .ThrottleMode = "day",
                                .ThrottleCount = 5,
                                .Remaining = sequence.Remaining,
                                .Moderated = sequence.Moderated},
                               "write");
        auto& [service, auth, groups, client, folder, store] = posting;
        for (const PlannedFault& planned : sequence.Faults)
            service.InjectFault("flickr.groups.pools.add", planned.Call, planned.Fault);

        std::vector<PostOutcome> shown;
        // The callback hears the outcomes one by one, in the order of the photos, and the returned
        // list must have three results too, even for photos that were never sent.
        const auto results = scan::PostToPools(client.Groups(), {{GroupId, {"1", "2", "3"}}}, store.Pools(),
                                               [&shown](const scan::PostResult& r) { shown.push_back(r.Outcome); });

        EXPECT_EQ(shown, sequence.Outcomes);
        EXPECT_EQ(results.size(), 3u);
        EXPECT_EQ(CallsOf(service, "flickr.groups.pools.add"), sequence.AddCalls);
        EXPECT_EQ(CallsOf(service, "flickr.photos.getAllContexts"), sequence.ContextReads);
        EXPECT_EQ(CallsOf(service, "flickr.groups.getInfo"), 1) << "the limit is asked once, just before";
        int effects = 0;
        for (const char* photo : {"1", "2", "3"}) {
            EXPECT_LE(groups->AddsTakingEffect(photo, GroupId), 1) << photo;
            effects += groups->AddsTakingEffect(photo, GroupId);
        }
        EXPECT_LE(effects, sequence.Remaining);
        // Photos without a result marked as sent must leave nothing in the store, so the two sums
        // are compared instead of expecting three.
        int kept = 0, sent = 0;
        for (const char* photo : {"1", "2", "3"})
            kept += static_cast<int>(store.Pools().Adds(photo).size());
        for (const scan::PostResult& result : results)
            sent += result.Sent ? 1 : 0;
        EXPECT_EQ(kept, sent) << "every add sent is kept with its outcome";
    }
}

TEST_F(PoolPosting, ReadTokenIsRefusedAndAddsNothing)
{
    PostingService posting({.Id = GroupId, .Name = "Gold"}, "read");

    const auto results = scan::PostToPools(posting.client.Groups(), {{GroupId, {"1"}}}, posting.store.Pools());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Outcome, PostOutcome::Refused);
    EXPECT_EQ(posting.groups->AddsTakingEffect("1", GroupId), 0);
}

} // namespace
