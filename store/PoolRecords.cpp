/*
 * Three independent tables are served here: group links by award-group name, the state of photos
 * per group, and a log of adds. The first two hold one row per key, which a later write replaces,
 * while the log only grows. SavePool reconciles a group's rows with a full listing, and SetState
 * changes a single photo between listings.
 */
#include "store/PoolRecords.h"

#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"

namespace store {

namespace {

// These words are what pool_photo.state holds. SavePool spells 'pool' in its SQL and Pool compares
// with it, so a change of wording must reach all three and the rows already stored.
const char* StateText(PoolState state)
{
    return state == PoolState::InPool ? "pool" : "pending";
}

} // namespace

void PoolRecords::Link(const std::string& awardGroup, const GroupLink& link)
{
    // The values go in by position, so their order must match the columns of group_link in
    // Schema.cpp.
    Statement save(m_connection, "INSERT OR REPLACE INTO group_link VALUES (?1, ?2, ?3)");
    save.Bind(1, awardGroup).Bind(2, link.GroupId).Bind(3, link.GroupName);
    save.Step();
}

std::map<std::string, GroupLink> PoolRecords::Links() const
{
    std::map<std::string, GroupLink> links;
    Statement read(m_connection, "SELECT award_group, group_id, group_name FROM group_link");
    while (read.Step())
        links[read.Text(0)] = {read.Text(1), read.Text(2)};
    return links;
}

void PoolRecords::SavePool(const std::string& groupId, const std::vector<std::string>& photoIds)
{
    Transaction transaction(m_connection);
    // Only 'pool' rows are cleared, so pending ones outlast the listing. With A in the pool and B
    // and C pending, a listing of just B drops A, turns B to 'pool' and leaves C pending. An empty
    // listing drops all of the group's 'pool' rows.
    Statement drop(m_connection, "DELETE FROM pool_photo WHERE group_id = ?1 AND state = 'pool'");
    drop.Bind(1, groupId);
    drop.Step();
    Statement save(m_connection, "INSERT OR REPLACE INTO pool_photo VALUES (?1, ?2, 'pool')");
    for (const std::string& photoId : photoIds) {
        save.Bind(1, groupId).Bind(2, photoId);
        save.Step();
        // SQLite refuses new bindings on a stepped statement until it is reset.
        save.Reset();
    }
    transaction.Commit();
}

void PoolRecords::SetState(const std::string& groupId, const std::string& photoId, PoolState state)
{
    Statement save(m_connection, "INSERT OR REPLACE INTO pool_photo VALUES (?1, ?2, ?3)");
    save.Bind(1, groupId).Bind(2, photoId).Bind(3, StateText(state));
    save.Step();
}

std::map<std::string, PoolState> PoolRecords::Pool(const std::string& groupId) const
{
    std::map<std::string, PoolState> pool;
    Statement read(m_connection, "SELECT photo_id, state FROM pool_photo WHERE group_id = ?1");
    read.Bind(1, groupId);
    // Any word other than "pool" reads as Pending.
    while (read.Step())
        pool[read.Text(0)] = read.Text(1) == "pool" ? PoolState::InPool : PoolState::Pending;
    return pool;
}

void PoolRecords::RecordAdd(const PoolAdd& add)
{
    // The id is left to SQLite, which numbers a new row above the largest present. Adds sorts by
    // it, so the order holds even when two adds share a second or the clock is put back.
    Statement save(m_connection,
                   "INSERT INTO pool_add (added_at, group_id, photo_id, outcome) VALUES (?1, ?2, ?3, ?4)");
    save.Bind(1, add.AddedAt).Bind(2, add.GroupId).Bind(3, add.PhotoId).Bind(4, add.Outcome);
    save.Step();
}

std::vector<PoolAdd> PoolRecords::Adds(const std::string& photoId) const
{
    std::vector<PoolAdd> adds;
    Statement read(m_connection,
                   "SELECT added_at, group_id, photo_id, outcome FROM pool_add WHERE photo_id = ?1 ORDER BY id");
    read.Bind(1, photoId);
    while (read.Step())
        adds.push_back({read.Int(0), read.Text(1), read.Text(2), read.Text(3)});
    return adds;
}

} // namespace store
