#pragma once
// Award groups linked to the user's groups on the service, and where each photo stands with them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "flickr/GroupReplies.h"
#include "groups/GroupData.h"
#include "scan/RetriedCall.h"
#include "store/PoolRecords.h"

namespace flickr {
class GroupsApi;
}

namespace scan {

// A reading of the groups or pools whose call kept failing (RetriedCall gave up on it).
class PoolReadError : public base::Error {
public:
    using base::Error::Error;
};

// Reads what read returns from a call, tried again as RetriedCall does, the reply's reading
// included (a reply that cannot be read is a failed attempt); raises PoolReadError when it keeps
// failing. What RetriedCall passes on passes on.
template <class Read>
auto RetriedRead(const Read& read) -> decltype(read());

// Links every award group of the table that has no link yet and whose name, blanks around it left
// out and case ignored, equals the name of one of the user's groups. Returns how many it linked.
int LinkByName(const groups::GroupTable& groups, const std::vector<flickr::FlickrGroup>& userGroups,
               store::PoolRecords& pools);

// A linked award group as a run read it.
struct LinkedGroup {
    std::string AwardGroup;
    store::GroupLink Link;
    flickr::GroupInformation Information;
    std::map<std::string, store::PoolState> Pool; // the user's photos in the pool or pending
};

// For each award group of the table that is linked, in the table's order: the group's
// information and every page of the user's photos in its pool, which the store keeps. Each call
// through RetriedRead.
std::vector<LinkedGroup> ReadLinkedGroups(flickr::GroupsApi& api, const std::string& userId,
                                          const groups::GroupTable& groups, store::PoolRecords& pools);

enum class Standing { NotYet, Ready, Pending, InPool };

// In the pool or pending as the group's pool says; otherwise ready once its star is "passed".
Standing StandingOf(const LinkedGroup& group, const std::string& photoId, bool passed);

template <class Read>
auto RetriedRead(const Read& read) -> decltype(read())
{
    std::optional<decltype(read())> result;
    if (!RetriedCall([&] {
            result = read();
            return std::string();
        }))
        throw PoolReadError("Flickr did not answer the question about the groups' pools");
    return std::move(*result);
}

} // namespace scan
