#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

namespace base {

// Saves text as path with the given permissions: written to a new file in the same folder and
// renamed over path, so a failed write or a crash leaves an earlier file whole.
// Raises FileError.
void SaveTextReplacing(std::string_view text, const std::string& path, mode_t mode);

} // namespace base
