#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scan/ChangedElsewhere.h"
#include "store/RunHistory.h"

namespace scan {

// What a run's report tells beside its counts, from the store's history: the group lines whose
// star changed since the previous run of the same album or photo, and each group's awards per
// week before the run, and the photos changed elsewhere in the album. Empty when the run had no
// store.
struct RunChanges {
    std::vector<store::StarChange> StarChanges;     // by photo id, then group name
    std::vector<store::WeeklyAwards> AwardsPerWeek; // by group name
    int64_t RunStart = 0;                           // seconds since 1970; the charts end there
    // Photos outside the positions asked whose awards changed since the previous run, the
    // latest change first.
    std::vector<ChangedPhoto> ChangedElsewhere;

    // The change of a photo's line of that group; none when its star is as before.
    const store::StarChange* StarChangeOf(const std::string& photoId, const std::string& group) const;
    // The group's awards per week; none when the run counted none of its awards.
    const store::WeeklyAwards* AwardsPerWeekOf(const std::string& group) const;
};

} // namespace scan
