#pragma once
#include <string>

#include "base/StringList.h"

namespace report {

// Saves the lines (CR LF after each) as path: written to a new file in the same folder and
// renamed over path, so a failed write leaves an earlier file whole. Raises base::FileError.
void SaveLinesReplacing(const base::StringList& lines, const std::string& path);

} // namespace report
