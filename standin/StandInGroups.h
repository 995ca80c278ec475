#pragma once
// The user's groups on the stand-in service: their information and posting limits, their pools
// and pending queues, the photos' contexts, and adds to the pools with every answer the service
// gives, so that posting can be tried against each of them.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "standin/StandInService.h"

namespace standin {

class StandInAuth;

struct StandInGroup {
    std::string Id; // e.g. "1000001@N20"
    std::string Name;
    std::string ThrottleMode = "none";  // "day", "week", "month" or "none"
    int ThrottleCount = 0;              // adds allowed per period; 0 with "none"
    int Remaining = 0;                  // adds left in the current period
    bool Moderated = false;             // adds go to the pending queue (6, then 7)
    bool Full = false;                  // 10
    bool Disabled = false;              // 11
    std::set<std::string> NotAllowed{}; // photos the group's rules refuse (8)
    // Photo ids, in the order they were added; pool photos are the user's unless OtherOwner says.
    std::vector<std::string> Pool{};
    std::vector<std::string> Pending{};
    std::map<std::string, std::string> OtherOwner{}; // photo id -> owner of a pool photo
};

// Every operation may run on the service's threads while a test reads or changes the groups.
class StandInGroups {
public:
    explicit StandInGroups(std::string userId);

    void AddGroup(StandInGroup group);
    // A copy of the group with that id; raises std::out_of_range for an unknown one.
    StandInGroup Group(const std::string& id) const;
    // Photos already in the most pools they may be in (4).
    void SetAtPoolLimit(const std::string& photoId);

    // How many adds of the photo to the group took effect (into the pool or its pending queue).
    int AddsTakingEffect(const std::string& photoId, const std::string& groupId) const;

    // flickr.people.getGroups, flickr.groups.getInfo, flickr.groups.pools.getPhotos (group_id,
    // user_id, per_page up to 500, page), flickr.photos.getAllContexts, flickr.groups.pools.add.
    std::string UserGroupsReply(const StandInParams& params) const;
    std::string InfoReply(const StandInParams& params) const;
    std::string PoolPhotosReply(const StandInParams& params) const;
    std::string ContextsReply(const StandInParams& params) const;
    std::string AddReply(const StandInParams& params);

private:
    const StandInGroup* Find(const std::string& id) const;

    const std::string m_userId;
    mutable std::mutex m_mutex;
    std::vector<StandInGroup> m_groups;
    std::set<std::string> m_atPoolLimit;
    std::map<std::string, int> m_effectiveAdds; // photo id '\n' group id -> count
};

// Answers the five methods from groups after auth has accepted the call. The reads need a token
// of the user; the add needs a POST signed with a token granted write (or delete) permission:
// a GET answers HTTP 405, a read token the service's error 99.
void InstallGroups(StandInService& service, std::shared_ptr<StandInGroups> groups,
                   std::shared_ptr<const StandInAuth> auth);

} // namespace standin
