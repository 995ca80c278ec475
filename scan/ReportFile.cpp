#include "scan/ReportFile.h"

#include "rtl/ReplaceFile.h"

namespace scan {

void SaveLinesReplacing(const rtl::TStringList& lines, const std::string& path)
{
    // The report is an ordinary page, readable by all.
    rtl::SaveTextReplacing(lines.Text(), path, 0644);
}

} // namespace scan
