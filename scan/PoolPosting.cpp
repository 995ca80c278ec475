/*
 * Sends photos to pools and turns each service reply into a PostOutcome that steers what follows.
 * PostToPools asks a group's allowance, then passes its photos one by one through Post, which
 * wraps TrySend and settles a lost reply. The outcome goes to Keep for the store, to UsesTheLimit
 * for the count against the allowance, and to EndsTheGroup, which closes the group to further
 * adds. Keep runs before the shown callback, so a result is recorded by the time the caller hears
 * of it.
 */
#include "scan/PoolPosting.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/Clock.h"
#include "base/StopScope.h"
#include "flickr/FlickrErrors.h"
#include "flickr/GroupsApi.h"
#include "net/Http.h"

namespace scan {

namespace {

// PostOutcome::Unknown has no counterpart among the replies; Post gives it when no reply could be
// read.
PostOutcome FromReply(flickr::AddOutcome outcome)
{
    switch (outcome) {
    case flickr::AddOutcome::Added: return PostOutcome::Added;
    case flickr::AddOutcome::Pending: return PostOutcome::Pending;
    case flickr::AddOutcome::AlreadyPending: return PostOutcome::AlreadyPending;
    case flickr::AddOutcome::AlreadyInPool: return PostOutcome::AlreadyInPool;
    case flickr::AddOutcome::MaxPools: return PostOutcome::MaxPools;
    case flickr::AddOutcome::LimitReached: return PostOutcome::LimitReached;
    case flickr::AddOutcome::NotAllowed: return PostOutcome::NotAllowed;
    case flickr::AddOutcome::PoolFull: return PostOutcome::PoolFull;
    case flickr::AddOutcome::PoolDisabled: return PostOutcome::PoolDisabled;
    case flickr::AddOutcome::Refused: break;
    }
    return PostOutcome::Refused;
}

// How many adds the group takes now; a limit without its remainder is taken whole, and the
// service's own 5 still ends the group.
int AddsAllowed(const flickr::PoolThrottle& throttle)
{
    // A group without a limit gets the largest int, so the comparison with used holds for its
    // whole list.
    if (throttle.Mode == "none" || throttle.Mode.empty())
        return std::numeric_limits<int>::max();
    // With Count 5 and Remaining 2 this gives 2; with no Remaining, 5; a negative number gives 0,
    // and then nothing is sent.
    return std::max(0, throttle.Remaining.value_or(throttle.Count));
}

bool EndsTheGroup(PostOutcome outcome)
{
    // MaxPools is absent because it concerns the one photo: the next photo may still be accepted.
    return outcome == PostOutcome::LimitReached || outcome == PostOutcome::PoolFull ||
           outcome == PostOutcome::PoolDisabled;
}

// One add; nullopt when its reply did not arrive or could not be read.
std::optional<PostOutcome> TrySend(flickr::GroupsApi& api, const std::string& photoId, const std::string& groupId)
{
    // Just these two failures leave the add's effect in doubt and become nullopt; other
    // exceptions, such as a busy service, pass through and end the whole posting.
    try {
        return FromReply(flickr::ReadAddReply(api.AddToPool(photoId, groupId)));
    } catch (const net::HttpError&) {
    } catch (const flickr::FlickrBadResponseError&) {
    }
    return std::nullopt;
}

PostOutcome Post(flickr::GroupsApi& api, const std::string& photoId, const std::string& groupId)
{
    if (const auto outcome = TrySend(api, photoId, groupId))
        return *outcome;
    // The add may have taken effect: only the photo's pools can tell. A moderated pool's queue
    // is not among them; sending again there is answered "already pending" (7).
    const std::vector<std::string> inPools = flickr::ReadContextPools(api.PhotoContexts(photoId));
    // The first add did work and only its reply was lost, so it counts as Added and uses one of
    // the group's adds.
    if (std::find(inPools.begin(), inPools.end(), groupId) != inPools.end())
        return PostOutcome::Added;
    // Second and last attempt: if this reply is lost too, the outcome stays Unknown. When reading
    // the photo's pools throws instead, this line is not reached and nothing is sent again.
    return TrySend(api, photoId, groupId).value_or(PostOutcome::Unknown);
}

void Keep(store::PoolRecords& pools, const PostResult& result)
{
    // The log gets each outcome handed in, refusals included, while the pool state below changes
    // only for the four outcomes that place the photo in the pool or its queue.
    pools.RecordAdd({base::UnixSeconds(), result.GroupId, result.PhotoId, OutcomeWord(result.Outcome)});
    if (result.Outcome == PostOutcome::Added || result.Outcome == PostOutcome::AlreadyInPool)
        pools.SetState(result.GroupId, result.PhotoId, store::PoolState::InPool);
    else if (result.Outcome == PostOutcome::Pending || result.Outcome == PostOutcome::AlreadyPending)
        pools.SetState(result.GroupId, result.PhotoId, store::PoolState::Pending);
}

} // namespace

bool UsesTheLimit(PostOutcome outcome)
{
    return outcome == PostOutcome::Added || outcome == PostOutcome::Pending;
}

bool LeavesPhotoInPool(PostOutcome outcome)
{
    return UsesTheLimit(outcome) || outcome == PostOutcome::AlreadyPending || outcome == PostOutcome::AlreadyInPool;
}

// These words are data as well as text: PostedAt in the pool reading compares stored adds with
// "added" and "pending", and the posting run uses them as translation keys. Changing one here
// means changing those places, and adds already stored keep the old word.
const char* OutcomeWord(PostOutcome outcome)
{
    switch (outcome) {
    case PostOutcome::Added: return "added";
    case PostOutcome::Pending: return "pending";
    case PostOutcome::AlreadyPending: return "already pending";
    case PostOutcome::AlreadyInPool: return "already in pool";
    case PostOutcome::MaxPools: return "in the maximum number of pools";
    case PostOutcome::LimitReached: return "limit reached";
    case PostOutcome::NotAllowed: return "not allowed";
    case PostOutcome::PoolFull: return "pool full";
    case PostOutcome::PoolDisabled: return "pool disabled";
    case PostOutcome::Refused: return "refused";
    case PostOutcome::Unknown: return "unknown";
    }
    return "unknown";
}

// A stop or an exception loses the returned vector, so a caller that needs the partial results
// must collect them through shown.
std::vector<PostResult> PostToPools(flickr::GroupsApi& api, const std::vector<PoolPosting>& postings,
                                    store::PoolRecords& pools, const std::function<void(const PostResult&)>& shown)
{
    std::vector<PostResult> results;
    for (const PoolPosting& posting : postings) {
        base::ThrowIfStopped();
        const int allowed = AddsAllowed(flickr::ReadGroupInformation(api.GroupInfo(posting.GroupId)).Throttle);
        int used = 0;
        bool ended = false;
        for (const std::string& photoId : posting.PhotoIds) {
            base::ThrowIfStopped();
            // Prefilled for a photo that is left out: LimitReached with Sent still false. Each
            // photo reached thus gets a result, sent or not.
            PostResult result{posting.GroupId, photoId, PostOutcome::LimitReached};
            if (!ended && used < allowed) {
                result.Outcome = Post(api, photoId, posting.GroupId);
                result.Sent = true;
                Keep(pools, result);
                // With allowed 2 and outcomes Added, AlreadyInPool, Pending, used goes 1, 1, 2,
                // and a fourth photo is left out.
                used += UsesTheLimit(result.Outcome) ? 1 : 0;
                ended = EndsTheGroup(result.Outcome);
            }
            if (shown)
                shown(result);
            // The move empties result, so it has to come after Keep and shown.
            results.push_back(std::move(result));
        }
    }
    return results;
}

} // namespace scan
