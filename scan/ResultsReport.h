#pragma once
#include <cstdint>
#include <string>

#include "groups/GroupData.h"
#include "rtl/WindowOperations.h"
#include "scan/FotoData.h"

namespace flickr {
class TPhotos;
}

namespace scan {

// What the report reads. It changes none of it but the shared RetryCount.
struct TReportSources {
    rtl::TWindowOperations& Window;
    const groups::TGroupTable& Groups;
    const TPhotoTable& Photos;
    const std::string& DataFolder;   // ends with "/"
    flickr::TPhotos& PhotosApi;      // the last run's client
    uint8_t& RetryCount;
};

// Writes html/results.html from the header and footer templates and the last run's counters,
// one row per photo with awards, and hands it to the desktop's open action. Raises
// rtl::EInOutError when a template cannot be read or the page cannot be written; an earlier
// page then stays whole and nothing is opened.
void WriteResultsReport(const TReportSources& sources);

// The address the desktop opens for a file: "file://" and the full path, three slashes in all.
std::string FileAddress(const std::string& path);

} // namespace scan
