#pragma once
#include <string>

namespace app {

// Where the program finds what it ships and keeps what it writes; each ends with "/".
struct ProgramFolders {
    std::string Data;    // GroupInfo.txt, User.dat, Choices.dat and html/, read and written
    std::string Shipped; // the program's own files: the sample GroupInfo.txt, html/ and locale/
};

// Run from the build tree, or from a copy of it as the demo is, the program has its files beside
// itself: both folders are programFolder. Installed, it finds them under shippedFromProgram (the
// installed data folder, relative to programFolder) and keeps the user's files in Quillmark under
// the user's data directory: xdgDataHome when it is an absolute path, else home's .local/share.
// Either variable may be null.
ProgramFolders FindProgramFolders(const std::string& programFolder, const std::string& shippedFromProgram,
                                  const char* xdgDataHome, const char* home);

// The installed program's data folder, made owner-only when it is missing, and given each shipped
// file it lacks: the sample GroupInfo.txt and the report's templates and stars. Nothing there is
// replaced, so the user's edits stay. Nothing to do when both folders are one. Raises FileError.
void FillDataFolder(const ProgramFolders& folders);

} // namespace app
