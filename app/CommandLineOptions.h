#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "awards/Star.h"

namespace app {

// What the command line asks for; what it leaves out the window's remembered choices give.
struct CommandLineOptions {
    bool Scan = false;
    bool Help = false;
    bool Version = false;
    std::optional<std::string> UserId;
    std::optional<std::string> PhotoAddress;
    std::optional<int> PhotosToCheck;
    std::optional<int> StartFrom;
    bool Similar = false;
    std::optional<std::vector<awards::Star>> HiddenStars; // "--hide none": an empty list
    std::string ReportFile;                               // empty: only where the window writes it
    bool Open = false;
    bool Quiet = false;
};

// Why the command line is wrong, in one line.
struct UsageError {
    std::string Text;
};

// True when the arguments ask for the command-line face rather than the window: one of them is
// an option of the command line.
bool IsCommandLineScan(int argc, const char* const* argv);

// Reads "--name value" and "--name=value" forms. A scan needs --scan; --help and --version stand
// alone.
std::variant<CommandLineOptions, UsageError> ParseCommandLine(const std::vector<std::string>& arguments);

// The command line's part of --help: the scan's options and the exit codes.
std::string CommandLineHelp();

} // namespace app
