#pragma once
#include <string>

#include "report/RunChanges.h"

namespace app {

// What a run's desktop notification says: "3 photos passed: Gold Club 2, Silver 1", the group
// lines whose star became "passed" since the previous run, per group, the most first. Empty when
// none did.
std::string PassedStarsText(const report::RunChanges& changes);

} // namespace app
