#pragma once
#include <cstdint>
#include <string>

#include "groups/GroupData.h"
#include "scan/ScanView.h"
#include "scan/PhotoTable.h"

namespace scan {

// What the report reads. It changes none of it.
struct ReportSources {
    ScanView& Window;
    const groups::GroupTable& Groups;
    const PhotoTable& Photos;
    const std::string& DataFolder; // ends with "/"
    int32_t UnreadPhotos;          // photos of the run whose comments could not be read
    const bool& Abandoned;         // set when the window closes; looked at between rows
    const bool& Stopped;           // set when the run was stopped; looked at once the rows are written
    int32_t PhotosRead;            // of a stopped run: the photos whose comments were read,
    int32_t PhotosAsked;           // of those it set out to read
};

// Writes html/results.html from the header and footer templates and the last run's counters,
// one row per photo with awards from the details the photo table keeps (no call to the
// service), and hands it to the desktop's open action; a stopped run's page says how far the
// run got, in one line above the totals. Raises
// base::FileError when a template cannot be read or the page cannot be written; an earlier
// page then stays whole and nothing is opened. Returns false, having written and opened
// nothing, when the work was abandoned.
bool WriteAndOpenReport(const ReportSources& sources);

// The address the desktop opens for a file: "file://" and the full path, three slashes in all.
// Every byte of the path but letters, digits, "/", "-", ".", "_" and "~" is percent-encoded, so
// a folder name with "#", "%", "?" or a blank still names the file.
std::string FileAddress(const std::string& path);

} // namespace scan
