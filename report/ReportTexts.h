#pragma once
#include "report/ReportTemplate.h"
#include "report/ReportView.h"

namespace report {

// The report page's own words in the window's language, written as page text, by the names its
// templates place them with: language, title, heading, legend (the stars whose filter is on),
// photo-column, groups-column, totals-heading and footer-note.
TemplateTexts PageTexts(const ReportView& window);

} // namespace report
