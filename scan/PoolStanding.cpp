/*
 * Ties award groups to the user's groups and tells where a photo stands in them. LinkByName writes
 * new links to the store, ReadLinkedGroups turns the stored links into LinkedGroup values with the
 * pool's contents, and StandingOf answers from such a value without further calls.
 */
#include "scan/PoolStanding.h"

#include <algorithm>

#include "base/CaseFold.h"
#include "base/Trim.h"
#include "flickr/GroupsApi.h"

namespace scan {

int LinkByName(const groups::GroupTable& groups, const std::vector<flickr::FlickrGroup>& userGroups,
               store::PoolRecords& pools)
{
    const std::map<std::string, store::GroupLink> links = pools.Links();
    int linked = 0;
    for (int i = 1; i <= groups.GroupCount(); ++i) {
        const std::string& name = groups[i].Name;
        // An existing link is left alone, even if its group no longer matches by name.
        if (links.count(name))
            continue;
        for (const flickr::FlickrGroup& userGroup : userGroups) {
            if (base::EqualsIgnoringCase(base::Trim(name), base::Trim(userGroup.Name))) {
                pools.Link(name, {userGroup.Id, userGroup.Name});
                ++linked;
                // The first match in userGroups wins: " Gold Pool" links to "gold pool", and a
                // later "GOLD POOL" is ignored.
                break;
            }
        }
    }
    return linked;
}

std::vector<LinkedGroup> ReadLinkedGroups(flickr::GroupsApi& api, const std::string& userId,
                                          const groups::GroupTable& groups, store::PoolRecords& pools)
{
    const std::map<std::string, store::GroupLink> links = pools.Links();
    std::vector<LinkedGroup> linked;
    for (int i = 1; i <= groups.GroupCount(); ++i) {
        const auto link = links.find(groups[i].Name);
        if (link == links.end())
            continue;
        // A name that stands twice in the table would otherwise repeat all its calls and appear
        // twice in the result.
        const bool readAlready = std::any_of(linked.begin(), linked.end(), [&link](const LinkedGroup& group) {
            return group.AwardGroup == link->first;
        });
        if (readAlready)
            continue;
        const std::string& groupId = link->second.GroupId;
        LinkedGroup group{link->first,
                          link->second,
                          RetriedRead([&] { return flickr::ReadGroupInformation(api.GroupInfo(groupId)); }),
                          {}};
        std::vector<std::string> inPool;
        // Starting pages at 1 gets the first page asked; its reply then sets the bound, so Pages 3
        // leads to pages 2 and 3.
        for (int page = 1, pages = 1; page <= pages; ++page) {
            flickr::PoolPage read =
                RetriedRead([&] { return flickr::ReadPoolPage(api.PoolPhotos(groupId, userId, page)); });
            pages = read.Pages;
            if (read.PhotoIds.empty())
                break; // a page past the end, whatever the reply claims
            inPool.insert(inPool.end(), read.PhotoIds.begin(), read.PhotoIds.end());
        }
        // Saved only after the last page: a page that keeps failing throws before this, so no
        // partial list is stored. Reading the pool back then gives states, pending ones included,
        // rather than bare ids.
        pools.SavePool(groupId, inPool);
        group.Pool = pools.Pool(groupId);
        linked.push_back(std::move(group));
    }
    return linked;
}

Standing StandingOf(const LinkedGroup& group, const std::string& photoId, bool passed)
{
    const auto found = group.Pool.find(photoId);
    // The pool outranks the star: a photo already there is not offered again even when passed is
    // true.
    if (found != group.Pool.end())
        return found->second == store::PoolState::InPool ? Standing::InPool : Standing::Pending;
    return passed ? Standing::Ready : Standing::NotYet;
}

} // namespace scan
