#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "awards/GroupCounts.h"
#include "base/StringList.h"
#include "groups/GroupData.h"
#include "report/RunChanges.h"
#include "store/RunHistory.h"

namespace report {

// What follows a group line whose star changed: " new: passed" when the photo had no award of
// the group at the previous run, else " passed, was: second chance", in a span of class "change".
std::string StarChangeMark(const store::StarChange& change);

// A small bar chart of a group's awards per week, oldest week first, as inline SVG: no script,
// no address, a title for those who cannot see it and one for each bar. runStart (seconds since
// 1970) ends the newest week.
std::string AwardsPerWeekChart(const std::string& group, const std::array<int, store::ChartWeeks>& awards,
                               int64_t runStart);

// After the totals: each group with awards in the run, in the file's order, and its chart; a
// name that stands for several groups once. Nothing when the run had no history.
void AddAwardsPerWeekCharts(base::StringList& reportLines, const groups::GroupTable& groups,
                            const awards::GroupCounts& counts, const RunChanges& changes);

// After the totals, when photos outside the positions asked changed: an element of id
// "changed-elsewhere" with each photo's title linked to its page and its group lines (awards now
// or at the previous run), a mark where the star changed. The window's filters leave it whole:
// it tells what changed, not what the rows show.
void AddChangedElsewhere(base::StringList& reportLines, const groups::GroupTable& groups, const RunChanges& changes);

} // namespace report
