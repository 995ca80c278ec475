/*
 * Crosses the linked groups with the table's photos and fills two outputs side by side, the
 * Summary for the window and the Report for the written report. ReadPools first links by name,
 * then reads the links back from the store, so the linking has to precede both the list of
 * unlinked groups and ReadLinkedGroups. For each pair of group and photo, StandingOf decides
 * whether the photo is offered as ready or gets a note. The posting dates come from the store's
 * own record of adds, not from the service.
 */
#include "scan/PoolReading.h"

#include <set>

#include "flickr/GroupsApi.h"
#include "net/XmlPullParser.h"
#include "report/ReadyBlock.h"
#include "report/ReportLines.h"
#include "scan/PoolStanding.h"

namespace scan {

namespace {

// Where the table holds the award group; 0 for none.
int GroupNumber(const groups::GroupTable& groups, const std::string& name)
{
    // The first entry with the name wins when the table repeats it. ReadLinkedGroups takes its
    // names from this same table, so ReadPools finds a number of at least 1.
    for (int j = 1; j <= groups.GroupCount(); ++j)
        if (groups[j].Name == name)
            return j;
    return 0;
}

// The latest add to the group that put the photo in its pool or pending queue.
std::optional<int64_t> PostedAt(const std::vector<store::PoolAdd>& adds, const std::string& groupId)
{
    std::optional<int64_t> posted;
    // Each match overwrites the one before, so the result is the latest add only as long as adds
    // runs from oldest to newest.
    for (const store::PoolAdd& add : adds)
        if (add.GroupId == groupId && (add.Outcome == "added" || add.Outcome == "pending"))
            posted = add.AddedAt;
    return posted;
}

std::vector<std::string> UnlinkedAwardGroups(const groups::GroupTable& groups,
                                             const std::map<std::string, store::GroupLink>& links)
{
    std::vector<std::string> unlinked;
    std::set<std::string> seen;
    for (int j = 1; j <= groups.GroupCount(); ++j) {
        const std::string& name = groups[j].Name;
        // insert reports true just the first time, so a name that stands twice in the table is
        // listed once.
        if (!links.count(name) && seen.insert(name).second)
            unlinked.push_back(name);
    }
    return unlinked;
}

} // namespace

PoolsRead ReadPools(flickr::GroupsApi& api, const std::string& userId, const groups::GroupTable& groups,
                    const awards::PhotoTable& photos, store::PoolRecords& pools)
{
    PoolsRead read;
    read.Summary.UserGroups = RetriedRead([&] { return flickr::ReadUserGroups(api.UserGroups(userId)); });
    LinkByName(groups, read.Summary.UserGroups, pools);
    read.Summary.UnlinkedAwardGroups = UnlinkedAwardGroups(groups, pools.Links());
    const std::vector<LinkedGroup> linked = ReadLinkedGroups(api, userId, groups, pools);

    std::map<std::string, std::vector<store::PoolAdd>> adds; // by photo, read once each
    for (const LinkedGroup& group : linked) {
        const int j = GroupNumber(groups, group.AwardGroup);
        const flickr::PoolThrottle& throttle = group.Information.Throttle;
        ReadyGroup ready{group.AwardGroup, group.Link, throttle, {}};
        report::ReadyGroup shown{group.AwardGroup,
                                 report::LimitText(throttle.Mode, throttle.Count, throttle.Remaining),
                                 {}};
        for (int i = 1; i <= photos.Size(); ++i) {
            const awards::PhotoEntry& photo = photos[i];
            const int32_t count = awards::CountOf(photo, j);
            // A row shows a group's line only where the photo has its awards.
            if (photo.PhotoId.empty() || count == 0)
                continue;
            // The star is worked out from the group's entry and this photo's count; it matters
            // only when the photo is neither in the pool nor pending.
            const bool passed = report::StatusIconFor(groups[j], count).Status == awards::Star::Passed;
            const Standing standing = StandingOf(group, photo.PhotoId, passed);
            if (standing == Standing::Ready) {
                // The window's copy takes the title through net::ResolvedText, while the report's
                // copy below keeps it as the reply wrote it.
                ready.Photos.push_back({photo.PhotoId, net::ResolvedText(photo.Details.Title),
                                        photo.Details.PageAddress, photo.Details.PictureAddress});
                shown.Photos.push_back({photo.Details.PageAddress, photo.Details.PictureAddress, photo.Details.Title});
            }
            report::PoolNote note;
            if (standing == Standing::InPool)
                note.State = store::PoolState::InPool;
            else if (standing == Standing::Pending)
                note.State = store::PoolState::Pending;
            // A photo with awards from three linked groups passes here three times but asks the
            // store for its adds once.
            auto kept = adds.find(photo.PhotoId);
            if (kept == adds.end())
                kept = adds.emplace(photo.PhotoId, pools.Adds(photo.PhotoId)).first;
            // Looked up whatever the standing is: a photo posted earlier and since gone from the
            // pool still has its date, without a State.
            note.PostedAt = PostedAt(kept->second, group.Link.GroupId);
            if (note.State || note.PostedAt)
                read.Report.Notes[{photo.PhotoId, group.AwardGroup}] = note;
        }
        // Pushed even when no photo is ready, so a linked group appears with an empty list.
        read.Summary.Ready.push_back(std::move(ready));
        read.Report.Ready.push_back(std::move(shown));
    }
    return read;
}

} // namespace scan
