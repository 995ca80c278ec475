#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/SqliteConnection.h"

namespace store {

// An award group's group on the service.
struct GroupLink {
    std::string GroupId;
    std::string GroupName;

    bool operator==(const GroupLink&) const = default;
};

enum class PoolState { InPool, Pending };

struct PoolAdd {
    int64_t AddedAt = 0; // seconds since 1970
    std::string GroupId;
    std::string PhotoId;
    std::string Outcome; // a word of the posting's own: "added", "pending", "limit reached"...

    bool operator==(const PoolAdd&) const = default;
};

// The award groups' links, what the pools hold of the user's photos, and every add.
class PoolRecords {
public:
    explicit PoolRecords(Connection& connection) : m_connection(connection) {}

    // Links by award-group name, which a later link of the same name replaces.
    void Link(const std::string& awardGroup, const GroupLink& link);
    std::map<std::string, GroupLink> Links() const;

    // What a reading of the group's pool found: the photos listed are in the pool; a photo kept as
    // pending stays so unless listed; one kept in the pool but no longer listed is dropped.
    void SavePool(const std::string& groupId, const std::vector<std::string>& photoIds);
    // One photo's state after an add.
    void SetState(const std::string& groupId, const std::string& photoId, PoolState state);
    // photo id -> state, for the group.
    std::map<std::string, PoolState> Pool(const std::string& groupId) const;

    void RecordAdd(const PoolAdd& add);
    // The photo's adds, oldest first.
    std::vector<PoolAdd> Adds(const std::string& photoId) const;

private:
    Connection& m_connection;
};

} // namespace store
