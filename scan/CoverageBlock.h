#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scan/ReportCoverage.h"

namespace scan {

// The lines above a report's rows that say what it covers: whose album or which photo, when the
// run began, the album positions of its photosInReport photos and how many of them have no award,
// how many lines changed since the previous run (a link to the first), what the filters hid, and
// whether the run was stopped. In the window's language, written as page text, each ending with
// "<br>".
std::vector<std::string> CoverageLines(const ReportCoverage& coverage, int32_t photosInReport,
                                       const HiddenByFilters& hidden, const RowFindings& findings = {});

// The lines as the report's first table row, for a header template that does not place them.
std::string CoverageRow(const std::vector<std::string>& lines);

// n with its thousands grouped as the window's language writes them: 2,340 or 2.340.
std::string GroupedNumber(int64_t n);

} // namespace scan
