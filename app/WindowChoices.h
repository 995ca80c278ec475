#pragma once
#include <string>

namespace app {

// What the user chose in the window, kept from one start of the program to the next in
// Choices.dat beside User.dat.
struct WindowChoices {
    int PhotosToCheck = 10;
    int StartFrom = 1;
    bool Similar = false;
    bool Passed = true;
    bool SecondChance = true;
    bool DesperateChance = true;
    bool ForgetIt = true;
};

// Reads the file by name as User.dat is read; a missing file, line or value that is not a number
// gives the window's first choice. Raises FileError when the file exists but cannot be read.
WindowChoices ReadWindowChoices(const std::string& path);

// Replaces the file, one "Name=value" line each ending with CR LF, the truth values as 1 or 0.
// Owner-only and written to a temporary file that is renamed over the old one, as User.dat is.
// Raises FileError when it cannot be written.
void WriteWindowChoices(const std::string& path, const WindowChoices& choices);

} // namespace app
