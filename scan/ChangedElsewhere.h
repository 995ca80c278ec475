#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "groups/GroupData.h"
#include "scan/PhotoDetails.h"
#include "store/StoredPhoto.h"

namespace scan {

// A photo outside the positions a run asked for whose awards changed since the previous run:
// the report lists it apart, and its awards stay out of the run's totals.
struct ChangedPhoto {
    PhotoDetails Details;
    std::vector<uint16_t> Counts; // Counts[i]: awards of group i now; element 0 unused
    std::vector<uint16_t> Before; // the same at the previous run
};

// Each group's awards among the comments dated before `before` (seconds since 1970; a comment
// without a date counts), matched as the run matches them; element 0 unused.
std::vector<uint16_t> AwardCounts(const groups::GroupTable& groups, const std::vector<store::StoredComment>& comments,
                                  bool ignoreRefinements, int64_t before = std::numeric_limits<int64_t>::max());

} // namespace scan
