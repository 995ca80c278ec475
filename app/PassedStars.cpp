#include "app/PassedStars.h"

#include <algorithm>
#include <map>
#include <vector>

#include "awards/Star.h"
#include "base/Format.h"
#include "base/Translation.h"

namespace app {

std::string PassedStarsText(const report::RunChanges& changes)
{
    constexpr int Passed = static_cast<int>(awards::Star::Passed);
    std::map<std::string, int> perGroup;
    uint64_t total = 0;
    for (const store::StarChange& change : changes.StarChanges) {
        if (change.Star == Passed && change.PreviousStar != Passed) {
            ++perGroup[change.Group];
            ++total;
        }
    }
    if (total == 0)
        return {};
    std::vector<std::pair<std::string, int>> groups(perGroup.begin(), perGroup.end());
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string list;
    for (const auto& [group, count] : groups)
        list += (list.empty() ? "" : ", ") + group + " " + std::to_string(count);
    return base::FillIn(base::_n("%s photo passed: %s", "%s photos passed: %s", total), {std::to_string(total), list});
}

} // namespace app
