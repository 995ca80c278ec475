#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "groups/GroupData.h"
#include "scan/ScanView.h"
#include "store/StoredPhoto.h"

namespace scan {

// Each group's awards among a photo's comments dated before `before` (seconds since 1970; a
// comment without a date counts), matched as the run matches them, the group rules and the
// owner's comments (ownerId) included; element 0 unused.
std::vector<int32_t> AwardCounts(const groups::GroupTable& groups, const ScanView& window,
                                 const std::vector<store::StoredComment>& comments, const std::string& ownerId,
                                 int64_t before = std::numeric_limits<int64_t>::max());

} // namespace scan
