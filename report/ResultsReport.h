#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "awards/GroupCounts.h"
#include "awards/PhotoTable.h"
#include "groups/GroupData.h"
#include "report/PoolNotes.h"
#include "report/ReportCoverage.h"
#include "report/ReportView.h"
#include "report/RunChanges.h"

namespace report {

// What the report reads. It changes none of it.
struct ReportSources {
    ReportView& Window;
    const groups::GroupTable& Groups;
    const awards::GroupCounts& Counts; // the run's, per group
    const awards::PhotoTable& Photos;
    const std::string& DataFolder;      // ends with "/"
    int32_t UnreadPhotos;               // photos of the run whose comments could not be read
    const std::atomic<bool>& Abandoned; // set when the window closes; looked at between rows
    const ReportCoverage& Coverage;
    // Set by a Stop while the rows are made: the page then says how far the run got too.
    const std::atomic<bool>& StopRequested;
    const RunChanges& Changes; // the marks of changed stars and the charts; empty: neither
    // What the run read of the linked groups' pools; none or empty: the page says nothing of pools.
    const PoolReport* Pools = nullptr;
};

// Writes html/results.html from the header and footer templates and the last run's counters,
// one row per photo with a group line the filters show, from the details the photo table keeps
// (no call to the service), the totals and, from the run's changes, the marks of changed stars
// and the charts of awards per week, and hands it to the desktop's open action. The templates'
// {{name}} placeholders get the page's own words (ReportTexts.h), "coverage" what the rows
// cover and "ready" the photos ready to post (ReadyBlock.h); a header that places neither gets
// them as the first rows, and a line holding only {{ready}} is left out when nothing is linked. A stopped run's page
// says how far the run got, in one line above the totals. Raises base::FileError when a template cannot be read or the
// page cannot be written; an earlier page then stays whole and nothing is opened. Returns false, having written and
// opened nothing, when the work was abandoned.
bool WriteAndOpenReport(const ReportSources& sources);

// The address the desktop opens for a file: "file://" and the full path, three slashes in all.
// Every byte of the path but letters, digits, "/", "-", ".", "_" and "~" is percent-encoded, so
// a folder name with "#", "%", "?" or a blank still names the file.
std::string FileAddress(const std::string& path);

} // namespace report
