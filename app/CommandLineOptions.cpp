#include "app/CommandLineOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "app/CommandLineExit.h"

namespace app {

namespace {

constexpr std::string_view Switches[] = {"--scan", "--help", "--version", "--similar", "--open", "--quiet"};
// The window's highest "Photos to check" and "Start from".
constexpr int MaxAlbumPosition = 9999999;

constexpr std::string_view Valued[] = {"--user", "--photo", "--photos", "--from", "--hide", "--report"};

// The star filters by the names --hide takes, in the window's order.
struct StarName {
    std::string_view Name;
    awards::Star Star;
};
constexpr StarName StarNames[] = {{"passed", awards::Star::Passed},
                                  {"second-chance", awards::Star::SecondChance},
                                  {"last-chance", awards::Star::LastChance},
                                  {"forget-it", awards::Star::Failed}};

bool IsKnown(std::string_view argument)
{
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::ranges::find(Switches, argument) != std::end(Switches) ||
           std::ranges::find(Valued, name) != std::end(Valued);
}

std::optional<int> WholeNumberIn(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::vector<awards::Star>> StarsOf(std::string_view list)
{
    std::vector<awards::Star> stars;
    if (list == "none")
        return stars;
    while (true) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const auto known = std::ranges::find(StarNames, name, &StarName::Name);
        if (known == std::end(StarNames))
            return std::nullopt;
        stars.push_back(known->Star);
        if (comma == std::string_view::npos)
            return stars;
        list.remove_prefix(comma + 1);
    }
}

} // namespace

bool IsCommandLineScan(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsKnown(argv[i]))
            return true;
    }
    return false;
}

std::variant<CommandLineOptions, UsageError> ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLineOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--scan")
            options.Scan = true;
        else if (argument == "--help" || argument == "-h")
            options.Help = true;
        else if (argument == "--version")
            options.Version = true;
        else if (argument == "--similar")
            options.Similar = true;
        else if (argument == "--open")
            options.Open = true;
        else if (argument == "--quiet")
            options.Quiet = true;
        else {
            const size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            if (std::ranges::find(Valued, name) == std::end(Valued))
                return UsageError{"unknown option " + argument};
            std::string value;
            if (equals != std::string::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return UsageError{name + " needs a value"};
            if (name == "--user")
                options.UserId = value;
            else if (name == "--photo")
                options.PhotoAddress = value;
            else if (name == "--report") {
                if (value.empty())
                    return UsageError{"--report needs a file name"};
                options.ReportFile = value;
            } else if (name == "--photos") {
                // "all" is the window's "All": every photo from --from on.
                options.PhotosToCheck =
                    value == "all" ? std::optional<int>(0) : WholeNumberIn(value, 1, MaxAlbumPosition);
                if (!options.PhotosToCheck)
                    return UsageError{"--photos takes a whole number from 1 to " + std::to_string(MaxAlbumPosition) +
                                      ", or all"};
            } else if (name == "--from") {
                options.StartFrom = WholeNumberIn(value, 1, MaxAlbumPosition);
                if (!options.StartFrom)
                    return UsageError{"--from takes a whole number from 1"};
            } else {
                options.HiddenStars = StarsOf(value);
                if (!options.HiddenStars)
                    return UsageError{"--hide takes passed, second-chance, last-chance and forget-it, "
                                      "separated by commas, or none"};
            }
        }
    }
    if (options.Help || options.Version)
        return options;
    if (!options.Scan)
        return UsageError{"--scan is needed to run without the window"};
    if (options.UserId && options.PhotoAddress)
        return UsageError{"--user and --photo cannot be given together"};
    if (options.PhotoAddress && (options.PhotosToCheck || options.StartFrom))
        return UsageError{"--photos and --from count an album's photos, not --photo's"};
    return options;
}

std::string CommandLineHelp()
{
    std::string help =
        "Quillmark --scan counts the award comments of an album or of one photo and writes the report, as Start\n"
        "does in the window, without a display. It uses the window's data folder, store, groups,\n"
        "rules, settings and saved sign-in; an option left out takes the window's remembered choice.\n"
        "\n"
        "  --scan            run a scan\n"
        "  --user ID         the album of this user id (default: the window's user id)\n"
        "  --photo ADDRESS   one photo, by its page address\n"
        "  --photos N|all    photos to check, 1 to 9999999, or all\n"
        "  --from S          start from the S-th newest photo\n"
        "  --similar         ignore every group's refining text\n"
        "  --hide LIST       star lines the report leaves out: passed, second-chance, last-chance,\n"
        "                    forget-it, separated by commas, or none\n"
        "  --report FILE     also write the report to FILE; its star pictures stay in html/\n"
        "  --open            open the report in the browser once written\n"
        "  --quiet           no progress on standard error, only messages\n"
        "\n"
        "The album needs the sign-in saved by the window: sign in once from the window first.\n"
        "Ctrl+C or SIGTERM stops the run as Stop does; the report of what was read is written.\n"
        "\n"
        "Exit codes:\n";
    for (const ExitCodeLine& line : ExitCodeLines)
        help += "  " + std::to_string(static_cast<int>(line.Code)) + "  " + line.Meaning + "\n";
    return help;
}

} // namespace app
