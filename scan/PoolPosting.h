#pragma once
// Adds photos to linked groups' pools, one at a time, within each group's limit, without ever
// sending a photo again whose add may have taken effect.
#include <functional>
#include <string>
#include <vector>

#include "flickr/GroupReplies.h"
#include "store/PoolRecords.h"

namespace flickr {
class GroupsApi;
}

namespace scan {

// The photos the user chose for one group.
struct PoolPosting {
    std::string GroupId;
    std::vector<std::string> PhotoIds;
};

enum class PostOutcome {
    Added,
    Pending,
    AlreadyPending,
    AlreadyInPool,
    MaxPools,
    LimitReached, // the service's 5, or the limit asked just before used up: not sent
    NotAllowed,
    PoolFull,
    PoolDisabled,
    Refused,
    Unknown, // the reply was lost twice: the photo may or may not be in the pool
};

struct PostResult {
    std::string GroupId;
    std::string PhotoId;
    PostOutcome Outcome = PostOutcome::Unknown;
    bool Sent = false; // false: left out, the group's limit used up or the group ended
};

// Whether the outcome took one of the group's adds: "added" or "pending".
bool UsesTheLimit(PostOutcome outcome);
// Whether the photo is in the pool or its pending queue after the outcome.
bool LeavesPhotoInPool(PostOutcome outcome);

// The word the store keeps for an outcome ("added", "pending"...).
const char* OutcomeWord(PostOutcome outcome);

// For each group: its limit asked first (flickr.groups.getInfo), then one add at a time, never
// more than the limit's remainder; after "limit reached", "pool full" or "disabled" nothing more
// goes to that group. A reply that does not arrive or cannot be read is never answered by
// sending again at once: the photo's pools are read (flickr.photos.getAllContexts) and it is
// sent once more only when it is in none of them. Every outcome is kept in pools and shown
// through shown as it comes. A stop of the calling thread's token ends it at once
// (base::StepCancelled); a service that stays busy raises flickr::FlickrBusyError.
std::vector<PostResult> PostToPools(flickr::GroupsApi& api, const std::vector<PoolPosting>& postings,
                                    store::PoolRecords& pools,
                                    const std::function<void(const PostResult&)>& shown = {});

} // namespace scan
