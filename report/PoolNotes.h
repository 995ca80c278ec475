#pragma once
// What a report says of the pools of the award groups linked to groups on the service: the block
// of photos ready to post above the rows, and beside a row's group line whether the photo is in
// that pool or pending there and when Quillmark posted it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/ReadyBlock.h"
#include "store/PoolRecords.h"

namespace report {

struct PoolNote {
    std::optional<store::PoolState> State; // as the run read the pool
    std::optional<int64_t> PostedAt;       // the latest add that put it in the pool or pending, seconds since 1970
};

struct PoolReport {
    std::vector<ReadyGroup> Ready; // each linked group, in the table's order; empty: nothing is linked
    // By photo id and award group name.
    std::map<std::pair<std::string, std::string>, PoolNote> Notes;
};

// The markup a group line ends with: " in pool", " pending", " posted on 2026-12-18" (local
// date), joined; empty when the note says nothing.
std::string PoolNoteMark(const PoolNote& note);

} // namespace report
