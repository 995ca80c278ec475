#pragma once
#include <string>

#include "rtl/StringList.h"

namespace scan {

// Saves the lines (CR LF after each) as path: written to a new file in the same folder and
// renamed over path, so a failed write leaves an earlier file whole. Raises rtl::EInOutError.
void SaveLinesReplacing(const rtl::TStringList& lines, const std::string& path);

} // namespace scan
