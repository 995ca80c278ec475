#pragma once
#include <optional>
#include <string>

namespace app {

// What --help prints: how to start the program, its options and the settings it reads. The man
// page of the package is made from it.
std::string UsageText();

// What --version prints.
std::string VersionText();

// The answer to a command line of --help or --version alone, printed to standard output before
// any window exists; nothing for any other command line.
std::optional<int> AnswerInformationOption(int argc, char** argv);

} // namespace app
