/*
 * Turns the program's arguments into StandInOptions in one pass; an unknown option, a missing
 * operand or a bad port gives nullopt for the whole line. Repeated --reply, --reply-for and --get
 * options add up, while the last --port or --report-folder wins.
 */
#include "standin/StandInCommandLine.h"

#include <cstddef>

namespace standin {

const char* const StandInUsage =
    "usage: quillmark-standin [--port N] [--demo] [--report-folder FOLDER] [--reply METHOD FILE]...\n"
    "                         [--reply-for METHOD NAME VALUE FILE]... [--get PATH FILE]...\n";

std::optional<StandInOptions> ReadCommandLine(const std::vector<std::string>& args)
{
    StandInOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--demo") {
            options.Demo = true;
            continue;
        }
        // Zero marks an unknown option; --demo was handled above.
        const size_t operands = option == "--port" || option == "--report-folder" ? 1
                                : option == "--reply" || option == "--get"        ? 2
                                : option == "--reply-for"                         ? 4
                                                                                  : 0;
        // The last operand's index must exist: a lone --port has i + 1 equal to the size and is
        // refused.
        if (operands == 0 || i + operands >= args.size())
            return std::nullopt;
        const auto operand = [&](size_t n) -> const std::string& { return args[i + n]; };
        if (option == "--port") {
            const std::string& text = operand(1);
            // The checks run left to right: at most five digits keep stoi within int, so 99999
            // reaches the range test and is refused there.
            if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos ||
                std::stoi(text) > 65535)
                return std::nullopt;
            options.Port = std::stoi(text);
        } else if (option == "--report-folder") {
            options.ReportFolder = operand(1);
        } else if (option == "--reply") {
            options.Replies.push_back({operand(1), "", "", operand(2)});
        } else if (option == "--reply-for") {
            options.Replies.push_back({operand(1), operand(2), operand(3), operand(4)});
        } else {
            options.Gets.push_back({operand(1), operand(2)});
        }
        // Skips the operands; the loop's own increment passes the option.
        i += operands;
    }
    return options;
}

} // namespace standin
