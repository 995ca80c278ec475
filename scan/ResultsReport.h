#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "groups/GroupData.h"
#include "scan/GroupCounts.h"
#include "scan/PhotoTable.h"
#include "scan/ReportCoverage.h"
#include "scan/RunChanges.h"
#include "scan/ScanView.h"

namespace scan {

// What the report reads. It changes none of it.
struct ReportSources {
    ScanView& Window;
    const groups::GroupTable& Groups;
    const GroupCounts& Counts; // the run's, per group
    const PhotoTable& Photos;
    const std::string& DataFolder;      // ends with "/"
    int32_t UnreadPhotos;               // photos of the run whose comments could not be read
    const std::atomic<bool>& Abandoned; // set when the window closes; looked at between rows
    const ReportCoverage& Coverage;
    // Set by a Stop while the rows are made: the page then says how far the run got too.
    const std::atomic<bool>& StopRequested;
    const RunChanges& Changes; // the marks of changed stars and the charts; empty: neither
};

// Writes html/results.html from the header and footer templates and the last run's counters,
// one row per photo with a group line the filters show, from the details the photo table keeps
// (no call to the service), the totals and, from the run's changes, the marks of changed stars
// and the charts of awards per week, and hands it to the desktop's open action. The templates'
// {{name}} placeholders get the page's own words (ReportTexts.h) and "coverage" what the rows
// cover; a header that does not place it gets it as the first row. A stopped run's page says how
// far the run got, in one line above the totals. Raises
// base::FileError when a template cannot be read or the page cannot be written; an earlier
// page then stays whole and nothing is opened. Returns false, having written and opened
// nothing, when the work was abandoned.
bool WriteAndOpenReport(const ReportSources& sources);

// The address the desktop opens for a file: "file://" and the full path, three slashes in all.
// Every byte of the path but letters, digits, "/", "-", ".", "_" and "~" is percent-encoded, so
// a folder name with "#", "%", "?" or a blank still names the file.
std::string FileAddress(const std::string& path);

} // namespace scan
