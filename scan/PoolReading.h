#pragma once
// A run's reading of the pools: the user's groups, the award groups they link by name, and what
// the linked groups' pools hold of the user's photos, turned into what the view and the report
// show.
#include <string>

#include "awards/PhotoTable.h"
#include "groups/GroupData.h"
#include "report/PoolNotes.h"
#include "scan/ReadyToPost.h"

namespace flickr {
class GroupsApi;
}

namespace store {
class PoolRecords;
}

namespace scan {

struct PoolsRead {
    PoolSummary Summary;
    report::PoolReport Report;
};

// Reads userId's groups, links the award groups whose names match (LinkByName) and reads the
// linked groups (ReadLinkedGroups); then, for each photo of the table and linked group, whether it
// is ready (its star passed), in the pool or pending, and when it was posted. Every call through
// RetriedRead: raises PoolReadError when one keeps failing, and passes on a stop, a busy or
// unreached service and a store failure.
PoolsRead ReadPools(flickr::GroupsApi& api, const std::string& userId, const groups::GroupTable& groups,
                    const awards::PhotoTable& photos, store::PoolRecords& pools);

} // namespace scan
