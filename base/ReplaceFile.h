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

// A file written piece by piece in place of path, with the given permissions: a new file in the
// same folder, renamed over path by Commit, so a failed write or a crash leaves an earlier file
// whole; removed when it is never committed. A path that is a symbolic link is refused
// (SymbolicLinkError). Raises FileError.
class ReplacingFile {
public:
    ReplacingFile(const std::string& path, mode_t mode);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(std::string_view text);
    // Writes what is buffered, syncs and closes the file, and renames it over path.
    void Commit();

private:
    void Flush();
    void WriteThrough(std::string_view text);

    std::string m_target;
    std::string m_path; // of the new file
    int m_descriptor = -1;
    bool m_renamed = false;
    std::string m_buffer;
};

// Saves text as path with the given permissions: written to a new file in the same folder and
// renamed over path, so a failed write or a crash leaves an earlier file whole. A path that is a
// symbolic link is refused (SymbolicLinkError). Raises FileError.
void SaveTextReplacing(std::string_view text, const std::string& path, mode_t mode);

} // namespace base
