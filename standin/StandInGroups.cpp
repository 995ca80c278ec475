#include "standin/StandInGroups.h"

#include <algorithm>
#include <stdexcept>

#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"

namespace standin {

namespace {

constexpr int MaxPerPage = 500;

bool Holds(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int NumberOr(const std::string& text, int fallback)
{
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string Attribute(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + EscapeXml(value) + "\"";
}

} // namespace

StandInGroups::StandInGroups(std::string userId) : m_userId(std::move(userId))
{
}

void StandInGroups::AddGroup(StandInGroup group)
{
    std::lock_guard lock(m_mutex);
    m_groups.push_back(std::move(group));
}

StandInGroup StandInGroups::Group(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    const StandInGroup* group = Find(id);
    if (!group)
        throw std::out_of_range("no stand-in group " + id);
    return *group;
}

void StandInGroups::SetAtPoolLimit(const std::string& photoId)
{
    std::lock_guard lock(m_mutex);
    m_atPoolLimit.insert(photoId);
}

int StandInGroups::AddsTakingEffect(const std::string& photoId, const std::string& groupId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_effectiveAdds.find(photoId + "\n" + groupId);
    return found == m_effectiveAdds.end() ? 0 : found->second;
}

const StandInGroup* StandInGroups::Find(const std::string& id) const
{
    for (const StandInGroup& group : m_groups)
        if (group.Id == id)
            return &group;
    return nullptr;
}

std::string StandInGroups::UserGroupsReply(const StandInParams& params) const
{
    if (params.Value("user_id") != m_userId)
        return StandInService::FailReply(1, "User not found");
    std::lock_guard lock(m_mutex);
    std::string body = "<groups>\n";
    for (const StandInGroup& group : m_groups)
        body += "\t<group" + Attribute("nsid", group.Id) + Attribute("name", group.Name) +
                " iconfarm=\"0\" iconserver=\"0\" admin=\"0\" eighteenplus=\"0\" invitation_only=\"0\" members=\"" +
                std::to_string(100 + group.Pool.size()) + "\" pool_count=\"" + std::to_string(group.Pool.size()) +
                "\" />\n";
    return OkReply(body + "</groups>\n");
}

std::string StandInGroups::InfoReply(const StandInParams& params) const
{
    std::lock_guard lock(m_mutex);
    const StandInGroup* group = Find(params.Value("group_id"));
    if (!group)
        return StandInService::FailReply(1, "Group not found");
    std::string throttle = "\t<throttle" + Attribute("count", std::to_string(group->ThrottleCount)) +
                           Attribute("mode", group->ThrottleMode);
    if (group->ThrottleMode != "none")
        throttle += Attribute("remaining", std::to_string(group->Remaining));
    return OkReply("<group" + Attribute("id", group->Id) + " iconserver=\"0\" iconfarm=\"0\" lang=\"en-us\"" +
                   Attribute("ispoolmoderated", group->Moderated ? "1" : "0") + ">\n\t<name>" + EscapeXml(group->Name) +
                   "</name>\n\t<description>The stand-in's group</description>\n" + "\t<members>" +
                   std::to_string(100 + group->Pool.size()) + "</members>\n\t<privacy>3</privacy>\n" + throttle +
                   " />\n</group>\n");
}

std::string StandInGroups::PoolPhotosReply(const StandInParams& params) const
{
    std::lock_guard lock(m_mutex);
    const StandInGroup* group = Find(params.Value("group_id"));
    if (!group)
        return StandInService::FailReply(1, "Group not found");
    const std::string userId = params.Value("user_id");
    std::vector<std::string> listed;
    // Newest first, as the service lists a pool.
    for (auto id = group->Pool.rbegin(); id != group->Pool.rend(); ++id) {
        const auto other = group->OtherOwner.find(*id);
        const std::string owner = other == group->OtherOwner.end() ? m_userId : other->second;
        if (userId.empty() || owner == userId)
            listed.push_back(*id);
    }
    int perPage = NumberOr(params.Value("per_page"), 100);
    perPage = perPage < 1 ? 100 : std::min(perPage, MaxPerPage);
    const int page = std::max(1, NumberOr(params.Value("page"), 1));
    const int total = static_cast<int>(listed.size());
    const int pages = (total + perPage - 1) / perPage;
    std::string body = "<photos page=\"" + std::to_string(page) + "\" pages=\"" + std::to_string(pages) +
                       "\" perpage=\"" + std::to_string(perPage) + "\" total=\"" + std::to_string(total) + "\">\n";
    for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index) {
        const std::string& id = listed[static_cast<size_t>(index)];
        const auto other = group->OtherOwner.find(id);
        body += "\t<photo" + Attribute("id", id) +
                Attribute("owner", other == group->OtherOwner.end() ? m_userId : other->second) +
                " secret=\"abc\" server=\"65535\" farm=\"66\" title=\"\" ispublic=\"1\" isfriend=\"0\" isfamily=\"0\" "
                "dateadded=\"" +
                std::to_string(1700000000 + index) + "\" />\n";
    }
    return OkReply(body + "</photos>\n");
}

std::string StandInGroups::ContextsReply(const StandInParams& params) const
{
    const std::string photoId = params.Value("photo_id");
    std::lock_guard lock(m_mutex);
    std::string body;
    for (const StandInGroup& group : m_groups)
        if (Holds(group.Pool, photoId))
            body += "<pool" + Attribute("id", group.Id) + Attribute("title", group.Name) +
                    Attribute("url", "/groups/" + group.Id + "/pool/") + " />\n";
    return OkReply(body);
}

std::string StandInGroups::AddReply(const StandInParams& params)
{
    const std::string photoId = params.Value("photo_id");
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&params](const StandInGroup& g) { return g.Id == params.Value("group_id"); });
    StandInGroup* group = found == m_groups.end() ? nullptr : &*found;
    if (!group)
        return StandInService::FailReply(2, "Group not found");
    if (Holds(group->Pool, photoId))
        return StandInService::FailReply(3, "Photo already in pool");
    if (Holds(group->Pending, photoId))
        return StandInService::FailReply(7, "Your Photo has already been added to the Pending Queue for this Pool");
    if (group->Disabled)
        return StandInService::FailReply(11, "Group Pool is disabled");
    if (group->Full)
        return StandInService::FailReply(10, "Maximum number of photos in Group Pool");
    if (group->NotAllowed.count(photoId))
        return StandInService::FailReply(8, "Content not allowed");
    if (m_atPoolLimit.count(photoId))
        return StandInService::FailReply(4, "Photo in maximum number of pools");
    if (group->ThrottleMode != "none" && group->Remaining <= 0)
        return StandInService::FailReply(5, "Photo limit reached");
    if (group->ThrottleMode != "none")
        --group->Remaining;
    ++m_effectiveAdds[photoId + "\n" + group->Id];
    if (group->Moderated) {
        group->Pending.push_back(photoId);
        return StandInService::FailReply(6, "Your Photo has been added to the Pending Queue for this Pool");
    }
    group->Pool.push_back(photoId);
    return OkReply("");
}

