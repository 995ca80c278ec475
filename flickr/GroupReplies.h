#pragma once
// What the group and pool replies say.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flickr {

struct FlickrGroup {
    std::string Id; // the group's NSID
    std::string Name;
};

// How many photos a member may add to a group's pool, as its information states it.
struct PoolThrottle {
    std::string Mode = "none"; // "day", "week", "month", "none" (or what the service names)
    int Count = 0;
    std::optional<int> Remaining; // none for "none" or when the reply does not say
};

struct GroupInformation {
    std::string Name;
    bool Moderated = false;
    PoolThrottle Throttle;
};

// One page of the user's photos in a pool.
struct PoolPage {
    std::vector<std::string> PhotoIds;
    int Pages = 0;
};

// What an add to a pool came to. Every other failure code is Refused.
enum class AddOutcome {
    Added,
    Pending,        // 6: the pool is moderated
    AlreadyPending, // 7
    AlreadyInPool,  // 3
    MaxPools,       // 4: the photo is in as many pools as it may be
    LimitReached,   // 5: the member's limit for the group
    NotAllowed,     // 8
    PoolFull,       // 10
    PoolDisabled,   // 11
    Refused,
};

// Each reads a whole reply with stat "ok" and the element asked for; any other reply (the
// service's failure included) raises FlickrBadResponseError, or FlickrError with its code.
std::vector<FlickrGroup> ReadUserGroups(std::string_view reply);
GroupInformation ReadGroupInformation(std::string_view reply);
PoolPage ReadPoolPage(std::string_view reply);
// The ids of the pools a photo is in, from its contexts.
std::vector<std::string> ReadContextPools(std::string_view reply);

// The outcome of an add; a reply that cannot be read (cut, empty, a page of HTML) raises
// FlickrBadResponseError: nobody can tell then whether the add took effect.
AddOutcome ReadAddReply(std::string_view reply);

} // namespace flickr
