#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "awards/GroupCounts.h"
#include "awards/Star.h"
#include "groups/GroupData.h"

namespace report {

// The star of a group line and its picture.
struct StatusIcon {
    std::string File;
    awards::Star Status;
};

// The first threshold the count reaches decides: passed, second chance, last chance, else red.
StatusIcon StatusIconFor(const groups::Group& group, int32_t count);

// Only web addresses may become a link or a picture; any other scheme could run code in the page.
bool IsWebAddress(std::string_view address);

// Whether a picture address may stand in the page: a web address, empty, or a path relative to
// the report; any other scheme could run code in the page.
bool MayBeShown(std::string_view picture);

// The first cell of a photo's row and the opening of the second; ends with a line end of its own.
// "<", ">" and '"' in the texts are written as entities. A page address that is not a web
// address leaves the title unlinked; such a picture address leaves the picture out.
std::string RowOpening(const std::string& pageAddress, const std::string& pictureAddress, const std::string& title);

// Closes the second cell and the row.
inline constexpr const char* RowClosing = "      </td>\r\n    </tr>";

// One line of a row (the name written as page text): icon, group name, the photo's count and the three
// thresholds, then mark (markup, may be empty); with a title (plain text), the line is a span that
// shows it on hover.
std::string GroupLine(const groups::Group& group, int32_t count, const std::string& iconFile,
                      const std::string& mark = "", const std::string& title = "");

// Awards and photos of one group over the run, below the table.
std::string SummaryLine(const groups::Group& group, const awards::GroupCount& counted);

} // namespace report
