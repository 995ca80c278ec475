#include "report/ReportFile.h"

#include "base/ReplaceFile.h"

namespace report {

void SaveLinesReplacing(const base::StringList& lines, const std::string& path)
{
    // The report is an ordinary page, readable by all.
    base::SaveTextReplacing(lines.Text(), path, 0644);
}

} // namespace report
