#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "awards/PhotoDetails.h"
#include "store/RunHistory.h"

namespace report {

// A photo outside the positions a run asked for whose awards changed since the previous run:
// the report lists it apart, and its awards stay out of the run's totals.
struct ChangedPhoto {
    awards::PhotoDetails Details;
    std::vector<int32_t> Counts; // Counts[i]: awards of group i now; element 0 unused
    std::vector<int32_t> Before; // the same at the previous run
};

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

} // namespace report
