#pragma once

#include <string>

#include "awards/Star.h"
#include "groups/GroupListView.h"

namespace report {

// What writing the report reads from and shows in the main window: the filters, the photos asked
// for, the progress and the desktop's open action. A run's view (scan::ScanView) is one.
class ReportView : public groups::GroupListView {
public:
    virtual int PhotosToCheck() const = 0;
    // Whether the report shows the group lines of that star.
    virtual bool IsStarShown(awards::Star star) const = 0;
    // The run's progress bar beside the status text: current of total (listing pages, photos,
    // report rows) with text on it; a total of 0 shows work under way without a measure.
    virtual void ShowProgress(int current, int total, const std::string& text) = 0;
    // Hands an address to the desktop's open action; false when it could not be handed over at
    // once. When it cannot be opened (no xdg-open, or one that finds no browser, which may be
    // known only a moment later) the window says so and shows the address, a file's as its path,
    // where it can be copied.
    virtual bool OpenAddress(const std::string& address) = 0;
};

} // namespace report
