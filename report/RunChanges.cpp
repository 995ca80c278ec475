#include "report/RunChanges.h"

#include <algorithm>
#include <tuple>

namespace report {

const store::StarChange* RunChanges::StarChangeOf(const std::string& photoId, const std::string& group) const
{
    const auto found = std::lower_bound(StarChanges.begin(), StarChanges.end(), std::tie(photoId, group),
                                        [](const store::StarChange& change, const auto& key) {
                                            return std::tie(change.PhotoId, change.Group) < key;
                                        });
    return found != StarChanges.end() && found->PhotoId == photoId && found->Group == group ? &*found : nullptr;
}

const store::WeeklyAwards* RunChanges::AwardsPerWeekOf(const std::string& group) const
{
    const auto found = std::find_if(AwardsPerWeek.begin(), AwardsPerWeek.end(),
                                    [&](const store::WeeklyAwards& weekly) { return weekly.Group == group; });
    return found == AwardsPerWeek.end() ? nullptr : &*found;
}

} // namespace report
