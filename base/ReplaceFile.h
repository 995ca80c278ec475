#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

#include "base/Errors.h"

namespace base {

// No file of the program's is written through a symbolic link: a link put in the data folder
// would turn a file of the user's elsewhere into one of the program's. What a refusal says
// after the file's name.
inline constexpr const char* SymbolicLinkRefused = "It is a symbolic link, and Quillmark writes no file through one.";

// The refusal to write path, a symbolic link.
FileError SymbolicLinkError(const std::string& path);

// Saves text as path with the given permissions: written to a new file in the same folder and
// renamed over path, so a failed write or a crash leaves an earlier file whole. A path that is a
// symbolic link is refused (SymbolicLinkError). Raises FileError.
void SaveTextReplacing(std::string_view text, const std::string& path, mode_t mode);

} // namespace base
