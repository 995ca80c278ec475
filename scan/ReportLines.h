#pragma once
#include <cstdint>
#include <string>

#include "groups/GroupData.h"

namespace scan {

// The status icon of a group line and the filter box (1 to 4) that lets it be written.
struct TIcon {
    std::string File;
    int Filter;
};

// The first threshold the count reaches decides: passed, second chance, last chance, else red.
TIcon IconFor(const groups::TGroupData& group, uint16_t count);

// The first cell of a photo's row and the opening of the second; ends with a line end of its own.
std::string RowOpening(const std::string& pageAddress, const std::string& pictureAddress, const std::string& title);

// Closes the second cell and the row.
inline constexpr const char* RowClosing = "      </td>\r\n    </tr>";

// One line of a row: icon, group name, the photo's count and the three thresholds.
std::string GroupLine(const groups::TGroupData& group, uint16_t count, const std::string& iconFile);

// Awards and photos of one group over the run, below the table.
std::string SummaryLine(const groups::TGroupData& group);

} // namespace scan
