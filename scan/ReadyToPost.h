#pragma once
// What a run found ready to post: for each award group linked to a group on the service, the
// photos whose star there is "passed" and that its pool has neither in nor pending.
#include <string>
#include <vector>

#include "flickr/GroupReplies.h"
#include "store/PoolRecords.h"

namespace scan {

struct ReadyPhoto {
    std::string PhotoId;
    std::string Title; // as shown in the window: references resolved
    std::string PageAddress;
    std::string PictureAddress;
};

struct ReadyGroup {
    std::string AwardGroup;
    store::GroupLink Link;
    flickr::PoolThrottle Throttle; // as the run read it; posting asks again just before
    std::vector<ReadyPhoto> Photos;
};

// What a run hands the view about the pools: the ready photos by group, and what linking by hand
// needs (the user's groups on the service and the award groups no name matched).
struct PoolSummary {
    std::vector<ReadyGroup> Ready;
    std::vector<flickr::FlickrGroup> UserGroups;
    std::vector<std::string> UnlinkedAwardGroups;
};

} // namespace scan