void InstallGroups(StandInService& service, std::shared_ptr<StandInGroups> groups,
                   std::shared_ptr<const StandInAuth> auth)
{
    const auto read = [&service, groups, auth](const char* method,
                                               std::string (StandInGroups::*reply)(const StandInParams&) const) {
        service.HandleMethod(method, [groups, auth, reply](const StandInRequest& request) -> StandInReply {
            if (auto rejected = auth->RejectCall(request, false))
                return *rejected;
            return ((*groups).*reply)(request.Params);
        });
    };
    read("flickr.people.getGroups", &StandInGroups::UserGroupsReply);
    read("flickr.groups.getInfo", &StandInGroups::InfoReply);
    read("flickr.groups.pools.getPhotos", &StandInGroups::PoolPhotosReply);
    read("flickr.photos.getAllContexts", &StandInGroups::ContextsReply);
    service.HandleMethod("flickr.groups.pools.add", [groups, auth](const StandInRequest& request) -> StandInReply {
        if (request.Verb != "POST") {
            return StandInReply::Page(405, "Method not allowed", "<p>This method requires POST.</p>\n");
        }
        if (auto rejected = auth->RejectCall(request, true))
            return *rejected;
        const std::string perms = auth->PermsOf(request);
        if (perms != "write" && perms != "delete")
            return StandInService::FailReply(99, "Insufficient permissions. Method requires write privileges; " +
                                                     (perms.empty() ? std::string("none") : perms) + " granted.");
        return groups->AddReply(request.Params);
    });
}

} // namespace standin
