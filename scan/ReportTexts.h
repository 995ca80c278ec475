#pragma once
#include "scan/ReportTemplate.h"
#include "scan/ScanView.h"

namespace scan {

// The report page's own words in the window's language, written as page text, by the names its
// templates place them with: language, title, heading, legend (the stars whose filter is on),
// photo-column, groups-column, totals-heading and footer-note.
TemplateTexts PageTexts(const ScanView& window);

} // namespace scan
